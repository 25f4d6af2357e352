// The moving half of the board view: pen sequences reaching the player to
// move, move animations over virtual time, captures, castling, the queue's
// timing, illegal drops sliding back, the highlights and their repaint, and
// a rendered position written as a PNG.

#include <algorithm>
#include <cstdio>

#include "board_view_fixture.h"
#include "framework/util/system.h"
#include "support/png_writer.h"

namespace boardtest {
namespace {

// Plays moves through a game session or pen events and checks what the board view queues, shows
// and draws. The session's board changes the moment a move is played, while the picture lags
// behind in a queue of timed slides, so most tests look at the two separately. Time is virtual:
// nothing slides until the clock is advanced and the view is ticked, which is why checks on the
// queue come before a Run and checks on the final picture after it. The fixture's session, view,
// settings and log are shared by the steps of a test, so their order matters.
HumanPlayer* Human(Player* p) {
    EXPECT_NE(nullptr, p);
    EXPECT_EQ(kPlayerHuman, p->iType);
    return static_cast<HumanPlayer*>(p);
}

// The one is widened to 64 bits before the shift because square indices run to 63; a plain int
// would overflow for the upper half of the board.
uint64_t Bit(const char* square) { return uint64_t{1} << Sq(square); }

// A player that counts the turns it is given.
class CountingPlayer : public Player {
public:
    // Reports itself as human but is no HumanPlayer, so it would pass the type check in Human()
    // and must not be given to it: the cast there would be wrong.
    CountingPlayer(uint8_t side, GameSession* session) : Player(side, session) { iType = kPlayerHuman; }
    // The bool adds 0 or 1, so calls made while the other side is to move leave the count alone.
    void Update(bool isMyTurn) override { turns += isMyTurn; }
    String GetName() override { return String(); }
    String GetDescription() override { return String(); }
    PortraitCell GetPortrait() override { return PortraitCell{0, 0}; }
    int32_t GetRating() override { return 0; }
    int turns = 0;
};

TEST_F(BoardViewTest, TheTurnIsHandedOutOnlyWhileNothingSlides) {
    CountingPlayer* white = new CountingPlayer(1, session.get());
    // The slot is a raw pointer, so the old player is deleted before it is overwritten. The test
    // does not delete the new one itself.
    delete session->pWhitePlayer;
    session->pWhitePlayer = white;
    view->OnTick(20);
    EXPECT_EQ(1, white->turns);
    ASSERT_EQ(1, session->PlayMove(Move("e2", "e4")));
    ASSERT_EQ(1, session->PlayMove(Move("e7", "e5")));  // white to move again
    // Two moves were played so that it is white's turn again. With black to move the count would
    // stand still anyway and the check below would prove nothing about the queue.
    const int before = white->turns;
    view->OnTick(20);
    EXPECT_EQ(before, white->turns);
    Run(2000);
    EXPECT_EQ(0, view->Animations().Count());
    EXPECT_GT(white->turns, before);
    // An unbuilt view hands out nothing.
    const int built = white->turns;
    view->OnBulkChange(1);
    view->OnTick(20);
    EXPECT_EQ(built, white->turns);
}

TEST_F(BoardViewTest, TapTapPicksUpThenMoves) {
    Tap(Sq("e2"));
    EXPECT_EQ(static_cast<int32_t>(Sq("e2")), view->SelectedSquare());
    // The targets are a bitboard with one bit for each square, so comparing the whole value also
    // proves that no other square is marked.
    EXPECT_EQ(Bit("e3") | Bit("e4"), view->LegalTargets());
    // The selection is kept twice: the view uses a signed square with -1 for none, the player an
    // unsigned one with kNoSquare. Both have to follow a tap.
    EXPECT_EQ(Sq("e2"), Human(session->pWhitePlayer)->uSelected);
    Tap(Sq("e4"));
    // Piece codes hold the side in the high digit, 1 for white and 2 for black, and the kind in
    // the low one: 0x11 is a white pawn, 0x14 a white rook, 0x26 the black king.
    EXPECT_EQ(0x11, session->Board().GetPiece(Sq("e4")));
    EXPECT_EQ(-1, view->SelectedSquare());
    EXPECT_EQ(0u, view->LegalTargets());
    EXPECT_EQ(static_cast<int32_t>(Sq("e4")), view->LastMoveTo());
    EXPECT_EQ(static_cast<int32_t>(Sq("e2")), view->LastMoveFrom());
    // The board already has the pawn on e4 here; only the picture still has to catch up.
    ASSERT_EQ(1, view->Animations().Count());
    EXPECT_EQ(static_cast<int32_t>(Sq("e2")), view->Animations()[0].iFrom);
    EXPECT_EQ(static_cast<int32_t>(Sq("e4")), view->Animations()[0].iTo);
}

TEST_F(BoardViewTest, PenEventsWaitForAnEmptyQueueBothPlayersAndAResumedGame) {
    Tap(Sq("e2"));
    Tap(Sq("e4"));
    ASSERT_EQ(1, view->Animations().Count());
    Tap(Sq("e7"));  // black to move, but the pawn is still sliding
    EXPECT_EQ(kNoSquare, Human(session->pBlackPlayer)->uSelected);
    // The press must not be recorded either, or a later release could complete a tap that began
    // during the slide.
    EXPECT_EQ(kNoSquare, Human(session->pBlackPlayer)->uPenDown);
    Run(1000);
    EXPECT_EQ(0, view->Animations().Count());
    // The queue is empty by now, so the suspended session is the only thing left that can hold the
    // tap back.
    session->Suspend();
    Tap(Sq("e7"));
    EXPECT_EQ(kNoSquare, Human(session->pBlackPlayer)->uSelected);
    session->Resume();
    delete session->pBlackPlayer;
    // The slot is cleared after the delete so that the view meets a null player, not a dangling
    // one. Both the pen event and the tick have to cope with that.
    session->pBlackPlayer = nullptr;
    view->OnPenDown(ScreenPoint(Sq("e7")));
    view->OnTick(20);  // no turn handed out either
    // Fills the empty slot again. The tap that follows is the same one that was ignored before,
    // which shows that the conditions, not the square, held it back.
    session->CreatePlayers();
    Tap(Sq("e7"));
    EXPECT_EQ(Sq("e7"), Human(session->pBlackPlayer)->uSelected);
}

TEST_F(BoardViewTest, DragCarriesThePieceAboveThePenAndDropsIt) {
    const Point e2 = ScreenPoint(Sq("e2"));
    view->OnPenDown(e2);
    // Five pixels of travel are enough to turn the press into a drag, even though the pen is still
    // near the centre of e2.
    view->OnPenMove(e2 + Point{0, -5});  // picks up
    EXPECT_EQ(static_cast<int32_t>(Sq("e2")), view->SelectedSquare());
    // Over its own piece: the hover piece is the one under the pen.
    EXPECT_EQ(view->PieceWidget(static_cast<int32_t>(Sq("e2"))), view->HoveredPiece());
    EXPECT_TRUE(view->OverlayWidget(static_cast<int32_t>(Sq("e2")))->IsVisible());
    const Point over = ScreenPoint(Sq("e3"));
    view->OnPenMove(over);
    ImageWidget* piece = view->PieceWidget(static_cast<int32_t>(Sq("e2")));
    // Pen events come in screen coordinates, widget rectangles are relative to the view, so the
    // view's position is taken off first.
    const Point local = over - view->GetAbsolutePosition();
    // The piece is centred a third of its height above the pen: one 24 pixels high would sit 8
    // pixels higher than the pen point.
    const int32_t lift = piece->GetSize().iY / 3;
    EXPECT_EQ((Point{local.iX, local.iY - lift}), RectCenter(piece->GetOwnRect()));
    // An empty square counts as black: no hover for white there.
    EXPECT_EQ(nullptr, view->HoveredPiece());
    // Drawn last: the dragged piece is the view's last child.
    EXPECT_EQ(piece, view->GetChild(view->GetChildCount() - 1));
    // The last pen move was over e3, so this also shows that the release point decides the target
    // square.
    view->OnPenUp(ScreenPoint(Sq("e4")));
    EXPECT_EQ(0x11, session->Board().GetPiece(Sq("e4")));
    ASSERT_EQ(1, view->Animations().Count());
    // The slide starts where the pen left the piece.
    EXPECT_EQ(piece->GetPosition(), view->Animations()[0].ptStart);
}

TEST_F(BoardViewTest, DropOffTheBoardSlidesThePieceBack) {
    const Point e2 = ScreenPoint(Sq("e2"));
    view->OnPenDown(e2);
    view->OnPenMove(e2 + Point{0, -5});
    view->OnPenMove(ScreenPoint(Sq("e5")));
    ImageWidget* piece = view->PieceWidget(static_cast<int32_t>(Sq("e2")));
    // Noted before the release, since the slide back must begin exactly here and not at the pen or
    // at e2.
    const Point dropped = piece->GetPosition();
    view->OnPenUp(Point{1, 120});  // left of the board
    EXPECT_EQ(0x11, session->Board().GetPiece(Sq("e2")));
    EXPECT_EQ(-1, view->SelectedSquare());
    ASSERT_EQ(1, view->Animations().Count());
    // A reference into the queue, good only while the entry exists. It is read in full before Run
    // empties the queue.
    const BoardAnimation& back = view->Animations()[0];
    // A slide back is an entry with equal squares. The two points differ all the same, so it still
    // has a way to travel.
    EXPECT_EQ(back.iFrom, back.iTo);
    EXPECT_EQ(static_cast<int32_t>(Sq("e2")), back.iFrom);
    EXPECT_EQ(dropped, back.ptStart);
    EXPECT_EQ(view->PiecePosition(static_cast<int32_t>(Sq("e2"))), back.ptEnd);
    Run(600);
    EXPECT_EQ(0, view->Animations().Count());
    EXPECT_EQ(view->PiecePosition(static_cast<int32_t>(Sq("e2"))), piece->GetPosition());
    EXPECT_TRUE(piece->IsVisible());
}

TEST_F(BoardViewTest, MoveAnimatesOverVirtualTimeAndEndsWithThePositionDrawn) {
    const int32_t e2 = static_cast<int32_t>(Sq("e2")), e4 = static_cast<int32_t>(Sq("e4"));
    const Point from = view->PiecePosition(e2), to = view->PiecePosition(e4);
    // A resynchronisation (the new game) holds the next start back by one
    // animation time.
    const uint32_t t0 = std::max(GetTimeMs(), view->NextStartTime());
    EXPECT_EQ(GetTimeMs() + 200, view->NextStartTime());
    ASSERT_EQ(1, session->PlayMove(Move("e2", "e4")));
    ASSERT_EQ(1, view->Animations().Count());
    // Copied, not referenced, because its times are still needed after the queue has emptied.
    const BoardAnimation r = view->Animations()[0];
    const int32_t d = IntSqrt((to.iX - from.iX) * (to.iX - from.iX) + (to.iY - from.iY) * (to.iY - from.iY));
    EXPECT_EQ(t0, r.uStartTime);
    // The speed is 200 ms for 30 pixels, in whole numbers: 45 pixels take 45 * 200 / 30 = 300 ms,
    // and 60 pixels would reach the cap.
    EXPECT_EQ(t0 + static_cast<uint32_t>(d * 200 / 30), r.uEndTime);  // under the 400 ms cap
    // The next slide may start one millisecond after this one ends, so two entries never share a
    // moment.
    EXPECT_EQ(r.uEndTime + 1, view->NextStartTime());
    // The image is looked up on e4, not e2, because the board has already made the move.
    EXPECT_EQ(view->PieceImageOnSquare(e4), r.pMovingImage);
    EXPECT_EQ(nullptr, r.pLeftImage);

    // Before its start nothing moves.
    view->OnTick(20);
    // The widget of the square left behind does the travelling; the one on e4 stays hidden until
    // the pawn arrives.
    EXPECT_EQ(from, view->PieceWidget(e2)->GetPosition());
    EXPECT_TRUE(log.records.empty());
    // Halfway: the pawn is on its way, the start announced once.
    const uint32_t half = (r.uEndTime - r.uStartTime) / 2;
    // Moves the clock without ticking, first over the rest of the wait and then half the slide.
    // The single tick that follows has to handle the start and the halfway position together.
    HeadlessAdvanceTime(r.uStartTime - GetTimeMs() + half);
    view->OnTick(static_cast<int32_t>(half));
    ASSERT_EQ(1u, log.records.size());
    EXPECT_EQ(kAnimationRunning, log.records[0].uFlags & kAnimationRunning);
    // Progress is a whole percentage, and halving may round down: a span of 347 gives half = 173
    // and 17300 / 347 = 49, not 50. So it is computed here instead of assumed.
    const int32_t p = static_cast<int32_t>(half * 100 / (r.uEndTime - r.uStartTime));
    // Multiplies before dividing, as whole numbers would otherwise drop the fraction and leave the
    // pawn at its start.
    const Point expected{from.iX + (to.iX - from.iX) * p / 100, from.iY + (to.iY - from.iY) * p / 100};
    EXPECT_EQ(expected, view->PieceWidget(e2)->GetPosition());
    EXPECT_FALSE(view->PieceWidget(e4)->IsVisible());
    // No turn is handed out while the queue runs: nothing for the session to do either way.
    Run(r.uEndTime - GetTimeMs() + 20);
    ASSERT_EQ(2u, log.records.size());
    // The end is announced by a second record without the running flag, so a slide gives exactly
    // two records however many ticks it takes.
    EXPECT_EQ(0, log.records[1].uFlags & kAnimationRunning);
    EXPECT_EQ(0, view->Animations().Count());
    EXPECT_FALSE(view->PieceWidget(e2)->IsVisible());
    EXPECT_TRUE(view->PieceWidget(e4)->IsVisible());
    EXPECT_EQ(to, view->PieceWidget(e4)->GetPosition());
    EXPECT_EQ(view->PieceImageOnSquare(e4), view->PieceWidget(e4)->GetImage());
    // The last move's squares light up green.
    EXPECT_TRUE(view->OverlayWidget(e4)->IsVisible());
    EXPECT_TRUE(view->OverlayWidget(e2)->IsVisible());
}

TEST_F(BoardViewTest, CapturedPieceFadesFromAThirdOfTheWayAndIsReplaced) {
    NewGame("rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2");
    const int32_t d5 = static_cast<int32_t>(Sq("d5")), e4 = static_cast<int32_t>(Sq("e4"));
    ASSERT_EQ(1, session->PlayMove(Move("e4", "d5")));
    ASSERT_EQ(1, view->Animations().Count());
    const BoardAnimation r = view->Animations()[0];
    EXPECT_EQ(kMoveFlagCapture, r.uFlags & kMoveFlagCapture);
    const uint32_t span = r.uEndTime - r.uStartTime;
    // This widget belongs to the square d5, not to the black pawn: the same one shows the white
    // pawn after the capture. That is why its alpha must be back at 255 in the end.
    ImageWidget* victim = view->PieceWidget(d5);
    bool faded = false, sawThird = false;
    // Millisecond steps, so that p = 36 (where (100 - p) * 4 is 256) comes.
    while (GetTimeMs() + 1 < r.uEndTime) {
        HeadlessAdvanceTime(1);
        view->OnTick(1);
        if (GetTimeMs() < r.uStartTime) {
            EXPECT_EQ(255, victim->GetAlpha());
            continue;
        }
        // The unsigned subtraction is sound only because times before the start were skipped
        // above.
        const uint32_t p = (GetTimeMs() - r.uStartTime) * 100 / span;
        // At 36 the formula gives 64 * 4 = 256, which would wrap to 0 in eight bits and hide the
        // piece for a moment. From 37 on it fits: 63 * 4 = 252, falling to 4 at 99.
        if (p <= 36) {
            // Never blinks out: 256 stays opaque.
            EXPECT_EQ(255, victim->GetAlpha()) << p;
            sawThird = sawThird || p == 36;
        } else {
            EXPECT_EQ(static_cast<uint8_t>((100 - p) * 4), victim->GetAlpha()) << p;
            faded = true;
        }
    }
    // These two flags keep the loop honest: without them it would pass even if no tick had fallen
    // in the fade or on the critical percentage.
    EXPECT_TRUE(faded);
    EXPECT_TRUE(sawThird);
    Run(100);
    EXPECT_EQ(255, victim->GetAlpha());
    EXPECT_EQ(view->PieceImageOnSquare(d5), victim->GetImage());
    // Translates the image back into a piece code, so the widget is known to show a white pawn and
    // not just any image.
    EXPECT_EQ(0x11, bank->GetSet(0)->PieceCodeOfImage(victim->GetImage()));
    EXPECT_FALSE(view->PieceWidget(e4)->IsVisible());
}

TEST_F(BoardViewTest, CastlingQueuesKingThenRookAndTakingItBackRookThenKing) {
    NewGame("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
    ASSERT_EQ(1, session->PlayMove(Move("e1", "g1")));
    ASSERT_EQ(2, view->Animations().Count());
    EXPECT_EQ(static_cast<int32_t>(Sq("e1")), view->Animations()[0].iFrom);
    EXPECT_EQ(static_cast<int32_t>(Sq("g1")), view->Animations()[0].iTo);
    EXPECT_EQ(kMoveFlagCastling, view->Animations()[0].uFlags & kMoveFlagCastling);
    EXPECT_EQ(static_cast<int32_t>(Sq("h1")), view->Animations()[1].iFrom);
    EXPECT_EQ(static_cast<int32_t>(Sq("f1")), view->Animations()[1].iTo);
    // Only the king's entry carries the castling flag; the rook's is a plain slide that waits for
    // the king's to end.
    EXPECT_EQ(0, view->Animations()[1].uFlags);
    EXPECT_EQ(view->Animations()[0].uEndTime + 1, view->Animations()[1].uStartTime);
    // The board is as the move left it, the rook's image the one arriving.
    EXPECT_EQ(0x16, session->Board().GetPiece(Sq("g1")));
    EXPECT_EQ(view->PieceImageOnSquare(static_cast<int32_t>(Sq("f1"))), view->Animations()[1].pMovingImage);
    Run(1000);
    EXPECT_TRUE(view->PieceWidget(static_cast<int32_t>(Sq("f1")))->IsVisible());
    EXPECT_FALSE(view->PieceWidget(static_cast<int32_t>(Sq("h1")))->IsVisible());

    // Taking back mirrors the order, so the rook leaves f1 first and the king follows. Both pieces
    // are back on the board before either slide has run.
    view->StepBack();
    ASSERT_EQ(2, view->Animations().Count());
    EXPECT_EQ(static_cast<int32_t>(Sq("f1")), view->Animations()[0].iFrom);
    EXPECT_EQ(static_cast<int32_t>(Sq("h1")), view->Animations()[0].iTo);
    EXPECT_EQ(static_cast<int32_t>(Sq("g1")), view->Animations()[1].iFrom);
    EXPECT_EQ(static_cast<int32_t>(Sq("e1")), view->Animations()[1].iTo);
    EXPECT_EQ(0x14, session->Board().GetPiece(Sq("h1")));
    Run(1000);
    EXPECT_TRUE(view->PieceWidget(static_cast<int32_t>(Sq("e1")))->IsVisible());
    EXPECT_TRUE(view->PieceWidget(static_cast<int32_t>(Sq("h1")))->IsVisible());
    EXPECT_FALSE(view->PieceWidget(static_cast<int32_t>(Sq("g1")))->IsVisible());
    view->StepForward();
    // The queue was empty after the Run above, so these two are the replayed king and rook slides
    // alone.
    EXPECT_EQ(2, view->Animations().Count());
    EXPECT_EQ(0x16, session->Board().GetPiece(Sq("g1")));
}

TEST_F(BoardViewTest, AMoveQueuedBehindThreeStartsWhenTheLastEnds) {
    ASSERT_EQ(1, session->PlayMove(Move("e2", "e4")));
    ASSERT_EQ(1, session->PlayMove(Move("e7", "e5")));
    ASSERT_EQ(1, session->PlayMove(Move("g1", "f3")));
    ASSERT_EQ(3, view->Animations().Count());
    // Count equals capacity, so the fourth move forces the queue to grow. The checks below show
    // that the earlier entries keep their times through it.
    EXPECT_EQ(3, view->Animations().Capacity());
    // Taken by value, since a reference to the entry might not survive that growth.
    const uint32_t lastEnd = view->Animations()[2].uEndTime;
    ASSERT_EQ(1, session->PlayMove(Move("b8", "c6")));
    ASSERT_EQ(4, view->Animations().Count());
    EXPECT_EQ(lastEnd + 1, view->Animations()[3].uStartTime);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(view->Animations()[i - 1].uEndTime + 1, view->Animations()[i].uStartTime);
    Run(3000);
    EXPECT_EQ(0, view->Animations().Count());
    for (const char* s : {"e4", "e5", "f3", "c6"}) EXPECT_TRUE(view->PieceWidget(static_cast<int32_t>(Sq(s)))->IsVisible()) << s;
    for (const char* s : {"e2", "e7", "g1", "b8"}) EXPECT_FALSE(view->PieceWidget(static_cast<int32_t>(Sq(s)))->IsVisible()) << s;
}

TEST_F(BoardViewTest, AQueueFarAheadOfTheClockIsReplaced) {
    // Changed before the first move, because the slides below must be long enough to push the
    // queue far ahead of the clock.
    settings.iAnimationTime = 2000;  // every move runs up to 4 s
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) {
        // Cuts "g1f3" into the terminated strings "g1" and "f3".
        char from[3] = {m[0], m[1], 0}, to[3] = {m[2], m[3], 0};
        ASSERT_EQ(1, session->PlayMove(Move(from, to)));
    }
    // The fourth found the queue over five seconds ahead: the queue was
    // rebuilt from what is shown (nothing moved yet) before it was added.
    EXPECT_LT(view->Animations().Count(), 4);
    Run(20000, 100);
    EXPECT_EQ(0, view->Animations().Count());
    // Both knights went out and came home, so the start position must be shown again. A hidden
    // widget counts as null, which matches the missing image of an empty square.
    for (int32_t sq = 0; sq < 64; ++sq)
        EXPECT_EQ(view->PieceImageOnSquare(sq), view->PieceWidget(sq)->IsVisible() ? view->PieceWidget(sq)->GetImage() : nullptr);
}

TEST_F(BoardViewTest, PositionChangedAsAnimatedResyncSlidesAMovedPiece) {
    // A move made behind the view's back, shown with animation: the knight
    // slides from g1 to f3 instead of vanishing and popping in.
    uint32_t m = Move("g1", "f3");
    // Goes straight to the board and past the session, so the view has not heard of the move until
    // it is resynchronised by hand.
    session->Board().MakeMove(m);
    view->Resynchronise(true);
    ASSERT_EQ(1, view->Animations().Count());
    EXPECT_EQ(static_cast<int32_t>(Sq("g1")), view->Animations()[0].iFrom);
    EXPECT_EQ(static_cast<int32_t>(Sq("f3")), view->Animations()[0].iTo);
    Run(1000);
    EXPECT_TRUE(view->PieceWidget(static_cast<int32_t>(Sq("f3")))->IsVisible());
    EXPECT_FALSE(view->PieceWidget(static_cast<int32_t>(Sq("g1")))->IsVisible());
    // Without animation the view follows at once.
    session->Board().Undo();
    session->Broadcast(&GameListener::OnPositionChanged);
    EXPECT_EQ(0, view->Animations().Count());
    EXPECT_TRUE(view->PieceWidget(static_cast<int32_t>(Sq("g1")))->IsVisible());
}

TEST_F(BoardViewTest, SelectionAndTargetsShowAndSwitchesTurnThemOff) {
    const int32_t e2 = static_cast<int32_t>(Sq("e2"));
    // Selects without a pen, so no hover highlight can mix with the overlays being counted.
    session->NotifyPiecePickedUp(Sq("e2"));
    view->OnTick(20);
    EXPECT_TRUE(view->OverlayWidget(e2)->IsVisible());  // the selection, red
    EXPECT_EQ(kHighlightAlpha, view->OverlayWidget(e2)->GetAlpha());
    for (const char* t : {"e3", "e4"}) {
        EXPECT_TRUE(view->OverlayWidget(static_cast<int32_t>(Sq(t)))->IsVisible()) << t;
        EXPECT_EQ(kLegalTargetAlpha, view->OverlayWidget(static_cast<int32_t>(Sq(t)))->GetAlpha()) << t;
    }
    int visible = 0;
    for (int32_t sq = 0; sq < 64; ++sq) visible += view->OverlayWidget(sq)->IsVisible();
    // The selected e2 plus its targets e3 and e4. No move has been made and no king is in check,
    // so nothing else may light up.
    EXPECT_EQ(3, visible);

    // The hover highlight does not depend on these four switches, so it still appears below. With
    // all of them off, the next tick has nothing to put in its place.
    settings.bShowLastMove = settings.bShowLegalTargets = settings.bShowSelection = settings.bShowCheck = 0;
    // A drag hover is shown by the pen move and taken away by the next tick.
    const Point e2Point = ScreenPoint(Sq("e2"));
    view->OnPenDown(e2Point);
    view->OnPenMove(e2Point);
    EXPECT_TRUE(view->OverlayWidget(e2)->IsVisible());
    view->OnTick(20);
    for (int32_t sq = 0; sq < 64; ++sq) EXPECT_FALSE(view->OverlayWidget(sq)->IsVisible()) << sq;
}

TEST_F(BoardViewTest, LegalTargetStaysYellowOnTheLastMovesSquare) {
    // With a pawn already on e4, black's d7-d5 makes d5 both the last move's target and a square
    // white can capture on, so two highlights compete for one overlay.
    NewGame("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    ASSERT_EQ(1, session->PlayMove(Move("d7", "d5")));
    Run(1000);
    const int32_t d5 = static_cast<int32_t>(Sq("d5")), d7 = static_cast<int32_t>(Sq("d7"));
    // The overlay is visible in either case, so its alpha is what tells the last-move highlight
    // from the legal-target one.
    EXPECT_EQ(kHighlightAlpha, view->OverlayWidget(d5)->GetAlpha());
    session->NotifyPiecePickedUp(Sq("e4"));
    view->OnTick(20);
    EXPECT_TRUE(view->OverlayWidget(d5)->IsVisible());
    EXPECT_EQ(kLegalTargetAlpha, view->OverlayWidget(d5)->GetAlpha());  // yellow, not green
    EXPECT_TRUE(view->OverlayWidget(d7)->IsVisible());
    EXPECT_EQ(kHighlightAlpha, view->OverlayWidget(d7)->GetAlpha());
    session->Broadcast(&GameListener::OnSelectionEnded);
    view->OnTick(20);
    // When the selection ends, the last move's highlight returns on d5; it was covered, not lost.
    EXPECT_EQ(kHighlightAlpha, view->OverlayWidget(d5)->GetAlpha());
    EXPECT_FALSE(view->OverlayWidget(static_cast<int32_t>(Sq("e4")))->IsVisible());
}

TEST_F(BoardViewTest, CheckMarksTheKingOfThePlayerToMove) {
    // The rook on h1 attacks along the empty first rank, so white is in check without a move being
    // played and no last-move highlight can light e1.
    NewGame("4k3/8/8/8/8/8/8/4K2r w - - 0 1");
    view->OnTick(20);
    const int32_t e1 = static_cast<int32_t>(Sq("e1"));
    EXPECT_TRUE(view->OverlayWidget(e1)->IsVisible());
    settings.bShowCheck = 0;
    view->OnTick(20);
    EXPECT_FALSE(view->OverlayWidget(e1)->IsVisible());
}

TEST_F(BoardViewTest, GoingToACheckMarksTheKingAtOnce) {
    // The move f7-f6 opens the diagonal h5-g6-f7-e8, so the queen on h5 gives check with the third
    // half-move.
    for (const char* m : {"e2e4", "f7f6", "d1h5"}) {
        char from[3] = {m[0], m[1], 0}, to[3] = {m[2], m[3], 0};
        ASSERT_EQ(1, session->PlayMove(Move(from, to)));
    }
    Run(2000);
    session->Board().Undo();
    session->Broadcast(&GameListener::OnPositionChanged);
    // The mark is shown to be gone first; otherwise the check after GoToMove could pass on a
    // leftover overlay.
    view->OnTick(20);
    const int32_t e8 = static_cast<int32_t>(Sq("e8"));
    EXPECT_FALSE(view->OverlayWidget(e8)->IsVisible());
    // Moves are counted by half-moves, so 3 is the position after the queen's move. The undone
    // move is still there to step forward to.
    view->GoToMove(3);  // before any tick
    EXPECT_TRUE(view->OverlayWidget(e8)->IsVisible());
}

TEST_F(BoardViewTest, NewGameClearsSelectionLastMoveAndOverlays) {
    ASSERT_EQ(1, session->PlayMove(Move("e2", "e4")));
    Run(1000);
    EXPECT_TRUE(view->OverlayWidget(static_cast<int32_t>(Sq("e4")))->IsVisible());
    // Only the event is sent, and no tick follows, so the view must clear its marks within the
    // handler itself.
    session->Broadcast(&GameListener::OnNewGame);
    EXPECT_EQ(-1, view->LastMoveTo());
    EXPECT_EQ(-1, view->SelectedSquare());
    for (int32_t sq = 0; sq < 64; ++sq) EXPECT_FALSE(view->OverlayWidget(sq)->IsVisible());
}

TEST_F(BoardViewTest, GoToMoveStepsAndStillBroadcastsAtTheSameMove) {
    for (const char* m : {"e2e4", "e7e5", "g1f3"}) {
        char from[3] = {m[0], m[1], 0}, to[3] = {m[2], m[3], 0};
        ASSERT_EQ(1, session->PlayMove(Move(from, to)));
    }
    Run(2000);
    const int32_t at = session->Board().MoveNumber();
    const int before = log.positionChanges;
    // Going to the current move steps nowhere but still broadcasts once, so listeners can rely on
    // hearing from each call.
    view->GoToMove(at);
    EXPECT_EQ(before + 1, log.positionChanges);
    EXPECT_EQ(at, session->Board().MoveNumber());
    view->GoToMove(at - 2);
    EXPECT_EQ(at - 2, session->Board().MoveNumber());
    // Going back two half-moves adds one broadcast, not two: it is sent for the call, not for each
    // step.
    EXPECT_EQ(before + 2, log.positionChanges);
    // The broadcast resynchronised without animation.
    EXPECT_EQ(0, view->Animations().Count());
    EXPECT_TRUE(view->PieceWidget(static_cast<int32_t>(Sq("g1")))->IsVisible());
    EXPECT_FALSE(view->PieceWidget(static_cast<int32_t>(Sq("e5")))->IsVisible());
    view->ToEnd();  // stops one move before the end
    EXPECT_EQ(at - 1, session->Board().MoveNumber());
    view->ToStart();
    EXPECT_EQ(0x11, session->Board().GetPiece(Sq("e2")));
}

// ---- Rendering

// The overlay tint, blended at full strength.
bool Green(uint16_t p) { return (p >> 11) < 2 && ((p >> 5) & 0x3F) > 58 && (p & 0x1F) < 2; }

TEST_F(BoardViewTest, RenderedPositionShowsPiecesSquaresAndHighlights) {
    // Rendering starts from these globals. They are raw pointers to a view the fixture owns, so
    // they are cleared again at the end of the test.
    g_pRootWidget = g_pPenTarget = view.get();
    Canvas canvas(320, 240), screen(320, 240);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Point origin = view->GetAbsolutePosition();
    auto centre = [&](const char* s) { return RectCenter(view->SquareRect(static_cast<int32_t>(Sq(s)))) + origin; };
    // One pixel inside the square's edge, where the piece does not cover the square's own colour
    // or its tint.
    auto corner = [&](const char* s) {
        const Rect& r = view->SquareRect(static_cast<int32_t>(Sq(s)));
        return Point{r.iX + 1, r.iY + 1} + origin;
    };
    auto at = [&](Point p) { return PixelAt(screen, p.iX, p.iY); };
    const PieceSet* ps = bank->GetSet(0);
    ImageStrip* pieces = g_pImageStrips->Get(0);
    // Finds the strip frame whose image pointer is the one the piece set uses for a code, or -1 if
    // there is none. FrameColour turns that index into the expected pixel, so one pixel is enough
    // to identify a piece.
    auto frameOf = [&](int32_t code) {
        for (int32_t f = 0; f < pieces->GetFrameCount(); ++f)
            if (pieces->GetFrame(f) == ps->PieceImage(code, 0, false)) return f;
        return -1;
    };
    EXPECT_EQ(FrameColour(frameOf(0x11)), at(centre("e2")));
    EXPECT_EQ(FrameColour(frameOf(0x26)), at(centre("e8")));
    EXPECT_EQ(FrameColour(frameOf(0x24)), at(centre("a8")));
    // The screen holds 16-bit pixels, so the expected colours are converted before the comparison.
    EXPECT_EQ(kLightSquare.ToRgb565(), at(centre("e4")));
    EXPECT_EQ(kDarkSquare.ToRgb565(), at(centre("d4")));
    EXPECT_EQ(kDarkSquare.ToRgb565(), at(corner("a1")));  // beside the rook
    EXPECT_EQ(kDecorColour.ToRgb565(), at(Point{origin.iX + 2, origin.iY + 222}));

    // The move: the overlays of both squares are invalidated, and the next
    // frame (no full redraw) shows them green with the pawn on e4.
    ASSERT_EQ(1, session->PlayMove(Move("e2", "e4")));
    Run(1000);
    // Running the clock does not draw, so the overlays stay dirty until RenderFrame paints them
    // and clears the mark.
    EXPECT_TRUE(view->OverlayWidget(static_cast<int32_t>(Sq("e2")))->IsDirty());
    EXPECT_TRUE(view->OverlayWidget(static_cast<int32_t>(Sq("e4")))->IsDirty());
    RenderFrame(canvas, screen);
    EXPECT_FALSE(view->OverlayWidget(static_cast<int32_t>(Sq("e4")))->IsDirty());
    EXPECT_TRUE(Green(at(centre("e2"))));
    // The pawn covers the centre of e4, so the tint is read in the corner there, while the empty
    // e2 can be read in the middle.
    EXPECT_TRUE(Green(at(corner("e4"))));
    EXPECT_EQ(FrameColour(frameOf(0x11)), at(centre("e4")));
    // The pawn slid across e3, which must show its plain square colour again and no trace of the
    // pawn.
    EXPECT_EQ(kDarkSquare.ToRgb565(), at(centre("e3")));
    const std::string path = std::string(BW_BINARY_DIR) + "/board_view_position.png";
    EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;

    // A frame with the same highlights repaints nothing of the board.
    view->OnTick(20);
    for (int32_t i = 0; i < view->GetChildCount(); ++i) EXPECT_FALSE(view->GetChild(i)->IsDirty()) << i;
    g_pRootWidget = g_pPenTarget = nullptr;
}

}  // namespace
}  // namespace boardtest
