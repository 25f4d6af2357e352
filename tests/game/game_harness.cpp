/*
 * Runs a whole game session headless on a virtual clock, so that tests can step it frame by frame
 * and read what was heard. A test builds the harness, adjusts the two opponent records, calls
 * NewGame and then steps with Frame or Play. The listener records the session's events, and a hook
 * collects the game-over codes. Session, settings and current harness are published through
 * globals, so only one harness may be alive at a time.
 */
#include "game_harness.h"

#include <cstring>

#include "framework/util/random.h"
#include "game/computer_player.h"
#include "game/players.h"
#include "game_test_util.h"
#include "port/device/device.h"

namespace harness {

// The move quota stays 0, which gives a fixed 5 seconds per move, and the think delay and book
// fields stay 0 too. The rating only follows the budget: 20 hundred nodes give 3000.
LoadedOpponent MakeOpponent(int16_t nodeHundreds, int16_t depth, int16_t randomness) {
    LoadedOpponent o;
    std::memset(&o, 0, sizeof o);
    PersonalityBlock b;
    std::memset(&b, 0, sizeof b);
    b.iKnightValue = 300;
    b.iBishopValue = 310;
    b.iRookValue = 500;
    b.iQueenValue = 900;
    b.iKingSafety = 100;
    b.iRootRandomness = randomness;
    b.iContempt = 0;
    b.iSeconds = 5;
    b.iDepth = depth;
    b.iNodeBudgetHundreds = nodeHundreds;
    o.record.upper = o.record.middle = o.record.lower = b;
    o.record.iUpperScore = 100;
    o.record.iLowerScore = -100;
    o.record.iRating = 1000 + 100 * nodeHundreds;
    return o;
}

// Keeps codes below 0x100 as single bytes and writes a question mark for the rest. A null buffer
// gives an empty string.
std::string Narrow(const String& s) {
    std::string out;
    for (const char16_t* p = s.GetBuffer(); p && *p; ++p) out += static_cast<char>(*p < 0x100 ? *p : '?');
    return out;
}

void RecordingListener::OnMoveMade(GameSession*, uint32_t move, uint8_t flags) {
    events.push_back("move");
    moves.push_back(MoveHeard{move, flags});
}
void RecordingListener::OnPieceDragged(GameSession*, const Point&, uint32_t square) {
    events.push_back("dragged " + std::to_string(square));
}
void RecordingListener::OnPiecePickedUp(GameSession*, uint32_t square) {
    events.push_back("picked " + std::to_string(square));
}
void RecordingListener::OnPromotionNeeded(GameSession*, int32_t side, uint32_t from, uint32_t to) {
    events.push_back("promotion " + std::to_string(side) + " " + std::to_string(from) + " " + std::to_string(to));
}
void RecordingListener::OnEvalRose(const String& text) {
    events.push_back("rose");
    // The prefix keeps the kind of comment with its text, while the event log holds the bare name.
    comments.push_back("rose: " + Narrow(text));
}
void RecordingListener::OnEvalFell(const String& text) {
    events.push_back("fell");
    comments.push_back("fell: " + Narrow(text));
}
void RecordingListener::OnHintReady(const String& text) {
    events.push_back("hint");
    comments.push_back("hint: " + Narrow(text));
}
// The flag comes by reference but is only read, so the recorder does not influence the session's
// answer.
void RecordingListener::OnDrawAccepted(uint8_t& flag) { events.push_back("accepted " + std::to_string(flag)); }
void RecordingListener::OnDrawDeclined(uint8_t& flag) { events.push_back("declined " + std::to_string(flag)); }

// Whole entries are compared, so "dragged" does not count "dragged 12".
int32_t RecordingListener::Count(const std::string& name) const {
    int32_t n = 0;
    for (const std::string& e : events)
        if (e == name) ++n;
    return n;
}

GameHarness* GameHarness::s_current = nullptr;

// The hook is a plain function and finds its harness through the static pointer.
void GameHarness::OnGameOver(int32_t code) {
    if (s_current) s_current->gameOverCodes.push_back(code);
}

GameHarness::GameHarness(int32_t whiteType, int32_t blackType)
    : white(MakeOpponent(2, 2)), black(MakeOpponent(2, 2)) {
    gametest::UseHeadless();
    HeadlessResetClock();
    HeadlessAdvanceTime(1000);  // tick 0 means "no time drawn yet" to the players
    SeedRandom(12345);
    settings.iWhiteType = whiteType;
    settings.iBlackType = blackType;
    // The controller is built before the session and, in the destructor, released after it, so the
    // session has it for its whole life.
    controller.reset(new EngineController());
    session.reset(new GameSession(&settings));
    g_pGameSession = session.get();
    g_pGameSettings = &settings;
    s_current = this;
    SetGameOverHook(&GameHarness::OnGameOver);
    session->AddListener(&listener);
}

GameHarness::~GameHarness() {
    // The hook goes first, so nothing can report to a harness that is being taken down. The
    // listener is then removed while the session still exists.
    SetGameOverHook(nullptr);
    s_current = nullptr;
    session->RemoveListener(&listener);
    session.reset();
    g_pGameSession = nullptr;
    g_pGameSettings = nullptr;
    controller.reset();
}

void GameHarness::NewGame(const char* fen, int32_t clockIndex) {
    if (fen)
        session->boardModel.LoadFen(fen);
    else
        session->boardModel.ResetToStartPosition();
    // The settings hold a single opponent record. With two computers this starts as white's, and
    // Frame switches it each turn.
    settings.opponent = settings.iWhiteType == kPlayerComputer ? white : black;
    session->NotifyBulkChange(1);
    session->CreatePlayers();
    session->clock.Start(clockIndex, false, false);
    ModeSettings mode;
    mode.SetDefault();
    settings.CaptureStart(mode);
    session->NotifyBulkChange(0);
    session->Start();
    // Drops codes reported during the set-up or left from an earlier game, so Play sees only those
    // of this one.
    gameOverCodes.clear();
}

void GameHarness::Frame(uint32_t frameMs) {
    // One opponent record in the settings: the side to move's, when both
    // sides are computers with records of their own.
    if (settings.iWhiteType == kPlayerComputer && settings.iBlackType == kPlayerComputer)
        settings.opponent = session->boardModel.IsBlackToMove() ? black : white;
    session->Update();
    HeadlessAdvanceTime(frameMs);
}

GameEnd GameHarness::Play(int32_t maxPlies, int32_t maxFrames) {
    GameEnd end{kResultNone, false, 0, 0};
    for (int32_t frame = 0; frame < maxFrames; ++frame) {
        Frame();
        end.iFrames = frame + 1;
        end.iPlies = session->boardModel.MoveNumber();
        // Checked before the ply limit, so a game that ends on its last allowed ply keeps its real
        // result.
        if (!gameOverCodes.empty()) {
            end.iCode = gameOverCodes.back();
            return end;
        }
        if (end.iPlies >= maxPlies) {
            // A game cut off at the limit is reported as an agreed draw; bCapped tells it from a
            // real one.
            end.iCode = kResultDrawAgreed;
            end.bCapped = true;
            return end;
        }
    }
    // Out of frames: the code is still kResultNone and bCapped is false, with the counts of the
    // last frame run.
    return end;
}

}  // namespace harness
