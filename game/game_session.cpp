/*
 * Carries a game from move to move. Update ticks the clock and lets both players act, and PlayMove
 * checks a move, makes it on the board and then tells the clock, the opponent, the listeners and
 * the game-over hook, in that order. While the session is suspended only the hint advisor runs.
 * Listeners are called from a copy of the list and looked up in the live list before each call, so
 * they may attach or detach during a broadcast.
 */
#include "game/game_session.h"

#include <new>

#include "game/computer_player.h"
#include "game/engine_controller.h"
#include "game/hint_advisor.h"
#include "game/players.h"

GameSession* g_pGameSession = nullptr;

namespace {
GameOverHook s_gameOverHook = nullptr;
}

void SetGameOverHook(GameOverHook hook) { s_gameOverHook = hook; }

void GameListener::Attach(GameSession* session) {
    if (session) session->AddListener(this);
}

void GameListener::Detach(GameSession* session) {
    if (session) session->RemoveListener(this);
}

GameSession::GameSession(GameSettings* settings)
    : pWhitePlayer(nullptr),
      pBlackPlayer(nullptr),
      pHintAdvisor(nullptr),
      pSettings(settings),
      bFlipped(0),
      bSuspended(0),
      bHintReady(0),
      iQuitGate(0) {}

// Frees the players, the advisor and the list nodes. The listeners are not owned and stay alive.
GameSession::~GameSession() {
    delete pWhitePlayer;
    delete pBlackPlayer;
    delete pHintAdvisor;
    ListenerNode* node = listeners.pHead;
    while (node) {
        ListenerNode* next = node->pNext;
        delete node;
        node = next;
    }
}

// Replaces both players, so pointers to the old ones are dead after this call. The player types
// must be in the settings by then.
void GameSession::CreatePlayers() {
    delete pWhitePlayer;
    delete pBlackPlayer;
    pWhitePlayer = CreatePlayer(pSettings->iWhiteType, 1, this);
    pBlackPlayer = CreatePlayer(pSettings->iBlackType, 0, this);
}

void GameSession::CreateHintAdvisor() {
    // A second request while the first hint is worked out would start a
    // second search on the one engine.
    if (pHintAdvisor) return;
    bHintReady = 0;
    // The side is 1 when white is to move. When memory runs out the pointer stays null and a later
    // request can try again.
    pHintAdvisor = new (std::nothrow) HintAdvisor(boardModel.IsBlackToMove() ? 0 : 1, this);
}

void GameSession::Start() {
    bSuspended = 0;
    // Brings the board back to its unflipped view; listeners hear OnBoardFlipped before OnNewGame.
    if (bFlipped) FlipBoard();
    if ((pSettings->iWhiteType == kPlayerComputer || pSettings->iBlackType == kPlayerComputer) &&
        g_pEngineController)
        g_pEngineController->SetPosition(&boardModel);
    Broadcast(&GameListener::OnNewGame);
}

void GameSession::Suspend() {
    // Sent while the session still counts as running, so a selection is dropped before the clock
    // pauses.
    Broadcast(&GameListener::OnSelectionEnded);
    bSuspended = 1;
    clock.Pause();
}

void GameSession::Resume() {
    clock.Resume();
    bSuspended = 0;
}

void GameSession::Update() {
    if (!bSuspended) {
        clock.Tick();
        if (Player* p = GetPlayerToMove()) p->Update(true);
        // Asked again: when the first one moved, it now waits for the reply.
        if (Player* p = GetPlayerNotToMove()) p->Update(false);
        return;
    }
    if (pHintAdvisor) {
        pHintAdvisor->Update(true);
        // The advisor is deleted here, after its Update has returned, so it is never destroyed
        // from inside its own call.
        if (bHintReady) {
            delete pHintAdvisor;
            pHintAdvisor = nullptr;
            bHintReady = 0;
        }
    }
}

int32_t GameSession::PlayMove(uint32_t move) {
    // The from square sits in bits 6 to 11: a move of 0x30C gives square 12.
    int32_t piece = boardModel.GetPiece(move >> 6 & 63);
    int32_t colour = piece >> 4;  // 1 white, 2 black; empty counts as black
    bool blackToMove = boardModel.IsBlackToMove();
    // Refuses a white piece on black's turn and anything else on white's turn. On black's turn an
    // empty square passes the first test and is left to IsValidMove.
    if ((colour == 1) == blackToMove || !boardModel.IsValidMove(move)) {
        Broadcast(&GameListener::OnIllegalMove);
        return 0;
    }
    boardModel.MakeMove(move);
    // MakeMove has passed the turn on, so the player who moved is now the one not to move.
    Player* mover = GetPlayerNotToMove();
    // A network player's move does not touch the clock here. The argument names the side that is
    // now to move.
    if (!mover || mover->iType != kPlayerNetwork) clock.MoveMade(boardModel.IsBlackToMove());
    if (Player* next = GetPlayerToMove()) next->OnOpponentMoved(move);

    uint8_t flags = 0;
    // A capture shows as any bit set in bits 16 to 22 of the move.
    if (move & 0x007F0000u) flags |= kMoveFlagCapture;
    if (IsCastlingMove(move)) flags |= kMoveFlagCastling;
    if (boardModel.InCheck()) flags |= kMoveFlagCheck;
    ForEachListener([&](GameListener* l) { l->OnMoveMade(this, move, flags); });

    int32_t code = boardModel.GameOverCode();
    // Only the current game reports its end, and never a tutorial. The listeners have already
    // heard of the last move at this point.
    if (code != kResultNone && this == g_pGameSession && pSettings->iGameMode != kGameModeTutorial &&
        s_gameOverHook)
        s_gameOverHook(code);
    return 1;
}

