// A model-level game harness: settings, engine controller and session set up
// as the application has them, driven frame by frame on the headless
// device's virtual clock, with a listener that records what the screens
// would hear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/engine_controller.h"
#include "game/game_listener.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/opponent.h"

namespace harness {

// A small opponent: one personality in all three blocks, no book, no think
// delay, no pondering or analysis. nodeHundreds and depth set its strength.
LoadedOpponent MakeOpponent(int16_t nodeHundreds, int16_t depth, int16_t randomness = 0);

struct MoveHeard {
    uint32_t uMove;
    uint8_t uFlags;
};

// Records every notice, in order, with a name per call.
class RecordingListener : public GameListener {
public:
    void OnMoveMade(GameSession*, uint32_t move, uint8_t flags) override;
    void OnIllegalMove(GameSession*) override { events.push_back("illegal"); }
    void OnBoardFlipped(GameSession*) override { events.push_back("flipped"); }
    void OnPieceDragged(GameSession*, const Point&, uint32_t square) override;
    void OnPiecePickedUp(GameSession*, uint32_t square) override;
    void OnSelectionEnded(GameSession*) override { events.push_back("selection-ended"); }
    void OnNewGame(GameSession*) override { events.push_back("new-game"); }
    void OnPromotionNeeded(GameSession*, int32_t side, uint32_t from, uint32_t to) override;
    void OnBulkChange(int32_t begin) override { events.push_back(begin ? "bulk-begin" : "bulk-end"); }
    void OnEvalRose(const String& text) override;
    void OnEvalFell(const String& text) override;
    void OnHintReady(const String& text) override;
    void OnDrawAccepted(uint8_t& flag) override;
    void OnDrawDeclined(uint8_t& flag) override;

    int32_t Count(const std::string& name) const;

    std::vector<std::string> events;
    std::vector<MoveHeard> moves;
    std::vector<std::string> comments;  // "rose: ..." / "fell: ..." / "hint: ..."
};

std::string Narrow(const String& s);

// Ends a game: the code, and whether the harness adjudicated it at its cap.
struct GameEnd {
    int32_t iCode;
    bool bCapped;
    int32_t iPlies;
    int32_t iFrames;
};

class GameHarness {
public:
    // Two player types; both computers get `white` and `black` as their
    // records (the session's settings hold one opponent, so the harness
    // swaps it in before each side's frame).
    GameHarness(int32_t whiteType, int32_t blackType);
    ~GameHarness();

    // Sets up a new game the way the start states do (optionally from FEN).
    void NewGame(const char* fen = nullptr, int32_t clockIndex = 0);
    // One frame: Update, then the virtual clock moves on by frameMs.
    void Frame(uint32_t frameMs = 33);
    // Frames until the game ends, or maxPlies are played (adjudicated as an
    // agreed draw), or maxFrames pass.
    GameEnd Play(int32_t maxPlies, int32_t maxFrames = 200000);

    GameSettings settings;
    std::unique_ptr<EngineController> controller;
    std::unique_ptr<GameSession> session;
    RecordingListener listener;
    LoadedOpponent white;
    LoadedOpponent black;
    std::vector<int32_t> gameOverCodes;  // what the state machine was told

private:
    static void OnGameOver(int32_t code);
    static GameHarness* s_current;
};

}  // namespace harness
