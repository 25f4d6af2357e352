/*
 * Drives the chess engine in short slices. SetPosition hands over the board, ConfigureForMove sets
 * level, personality and book, and Think is then called repeatedly until it returns true with the
 * move in uBestMove. iSearchState carries an open search from one slice to the next, and 0 means
 * that none is open. Results arrive through plain callback functions that find the object through
 * g_pEngineController, so they serve one controller at a time.
 */
#include "game/engine_controller.h"

#include <cstring>
#include <new>

#include "engine/engine.h"
#include "engine/host.h"
#include "framework/util/random.h"
#include "framework/util/system.h"
#include "game/board_model.h"

EngineController* g_pEngineController = nullptr;
int32_t g_iThinkTimeMs = 0;
// 0 means that no slice is running, which is why Think never stores 0 as a start time.
uint32_t g_uThinkSliceStart = 0;

namespace {

void CbSearchDone(uint32_t move, int32_t score) {
    if (g_pEngineController) g_pEngineController->OnSearchDone(move, score);
}
void CbPv(const uint32_t* pv, int32_t length, int32_t score) {
    if (g_pEngineController) g_pEngineController->OnPv(pv, length, score);
}
void CbNodes(uint32_t) {}
void CbDepth(int32_t, int32_t) {}
void CbRootMove(uint32_t, int32_t, int32_t) {}

const EngineCallbacks kCallbacks = {CbSearchDone, CbPv, CbNodes, CbDepth, CbRootMove};

// A search that does not end after this many drive calls is abandoned.
constexpr int32_t kMaxStopCalls = 100000;

}  // namespace

int32_t GetThinkTime() {
    // The unsigned difference stays right when the millisecond counter wraps. With 33 ms from the
    // last slice and 10 ms into this one the result is 43.
    if (g_uThinkSliceStart != 0) return g_iThinkTimeMs + static_cast<int32_t>(GetTimeMs() - g_uThinkSliceStart);
    return g_iThinkTimeMs;
}

EngineController::EngineController()
    : pBoardModel(nullptr),
      uBestMove(0),
      iScore(0),
      bEngineIsWhite(1),
      bRootIsWhite(1),
      iSearchState(0),
      bPondering(1),
      iSpeed(100),
      iSecondsLeft(30),
      iMovesToGo(30),
      iIncrement(0),
      iNodeBudget(0),
      iOpenBook(0),
      bBookUsable(0),
      pHead(nullptr),
      pTail(nullptr),
      iListenerCount(0),
      bHasOpponent(false),
      lastLevel{0, 0, 0, 0, false} {
    std::memset(&opponent, 0, sizeof opponent);
    InitEngine();
}

// The list nodes belong to the controller and are freed here; the listeners themselves are not.
EngineController::~EngineController() {
    if (iOpenBook != 0) BookClose();
    ExitEngine();
    while (pHead) {
        ListenerNode* next = pHead->pNext;
        delete pHead;
        pHead = next;
    }
}

void EngineController::InitEngine() {
    // Set before EngineInit, so that a callback made from inside it already finds the controller.
    g_pEngineController = this;
    HostSetThinkTimeHook(GetThinkTime);
    EngineInit(&kCallbacks, kEngineHashKb);
}

void EngineController::ExitEngine() {
    EngineExit();
    HostSetThinkTimeHook(nullptr);
    // Cleared only when it still points here, so a controller registered later keeps its
    // callbacks.
    if (g_pEngineController == this) g_pEngineController = nullptr;
}

// Stops the running search first, even for a null model. The engine is reset for a different
// model, a changed history, or a visible length that differs from the move number; otherwise it
// just gets the new board. A reset also makes the book usable again.
void EngineController::SetPosition(BoardModel* model) {
    StopSearch();
    if (!model) return;
    int32_t reset;
    if (model == pBoardModel) {
        reset = model->bHistoryChanged;
    } else {
        pBoardModel = model;
        reset = 1;
    }
    if (reset == 0 && model->VisibleLength() != model->MoveNumber()) reset = 1;
    if (reset) {
        model->bHistoryChanged = 0;
        bBookUsable = 1;
        EngineReset();
    }
    EngineSetPosition(model->GetBoard());
}

void EngineController::SetClock(int32_t secondsLeft, int32_t movesToGo, int32_t increment) {
    iSecondsLeft = secondsLeft;
    iMovesToGo = movesToGo;
    iIncrement = increment;
}

