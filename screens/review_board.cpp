/*
 * Lets a user step through and try moves on a private copy of the live game. The view listens to
 * two sessions, and most handlers compare the session pointer to keep live events off the small
 * board. iStepsBack holds how far the copy stands behind the live position it was taken from, and
 * bDiverged notes that a move was tried; the next single step then reloads the live game before
 * moving.
 */
#include "screens/review_board.h"

#include <new>

#include "game/game_session.h"
#include "game/snapshot.h"
#include "screens/piece_set.h"
#include "screens/ui_skins.h"
#include "framework/resources/text_table.h"

namespace {

const String& TitleText(int32_t index) {
    // The function returns a reference, so the fallback has to outlive the call; a local String
    // would leave it dangling.
    static const String empty;
    return g_pTexts != nullptr ? g_pTexts->Get(index) : empty;
}

struct SingleChild {
    explicit SingleChild(Widget* w) : list{w} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

}  // namespace

ReviewBoardView::ReviewBoardView(Widget* owner)
    : BoardView(owner), pReviewSession(nullptr), iStepsBack(0), bDiverged(0), pLive(nullptr) {
    Init(g_pGameSession);
}

ReviewBoardView::ReviewBoardView(Widget* owner, GameSession* live)
    : BoardView(owner), pReviewSession(nullptr), iStepsBack(0), bDiverged(0), pLive(nullptr) {
    Init(live);
}

// The settings are filled before the session is created from their address. Both sides are human,
// so moves for either colour can be tried. Following the live session copies nothing yet; its game
// is loaded by later calls such as OnNewGame or GoToMove.
void ReviewBoardView::Init(GameSession* live) {
    settings.iWhiteType = kPlayerHuman;
    settings.iBlackType = kPlayerHuman;
    settings.pPieceSet = g_pPieceSetBank != nullptr ? g_pPieceSetBank->GetSet(kReviewPieceSet) : nullptr;
    settings.iAnimationTime = 0;
    settings.iOpponentIndex = 0;
    pReviewSession = new GameSession(&settings);
    // No clock: moves tried here never run out of time.
    pReviewSession->clock.Start(0, false, false);
    pReviewSession->CreatePlayers();
    AttachGame(pReviewSession, &settings);
    FollowLiveSession(live);
}

ReviewBoardView::~ReviewBoardView() {
    FollowLiveSession(nullptr);
    // The settings and the session are ours and go before the board view's
    // part runs its own destructor, so let go of both here; the piece set the
    // view holds is given back by the view itself.
    Detach(pReviewSession);
    bBuilt = 0;
    pSession = nullptr;
    pSettings = nullptr;
    delete pReviewSession;
}

void ReviewBoardView::FollowLiveSession(GameSession* live) {
    // Following the same session twice must not attach the listener twice.
    if (live == pLive) return;
    if (pLive != nullptr) Detach(pLive);
    pLive = live;
    if (pLive != nullptr && pLive != pReviewSession) Attach(pLive);
}

// Leaves iStepsBack and bDiverged alone; callers adjust them to suit the fresh position. The 1 and
// 0 around the load tell listeners when the board is in between two games.
void ReviewBoardView::CopyLiveGame() {
    if (pLive == nullptr || pReviewSession == nullptr) return;
    GameSnapshot snapshot;
    snapshot.TakeFromBoard(pLive->Board());
    pReviewSession->NotifyBulkChange(1);
    pReviewSession->Board().LoadSnapshot(snapshot);
    pReviewSession->NotifyBulkChange(0);
    snapshot.Release();
}

// With a live game of 20 moves and iStepsBack at 3, the copy loads at 20 and is undone to 17. If
// only 2 moves can be undone, iStepsBack drops to 2.
void ReviewBoardView::ResyncWithLive() {
    CopyLiveGame();
    BoardModel& board = pReviewSession->Board();
    int32_t undone = 0;
    while (undone < iStepsBack && board.Undo()) ++undone;
    // The live game may have fewer moves to go back over than before.
    iStepsBack = undone;
    OnPositionChanged(pReviewSession);
    bDiverged = 0;
}

void ReviewBoardView::StepBack() {
    if (pReviewSession == nullptr) return;
    if (bDiverged) ResyncWithLive();
    BoardModel& board = pReviewSession->Board();
    const int32_t before = board.MoveNumber();
    BoardView::StepBack();
    // At the start of the game the base call has nothing to undo, and counting it would put
    // iStepsBack out of line with the board.
    if (board.MoveNumber() != before) ++iStepsBack;
}

void ReviewBoardView::StepForward() {
    if (pReviewSession == nullptr) return;
    if (bDiverged) ResyncWithLive();
    BoardModel& board = pReviewSession->Board();
    // Redo fails when there is no later move, and the count then stays as it is.
    if (!board.Redo()) return;
    --iStepsBack;
    // The board view's own answer: a redone move is no move tried here.
    BoardView::OnMoveMade(pReviewSession, board.uLastStepMove, 0);
}

void ReviewBoardView::ToStart() { GoToMove(0); }

void ReviewBoardView::ToEnd() {
    CopyLiveGame();
    iStepsBack = 0;
    OnPositionChanged(pReviewSession);
}

void ReviewBoardView::GoToMove(int32_t moveNumber) {
    CopyLiveGame();
    // The copy stands at the live move, so the steps below count from there.
    iStepsBack = 0;
    OnPositionChanged(pReviewSession);
    // Must be cleared before the base call, since StepBack and StepForward resynchronise first
    // while it is set.
    bDiverged = 0;
    BoardView::GoToMove(moveNumber);
}

// Moves in the live game are ignored, so the copy stays where it is until it is next reloaded. A
// tried move sets the flag but leaves iStepsBack unchanged, which lets ResyncWithLive return to
// the same depth.
void ReviewBoardView::OnMoveMade(GameSession* session, uint32_t move, uint8_t flags) {
    if (session != pReviewSession) return;
    bDiverged = 1;
    BoardView::OnMoveMade(session, move, flags);
}

void ReviewBoardView::OnIllegalMove(GameSession* session) {
    if (session == pReviewSession) BoardView::OnIllegalMove(session);
}

void ReviewBoardView::OnPositionChanged(GameSession* session) {
    if (session != pReviewSession) return;
    BoardView::OnPositionChanged(session);
    // The two display options follow the live game's settings, picked up again at each position
    // change of the private session.
    if (pLive != nullptr && pLive->Settings() != nullptr) {
        settings.bShowLastMove = pLive->Settings()->bShowLastMove;
        settings.bShowLegalTargets = pLive->Settings()->bShowLegalTargets;
    }
}

void ReviewBoardView::OnBoardFlipped(GameSession* session) {
    if (session == pReviewSession) {
        BoardView::OnBoardFlipped(session);
    } else if (pReviewSession != nullptr) {
        // A flip of the live board is handed to the private session, so the small board turns
        // along with it.
        pReviewSession->FlipBoard();
    }
}

void ReviewBoardView::OnPieceDragged(GameSession* session, const Point& pen, uint32_t square) {
    if (session == pReviewSession) BoardView::OnPieceDragged(session, pen, square);
}

void ReviewBoardView::OnPiecePickedUp(GameSession* session, uint32_t square) {
    if (session == pReviewSession) BoardView::OnPiecePickedUp(session, square);
}

void ReviewBoardView::OnSelectionEnded(GameSession* session) {
    if (session == pReviewSession) BoardView::OnSelectionEnded(session);
}

// The session is not compared here: whichever one reports a new game, the live game is what gets
// copied.
void ReviewBoardView::OnNewGame(GameSession*) {
    CopyLiveGame();
    // A new game leaves nothing behind to step back over or resynchronise to.
    iStepsBack = 0;
    bDiverged = 0;
}

// ---- ReviewBoardPanel

ReviewBoardPanel::ReviewBoardPanel(Widget* owner) : ReviewBoardPanel(owner, g_pGameSession) {}

// The parts base comes first so that the view exists before PopupWindow is given its address, and
// is destroyed only after the window.
ReviewBoardPanel::ReviewBoardPanel(Widget* owner, GameSession* live)
    : ReviewBoardPanelParts(live),
      PopupWindow(owner, TitleText(kTextReviewBoardTitle), &g_rowFrameSkin, SingleChild(&view).Get()) {
    view.SetPosition(Point{0, 0});
    SetOpensWithParent(true);
    Relayout();
}

ReviewBoardPanel::~ReviewBoardPanel() {}