void GameSession::FlipBoard() {
    bFlipped ^= 1;
    Broadcast(&GameListener::OnBoardFlipped);
}

Player* GameSession::GetPlayerToMove() { return boardModel.IsBlackToMove() ? pBlackPlayer : pWhitePlayer; }

Player* GameSession::GetPlayerNotToMove() { return boardModel.IsBlackToMove() ? pWhitePlayer : pBlackPlayer; }

// The node goes to the tail, which gives the attach order. A listener attached twice is called
// twice, and when memory runs out it is not attached.
void GameSession::AddListener(GameListener* listener) {
    ListenerNode* node = new (std::nothrow) ListenerNode{listener, nullptr, listeners.pTail};
    if (!node) return;
    if (listeners.pTail)
        listeners.pTail->pNext = node;
    else
        listeners.pHead = node;
    listeners.pTail = node;
    ++listeners.iCount;
}

void GameSession::RemoveListener(GameListener* listener) {
    for (ListenerNode* n = listeners.pHead; n; n = n->pNext) {
        if (n->pListener != listener) continue;
        if (n->pPrev)
            n->pPrev->pNext = n->pNext;
        else
            listeners.pHead = n->pNext;
        if (n->pNext)
            n->pNext->pPrev = n->pPrev;
        else
            listeners.pTail = n->pPrev;
        --listeners.iCount;
        delete n;
        return;
    }
}

// Compares addresses and never follows the listener pointer, so a broadcast can ask about a
// listener that has since been detached and destroyed.
bool GameSession::HasListener(const GameListener* listener) const {
    for (ListenerNode* n = listeners.pHead; n; n = n->pNext)
        if (n->pListener == listener) return true;
    return false;
}

// Up to 16 listeners fit the callers' buffers; a 17th makes the copy go to the heap. The caller
// must delete the list when it is not its own buffer.
int32_t GameSession::SnapshotListeners(GameListener** inlineBuf, int32_t inlineSize, GameListener*** out) {
    int32_t count = listeners.iCount;
    GameListener** list = inlineBuf;
    if (count > inlineSize) {
        list = new (std::nothrow) GameListener*[count];
        if (!list) {
            *out = inlineBuf;
            // The output points to the caller's buffer here, so the caller frees nothing and the
            // event reaches nobody.
            return 0;
        }
    }
    int32_t n = 0;
    for (ListenerNode* node = listeners.pHead; node && n < count; node = node->pNext) list[n++] = node->pListener;
    *out = list;
    return n;
}

void GameSession::Broadcast(void (GameListener::*op)(GameSession*)) {
    ForEachListener([&](GameListener* l) { (l->*op)(this); });
}

void GameSession::BroadcastTwoPass(void (GameListener::*op)(uint8_t&)) {
    GameListener* buf[16];
    GameListener** list = nullptr;
    int32_t n = SnapshotListeners(buf, 16, &list);
    uint8_t flag = 1;
    // Stops as soon as a listener clears the flag, so later ones do not hear of the event at all.
    for (int32_t i = 0; i < n && flag; ++i)
        if (HasListener(list[i])) (list[i]->*op)(flag);
    if (flag) {
        for (int32_t i = 0; i < n; ++i) {
            if (!HasListener(list[i])) continue;
            // Made anew for each listener, so a value written by one does not reach the next.
            uint8_t now = 0;
            (list[i]->*op)(now);
        }
    }
    if (list != buf) delete[] list;
}

void GameSession::NotifyPieceDragged(const Point& pen, uint32_t square) {
    ForEachListener([&](GameListener* l) { l->OnPieceDragged(this, pen, square); });
}

void GameSession::NotifyPiecePickedUp(uint32_t square) {
    ForEachListener([&](GameListener* l) { l->OnPiecePickedUp(this, square); });
}

void GameSession::NotifyPromotionNeeded(int32_t side, uint32_t from, uint32_t to) {
    ForEachListener([&](GameListener* l) { l->OnPromotionNeeded(this, side, from, to); });
}

void GameSession::NotifyBulkChange(int32_t begin) { BroadcastWithData(&GameListener::OnBulkChange, begin); }

void GameSession::NotifyAnimation(BoardView* view, const BoardAnimation* animation) {
    ForEachListener([&](GameListener* l) { l->OnAnimation(view, animation); });
}

// With two computer players white is the one asked. The casts rely on iType telling the real class
// of the player.
bool GameSession::OfferDrawToComputer() {
    ComputerPlayer* computer = nullptr;
    if (pWhitePlayer && pWhitePlayer->iType == kPlayerComputer)
        computer = static_cast<ComputerPlayer*>(pWhitePlayer);
    else if (pBlackPlayer && pBlackPlayer->iType == kPlayerComputer)
        computer = static_cast<ComputerPlayer*>(pBlackPlayer);
    if (!computer) return false;
    bool accepted = computer->AcceptsDraw();
    // Listeners hear the answer before the caller gets it.
    BroadcastTwoPass(accepted ? &GameListener::OnDrawAccepted : &GameListener::OnDrawDeclined);
    return accepted;
}

void GameSession::SaveToRecord(SavedGameRecord* record) {
    if (!record) return;
    int32_t mode = pSettings->iGameMode;
    // Prefers the profile's present options for the mode over those captured at the start, which
    // serve when there is no profile manager.
    ModeSettings settings = g_pProfileManager ? g_pProfileManager->GetModeSettings(mode) : pSettings->modeSettings;
    // The record is named after the side the human does not play; a missing player gives an empty
    // name.
    Player* named = settings.bHumanPlaysWhite ? pBlackPlayer : pWhitePlayer;
    String name = named ? named->GetName() : String();
    FillSavedGame(record, boardModel, clock, mode, settings, &pSettings->opponent, pSettings->iOpponentIndex, name);
}