void EngineController::SetOpponent(const LoadedOpponent& record) {
    opponent = record;
    bHasOpponent = true;
}

void EngineController::ConfigureForMove(int32_t side) {
    if (!bHasOpponent || !pBoardModel) return;
    bEngineIsWhite = side ? 1 : 0;
    // Throws away 0 to 15 random numbers depending on the time, so the sequence varies between
    // games: at 5600 ms, 100 & 15 gives 4 draws.
    uint32_t draws = (GetTimeMs() / 56) & 15;
    for (uint32_t i = 0; i < draws; ++i) Random();

    const OpponentRecord& record = opponent.record;
    PersonalityBlock block;
    ChoosePersonality(record, &block, pBoardModel->MoveNumber(), iScore, side);

    // Takes the larger move count but the smaller time. With 30 moves and 30 seconds on the clock
    // against 40 and 45 in the block, the level is 40 moves in 30 seconds. A clock value of 0
    // means 60 moves, or the block's own seconds.
    int32_t moves = iMovesToGo == 0 ? 60 : (iMovesToGo > block.iMoves ? iMovesToGo : block.iMoves);
    int32_t seconds = iSecondsLeft == 0 ? block.iSeconds : (block.iSeconds < iSecondsLeft ? block.iSeconds : iSecondsLeft);
    if (seconds < 1) seconds = 1;
    int32_t increment = block.iIncrement < iIncrement ? block.iIncrement : iIncrement;
    if (block.iMoves == 0) {
        EngineSetLevelFixedTime(seconds);
        lastLevel = {0, seconds, 0, 0, true};
    } else {
        EngineSetLevel(moves, seconds, increment, block.iDepth);
        lastLevel = {moves, seconds, increment, block.iDepth, false};
    }

    EnginePersonality values = {block.iKnightValue, block.iBishopValue, block.iRookValue, block.iQueenValue,
                                block.iKingSafety,  block.iRootRandomness, block.iContempt};
    EngineSetPersonality(pBoardModel->GetBoard(), &values);
    // A negative budget (a damaged record) means no limit.
    iNodeBudget = block.iNodeBudgetHundreds > 0 ? block.iNodeBudgetHundreds * 100 : 0;

    int32_t kind = record.iBookKind;
    if (kind < 0 || kind > 2) kind = 0;
    // The book is closed and opened only when the kind changes, so calling this before each move
    // does not reopen it.
    if (iOpenBook != kind) {
        if (iOpenBook != 0) BookClose();
        iOpenBook = kind;
        if (kind != 0) BookOpenFile(kind == 1 ? "t" : "b");
    }
}

