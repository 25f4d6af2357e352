// The one game in progress: clock, board model, the two players and the
// hint advisor, and the listeners that show the game. Every move of a game
// enters through PlayMove.
#pragma once

#include <cstdint>

#include "game/board_model.h"
#include "game/clock.h"
#include "game/game_listener.h"
#include "game/game_settings.h"

class Player;
class HintAdvisor;
struct SavedGameRecord;

struct ListenerNode {
    GameListener* pListener;
    ListenerNode* pNext;
    ListenerNode* pPrev;
};

struct ListenerList {
    ListenerNode* pHead = nullptr;
    ListenerNode* pTail = nullptr;
    int32_t iCount = 0;
};

// Where a move that ends the game goes (the game-state machine, which
// enters its game-over state with the code). Null: nowhere.
typedef void (*GameOverHook)(int32_t code);
void SetGameOverHook(GameOverHook hook);

class GameSession {
public:
    explicit GameSession(GameSettings* settings);
    ~GameSession();

    void CreatePlayers();
    // Ignored while an advisor is still working out its hint.
    void CreateHintAdvisor();
    void Start();
    void Suspend();
    void Resume();
    void Update();
    // 1 played, 0 refused (OnIllegalMove).
    int32_t PlayMove(uint32_t move);
    void FlipBoard();
    Player* GetPlayerToMove();
    Player* GetPlayerNotToMove();
    Player* GetPlayer(uint8_t side) { return side ? pWhitePlayer : pBlackPlayer; }

    void AddListener(GameListener* listener);
    // A listener that is not attached is left alone.
    void RemoveListener(GameListener* listener);
    bool HasListener(const GameListener* listener) const;
    int32_t ListenerCount() const { return listeners.iCount; }

    void NotifyPieceDragged(const Point& pen, uint32_t square);
    void NotifyPiecePickedUp(uint32_t square);
    void NotifyPromotionNeeded(int32_t side, uint32_t from, uint32_t to);
    void NotifyBulkChange(int32_t begin);
    void NotifyAnimation(BoardView* view, const BoardAnimation* animation);

    // Each broadcast visits the listeners attached when it began, in attach
    // order, skipping any that were detached on the way.
    void Broadcast(void (GameListener::*op)(GameSession*));
    template <class D>
    void BroadcastWithData(void (GameListener::*op)(D), D data);
    // The flag starts at 1; the first listener that clears it takes the
    // event over and ends the broadcast. When none does, a second pass
    // tells every listener with 0 to carry it out now.
    void BroadcastTwoPass(void (GameListener::*op)(uint8_t&));

    // The human offers a draw to the computer player (when there is one):
    // true when accepted; the answer is told by a two-pass broadcast.
    bool OfferDrawToComputer();

    void SaveToRecord(SavedGameRecord* record);
    int32_t PrepareQuit() { return 1; }

    BoardModel& Board() { return boardModel; }
    GameSettings* Settings() { return pSettings; }

    ChessClock clock;
    Player* pWhitePlayer;
    Player* pBlackPlayer;
    HintAdvisor* pHintAdvisor;
    ListenerList listeners;
    BoardModel boardModel;
    GameSettings* pSettings;
    uint8_t bFlipped;
    uint8_t bSuspended;
    uint8_t bHintReady;
    int32_t iQuitGate;

private:
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The listeners attached now, in order, into a buffer owned by the
    // caller (count returned; 0 when memory ran out for a long list).
    int32_t SnapshotListeners(GameListener** inlineBuf, int32_t inlineSize, GameListener*** out);
    template <class F>
    void ForEachListener(F f);
};

extern GameSession* g_pGameSession;

template <class F>
void GameSession::ForEachListener(F f) {
    GameListener* buf[16];
    GameListener** list = nullptr;
    int32_t n = SnapshotListeners(buf, 16, &list);
    for (int32_t i = 0; i < n; ++i)
        if (HasListener(list[i])) f(list[i]);
    if (list != buf) delete[] list;
}

template <class D>
void GameSession::BroadcastWithData(void (GameListener::*op)(D), D data) {
    ForEachListener([&](GameListener* l) { (l->*op)(data); });
}