bool EngineController::Think(bool ponder) {
    if (!pBoardModel) return false;
    EngineBoard* board = pBoardModel->GetBoard();
    if (iSearchState == 0 && pBoardModel->GameOverCode() != 0) return false;

    const uint32_t start = GetTimeMs();
    g_uThinkSliceStart = start == 0 ? 1 : start;
    int32_t steps = iSpeed * (ponder ? 33 : 66);
    const uint32_t deadline = start + static_cast<uint32_t>(ponder ? kPonderSliceMs : kThinkSliceMs);

    // The book is asked only for a real move, before a search is open and while the game is
    // shorter than the opponent's book depth. A hit leaves iScore as the last search set it.
    if (!ponder && bBookUsable && iSearchState == 0 && bHasOpponent &&
        pBoardModel->VisibleLength() < opponent.record.iBookDepth) {
        uint32_t move = BookLookup(board);
        if (move != 0) {
            uBestMove = move;
            g_iThinkTimeMs = static_cast<int32_t>(GetTimeMs() - start);
            g_uThinkSliceStart = 0;
            iSearchState = 0;
            return true;
        }
        // One miss ends the lookups until SetPosition resets the engine.
        bBookUsable = 0;
    }

    // Engine scores are from the side to move at the root: a ponder or
    // prediction search runs for the other side than the engine plays.
    if (iSearchState == 0) bRootIsWhite = pBoardModel->IsBlackToMove() ? 0 : 1;
    int32_t used = 0;
    // Trims a request to what is left of the budget: with 1000 allowed and 800 used, 6600 becomes
    // 200. Pondering is not limited.
    auto capped = [&](int32_t n) {
        if (!ponder && iNodeBudget > 0 && n > iNodeBudget - used) n = iNodeBudget - used;
        return n < 0 ? 0 : n;
    };
    steps = capped(steps);
    for (;;) {
        iSearchState = EngineSearch(iSearchState, steps, ponder ? 1 : 0);
        used += steps;
        NoteSearchSteps(static_cast<uint32_t>(steps) + 1);
        if (iSearchState == kEngineSearchRefused) {
            // The engine no longer knows this search: no result is kept
            // from it, and the next think starts a new one.
            iSearchState = 0;
            uBestMove = 0;
            g_iThinkTimeMs = static_cast<int32_t>(GetTimeMs() - start);
            g_uThinkSliceStart = 0;
            return false;
        }
        if (iSearchState == 0) break;
        // The signed difference keeps the test right across a counter wrap: 0xFFFFFFF0 against a
        // deadline of 0x10 gives -32, still early.
        if (static_cast<int32_t>(GetTimeMs() - deadline) >= 0) break;
        if (!ponder && iNodeBudget > 0 && used >= iNodeBudget) break;
        if (!ponder) steps = capped(iSpeed * 66);
    }

    uint32_t elapsed = GetTimeMs() - start;
    // Measured only while the search is still open, since a finished one may have used fewer steps
    // than it was given. 6600 steps in 33 ms give a speed of 200.
    if (iSearchState != 0 && elapsed > 0) {
        int32_t speed = static_cast<int32_t>(used / static_cast<int32_t>(elapsed));
        iSpeed = speed < 100 ? 100 : speed;
    }
    // Must be set before StopSearch below, which passes it on to EngineSearch.
    bPondering = ponder ? 1 : 0;
    if (!ponder && iNodeBudget != 0) {
        iNodeBudget -= used;
        if (iNodeBudget <= 0) {
            iNodeBudget = 0;
            // Ends the search at once when the budget is spent, so this slice returns true.
            StopSearch();
        }
    }
    g_iThinkTimeMs = static_cast<int32_t>(GetTimeMs() - start);
    g_uThinkSliceStart = 0;
    return iSearchState == 0;
}

// After EngineStop the search must still be driven until it reports its end. A state of 0 or below
// leaves the loop, and the state is 0 afterwards in every case.
void EngineController::StopSearch() {
    if (iSearchState == 0) return;
    EngineStop();
    for (int32_t i = 0; i < kMaxStopCalls && iSearchState > 0; ++i) {
        iSearchState = EngineSearch(iSearchState, 1000000, bPondering);
    }
    iSearchState = 0;
}

// With a contempt of 20, scores from -20 to 20 count as drawish.
bool EngineController::IsDrawish() const {
    if (!bHasOpponent) return false;
    int32_t score = iScore < 0 ? -iScore : iScore;
    return score <= opponent.record.middle.iContempt;
}

void EngineController::OnSearchDone(uint32_t move, int32_t score) {
    uBestMove = move;
    // Turns the score to white's side: +50 for black at the root is stored as -50.
    iScore = bRootIsWhite ? score : -score;
}

void EngineController::OnPv(const uint32_t* pv, int32_t length, int32_t score) {
    int32_t count = iListenerCount;
    ListenerNode* node = pHead;
    for (int32_t i = 0; i < count && node; ++i) {
        // Read before the call, because a listener that removes itself deletes its node. The score
        // is passed on as the engine gave it, not turned to white's side.
        ListenerNode* next = node->pNext;
        node->pListener->OnEnginePv(pBoardModel, pv, length, score);
        node = next;
    }
}

void EngineController::AddPvListener(EnginePvListener* listener) {
    ListenerNode* node = new (std::nothrow) ListenerNode{listener, nullptr, pTail};
    // When memory runs out the listener is simply not added.
    if (!node) return;
    if (pTail) pTail->pNext = node; else pHead = node;
    pTail = node;
    ++iListenerCount;
}

// Removes the first entry only; a listener added twice stays in the list once.
void EngineController::RemovePvListener(EnginePvListener* listener) {
    for (ListenerNode* node = pHead; node; node = node->pNext) {
        if (node->pListener != listener) continue;
        if (node->pPrev) node->pPrev->pNext = node->pNext; else pHead = node->pNext;
        if (node->pNext) node->pNext->pPrev = node->pPrev; else pTail = node->pPrev;
        delete node;
        --iListenerCount;
        return;
    }
}
