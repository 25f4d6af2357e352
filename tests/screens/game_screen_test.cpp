// The game screen over the built pack with a session of two humans: its
// children and the mode's panels and buttons, a tap-tap move through the
// board view, flip, take back, the boxes of resign, draw and exit, the
// game-over dialog taking the pen, the move sounds, and its drawing.

#include <string>

#include "board_view_fixture.h"
#include "side_panel_fixture.h"
#include "game/computer_player.h"
#include "game/save_block.h"
#include "screens/board_view.h"
#include "screens/game_screen.h"
#include "screens/game_state_machine.h"
#include "screens/piece_set.h"
#include "support/png_writer.h"
#include "support/widget_tree.h"

namespace {

using boardtest::Sq;
using sidepanels::T;
using sidepanels::U;

// What the game-over state was entered with (-1: not entered).
int32_t g_enteredResult = -1;

// Takes the place of the real game-over state and shows no dialog. It keeps the result code it was
// entered with in g_enteredResult, so a test can tell which way a game ended.
class RecordingGameOver : public GameStateDefault {
public:
    RecordingGameOver() : GameStateDefault(kGameStateGameOver) {}
    int32_t Enter(GameState*, void* parameter) override {
        // An entry without a parameter gives -2, which keeps it apart from -1, no entry at all.
        // The code is copied out during Enter, so the caller's int32_t need not outlive the call.
        g_enteredResult = parameter != nullptr ? *static_cast<int32_t*>(parameter) : -2;
        return 1;
    }
};

// Save-file writes, and whether the saved game was in the block each time.
int32_t g_fileWrites = 0;
bool g_slotWritten = false;
// Installed as the save-file writer by the exit test. The block arrives in file order, so it is
// turned to host order before the profile manager is asked about slot 1, and turned back before
// returning, so the caller finds it as it handed it over.
bool CountWrite() {
    ++g_fileWrites;
    SaveBlockToHostOrder();
    g_slotWritten = g_pProfileManager != nullptr && g_pProfileManager->IsSavedGameUsed(1);
    SaveBlockToFileOrder();
    return true;
}

// Factory for the state machine. It returns null for every number but the game-over state; the
// machine still takes on such a number, and the exit test relies on this when it compares
// GetCurrent() with kGameStateMenus.
GameState* MakeState(int32_t number) {
    return number == kGameStateGameOver ? new RecordingGameOver() : nullptr;
}

// Puts a real GameScreen on top of the session, settings, box and profile manager that come from
// SidePanelFixture. The screen is both root widget and pen target, so taps at screen coordinates
// travel through it to its children, as they would in the game.
class GameScreenTest : public sidepanels::SidePanelFixture {
protected:
    // The order matters: the base comes first because it provides settings_ and session_, then the
    // settings are filled, then the machine and the screen are built, and last a game starts and
    // the screen is shown.
    void SetUp() override {
        SidePanelFixture::SetUp();
        // Box texts the pack does not word yet get their number, so that
        // each box can be told apart.
        for (int32_t i : {19, 20, 21, 22, 57, 58, 59, 85, 86, 94, 95}) {
            // Texts that already have words are kept. The others get their own number, so text 19
            // reads "#19", and a test comparing two empty titles cannot pass by accident.
            if (!U(T(i)).empty()) continue;
            const std::string mark = "#" + std::to_string(i);
            (*g_pTexts)[i] = String(std::u16string(mark.begin(), mark.end()).c_str());
        }
        HeadlessAdvanceTime(1000);
        g_enteredResult = -1;
        bank_.reset(new PieceSetBank());
        // The settings hold a bare pointer into the bank, so the bank has to stay alive for as
        // long as anything draws with this set.
        settings_.pPieceSet = bank_->GetSet(0);
        // The waits in the tests build on this value: the 600 ms that PlayTapTap runs are three
        // times as long, so a move has finished sliding when the checks begin.
        settings_.iAnimationTime = 200;
        settings_.iGameMode = 1;
        settings_.bShowLastMove = settings_.bShowLegalTargets = settings_.bShowSelection = settings_.bShowCheck = 1;
        machine_.reset(new GameStateMachine(&MakeState));
        // The global merely borrows the machine; machine_ owns it, and TearDown clears the global
        // before the machine goes.
        g_pGameStateMachine = machine_.get();
        screen_.reset(new GameScreen(nullptr));
        // Both globals are bare pointers to screen_. A test that builds a new screen has to set
        // them again.
        g_pRootWidget = g_pPenTarget = screen_.get();
        NewGame();
        Show();
    }
    // Takes things down in the reverse order of SetUp: the screen goes while the machine, the
    // piece sets and the session it works with still exist, and the base goes last.
    void TearDown() override {
        screen_.reset();
        g_pGameStateMachine = nullptr;
        machine_.reset();
        bank_.reset();
        // The strips' frames lock their sheets, and the lock outlives the
        // bank: let the sheets go, as the suites after this one expect.
        for (int32_t i : kBoardThemeOverlayImages) (*g_pImages)[i].SetLocked(false);
        // A piece set without one of these images has a negative index there, which must not be
        // used to index the image table.
        for (const PieceSetAssets& a : kPieceSetAssets)
            for (int32_t i : {a.iPieceImage, a.iDecorImageA, a.iDecorImageB})
                if (i >= 0) (*g_pImages)[i].SetLocked(false);
        SidePanelFixture::TearDown();
    }

    // Starts a game from the first position. CreatePlayers makes the players from iWhiteType and
    // iBlackType, so a test that wants a computer player sets the types before calling this, and
    // fetches pWhitePlayer or pBlackPlayer only afterwards.
    void NewGame() {
        session_->boardModel.ResetToStartPosition();
        // The 1 opens the bulk change and the 0 below closes it. The two calls go in pairs, with
        // the players replaced in between and the game started after the pair.
        session_->NotifyBulkChange(1);
        session_->CreatePlayers();
        session_->NotifyBulkChange(0);
        session_->Start();
    }
    // As the playing state does: hidden by the menus, shown again.
    void Show() {
        // Hiding first makes the second call a real change even when the screen is already up.
        // Tests call Show after setting iGameMode, as the panels, tabs and buttons of a mode are
        // chosen when the screen is shown.
        screen_->SetVisible(false);
        screen_->SetVisible(true);
    }
    BoardView& View() { return *screen_->GetBoardView(); }
    // SquareRect is relative to the board view while the pen works in screen coordinates, hence
    // the view's absolute position is added. The point follows the flip and the board style, so it
    // should be asked for anew after either changes.
    Point SquarePoint(const char* name) {
        return sidepanels::Centre(View().SquareRect(static_cast<int32_t>(Sq(name)))) + View().GetAbsolutePosition();
    }
    void TapSquare(const char* name) { Tap(SquarePoint(name)); }
    // Moves the headless clock and the screen forward in equal steps, clock first, so that code
    // reading either one sees the same time pass. The count of steps is rounded up: 600 ms at 20
    // ms a frame is 30 ticks, while 50 ms would be 3 ticks and so 60 ms.
    void Frames(int32_t ms, int32_t frame = 20) {
        for (int32_t t = 0; t < ms; t += frame) {
            HeadlessAdvanceTime(static_cast<uint32_t>(frame));
            screen_->OnTick(frame);
        }
    }
    // Selects the piece with one tap, sends it off with the next, and then runs enough frames for
    // the slide to end. It doesn't check that the move was taken; the caller does.
    void PlayTapTap(const char* from, const char* to) {
        TapSquare(from);
        TapSquare(to);
        Frames(600);
    }
    // Encodes the move against the position on the board at this moment, so each move is made just
    // before it is played: e7-e5 is asked for after e2-e4 has been made. Where CreateMove writes
    // nothing the result stays 0.
    uint32_t Move(const char* from, const char* to) {
        uint32_t m = 0;
        session_->Board().CreateMove(Sq(from), Sq(to), 0, &m);
        return m;
    }
    std::u16string BoxTitle() { return U(box_->GetTitle()->GetText()); }

    // Members are destroyed from the last to the first, so even without TearDown the screen would
    // go before the machine, and the machine before the bank that its settings point into.
    std::unique_ptr<PieceSetBank> bank_;
    std::unique_ptr<GameStateMachine> machine_;
    std::unique_ptr<GameScreen> screen_;
};

TEST_F(GameScreenTest, BuildsItsChildrenInDrawingOrderWithTheBoardShown) {
    // An assert, because the lookups below reach up to index 15. Later children lie over earlier
    // ones: the board is near the bottom at 1, and the game-over dialog is last, on top of
    // everything.
    ASSERT_EQ(screen_->GetChildCount(), 16);
    EXPECT_EQ(screen_->GetChild(1), screen_->GetBoardView());
    EXPECT_EQ(screen_->GetChild(2), &screen_->GetBlackPanel());
    EXPECT_EQ(screen_->GetChild(3), &screen_->GetWhitePanel());
    EXPECT_EQ(screen_->GetChild(9), &screen_->GetPromotionDialog());
    EXPECT_EQ(screen_->GetChild(14), &screen_->GetToolbar());
    EXPECT_EQ(screen_->GetChild(15), &screen_->GetGameOverDialog());
    EXPECT_EQ(screen_->GetOwnRect().iWidth, 320);
    EXPECT_EQ(screen_->GetOwnRect().iHeight, 240);
    EXPECT_TRUE(View().IsVisible());
    EXPECT_TRUE(View().IsBuilt());
    EXPECT_FALSE(screen_->GetGameOverDialog().IsVisible());
    EXPECT_FALSE(screen_->GetPromotionDialog().IsVisible());
    EXPECT_FALSE(screen_->GetOptionsScreen().IsVisible());
    // The screen and its panels each listen to the session themselves. A move or a new game
    // therefore reaches them without the screen passing it on.
    EXPECT_TRUE(session_->HasListener(screen_.get()));
    EXPECT_TRUE(session_->HasListener(&screen_->GetPromotionDialog()));
    EXPECT_TRUE(session_->HasListener(&screen_->GetCoachPanel()));
    EXPECT_TRUE(session_->HasListener(&screen_->GetMoveListPanel()));
    // The players' names, white to move, the toolbar showing only its handle.
    EXPECT_EQ(U(screen_->GetWhitePanel().GetNameLabel()->GetText()), U(session_->pWhitePlayer->GetName()));
    EXPECT_EQ(U(screen_->GetBlackPanel().GetNameLabel()->GetText()), U(session_->pBlackPlayer->GetName()));
    EXPECT_TRUE(screen_->GetWhitePanel().IsTurn());
    EXPECT_FALSE(screen_->GetBlackPanel().IsTurn());
    // Arrangement 0 belongs to the side at the near edge and 1 to the other. White has 0 while the
    // board is not flipped, and the flip test expects the two to change over.
    EXPECT_EQ(screen_->GetWhitePanel().GetArrangement(), 0);
    EXPECT_EQ(screen_->GetBlackPanel().GetArrangement(), 1);
    EXPECT_FALSE(screen_->GetToolbar().IsOut());
}

// Walks one screen through six modes by changing the setting and showing it again, so each row
// also proves that nothing from the row before is left visible.
TEST_F(GameScreenTest, EachModeShowsItsPanelsAndToolbarButtons) {
    struct Case {
        int32_t mode;
        bool moveList, coach, replay;  // tab shown
        bool exit, takeBackShown, resign;
        bool flipEnabled;
    };
    // The rows that stand out: mode 3 has neither exit nor take back but can resign, mode 6 has no
    // tabs and cannot flip, and mode 7 has the replay tab alone and keeps exit and flip.
    const Case cases[] = {
        {0, true, true, false, true, true, true, true},    {1, true, false, false, true, true, true, true},
        {2, true, true, false, true, true, true, true},    {3, true, false, false, false, false, true, true},
        {6, false, false, false, true, false, false, false}, {7, false, false, true, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        settings_.iGameMode = c.mode;
        Show();
        GameToolbar& bar = screen_->GetToolbar();
        EXPECT_EQ(screen_->GetTab(kSidePanelMoveList).IsVisible(), c.moveList);
        EXPECT_EQ(screen_->GetTab(kSidePanelCoach).IsVisible(), c.coach);
        EXPECT_EQ(screen_->GetTab(kSidePanelReplay).IsVisible(), c.replay);
        EXPECT_FALSE(screen_->GetTab(kSidePanelThinking).IsVisible());
        // In every mode the panels start closed and are offered by their tabs alone, so the board
        // is free when the screen appears.
        EXPECT_FALSE(screen_->GetMoveListPanel().IsVisible());
        EXPECT_FALSE(screen_->GetCoachPanel().IsVisible());
        EXPECT_EQ(bar.exitButton.IsVisible(), c.exit);
        EXPECT_EQ(bar.takeBackButton.IsVisible(), c.takeBackShown);
        EXPECT_EQ(bar.resignButton.IsVisible(), c.resign);
        EXPECT_EQ(bar.flipButton.GetState() != kButtonDisabled, c.flipEnabled);
        EXPECT_TRUE(bar.optionsButton.IsVisible());
    }
    // The tabs run along the bottom edge, right of the toolbar's handle.
    settings_.iGameMode = 0;
    Show();
    const Rect moves = screen_->GetTab(kSidePanelMoveList).GetRect();
    const Rect coach = screen_->GetTab(kSidePanelCoach).GetRect();
    EXPECT_EQ(moves.iY + moves.iHeight, 240);
    // The first tab starts at 7 plus the handle's width plus 3, so a handle 20 wide would put it
    // at 30. The next tab follows the first with the same gap of 3.
    EXPECT_EQ(moves.iX, 7 + screen_->GetToolbar().GetHandle().GetRect().iWidth + 3);
    EXPECT_EQ(coach.iX, moves.iX + moves.iWidth + 3);
}

TEST_F(GameScreenTest, ATabOpensItsPanelAndTheCoachPanelClosesBackToItsTab) {
    settings_.iGameMode = 0;
    Show();
    Tap(screen_->GetTab(kSidePanelMoveList));
    // Checked with no frame run in between: the tap itself makes the panel visible and hides its
    // tab. The coach panel below gets 400 ms first, as its collapsed state is checked too.
    EXPECT_TRUE(screen_->GetMoveListPanel().IsVisible());
    EXPECT_FALSE(screen_->GetTab(kSidePanelMoveList).IsVisible());
    Tap(screen_->GetTab(kSidePanelCoach));
    Frames(400);
    EXPECT_TRUE(screen_->GetCoachPanel().IsVisible());
    EXPECT_FALSE(screen_->GetCoachPanel().IsCollapsed());
    // Showing the screen again collapses both to their tabs.
    Show();
    EXPECT_FALSE(screen_->GetMoveListPanel().IsVisible());
    EXPECT_TRUE(screen_->GetTab(kSidePanelMoveList).IsVisible());
    EXPECT_TRUE(screen_->GetCoachPanel().IsCollapsed());
}

TEST_F(GameScreenTest, ATapTapMoveOnTheBoardReachesTheSession) {
    // The comparison reads as "enabled", so this expects a disabled button: with no move made
    // there is nothing to take back. After the move the same expression has to be true.
    EXPECT_FALSE(screen_->GetToolbar().takeBackButton.GetState() != kButtonDisabled);
    PlayTapTap("e2", "e4");
    // A piece value holds its side in the high digit and its kind in the low bits: 0x11 is a white
    // pawn, 0x21 a black one, and 0 an empty square.
    EXPECT_EQ(session_->Board().GetPiece(Sq("e4")), 0x11);
    EXPECT_EQ(session_->Board().GetPiece(Sq("e2")), 0);
    EXPECT_TRUE(session_->Board().IsBlackToMove());
    EXPECT_EQ(screen_->GetMoveListPanel().GetMoveTexts().GetCount(), 1);
    EXPECT_TRUE(screen_->GetToolbar().takeBackButton.GetState() != kButtonDisabled);
    EXPECT_TRUE(screen_->GetBlackPanel().IsTurn());
    EXPECT_FALSE(screen_->GetWhitePanel().IsTurn());
    EXPECT_EQ(screen_->GetLastSound(), kSoundPieceStarts);
}

// Feeds animation flags straight to OnAnimation, so every sound can be checked without a position
// that leads to it.
TEST_F(GameScreenTest, EachAnimationOfThisBoardPlaysItsSoundAndTheReviewBoardsNone) {
    struct Case {
        uint8_t flags;
        int32_t sound;
    };
    // With the running bit set a move is starting: castling has its own sound, and check or
    // capture make no difference yet. Without that bit the move has ended, and the order is check,
    // then capture, then 0x10. No flags, or castling alone, leave the last sound at -1.
    const Case cases[] = {
        {kAnimationRunning, kSoundPieceStarts},
        {kAnimationRunning | kMoveFlagCastling, kSoundCastling},
        {kAnimationRunning | kMoveFlagCheck | kMoveFlagCapture, kSoundPieceStarts},
        {kMoveFlagCheck | kMoveFlagCapture, kSoundCheck},
        {kMoveFlagCapture | 0x10, kSoundCapture},
        {0x10, kSoundMoveFlag4},
        {0, -1},
        {kMoveFlagCastling, -1},
    };
    BoardAnimation a{};
    for (const Case& c : cases) {
        SCOPED_TRACE("flags " + std::to_string(c.flags));
        a.uFlags = c.flags;
        // The null stands for a view other than the screen's own board. The last sound has to stay
        // at -1, which only shows something because each row begins with a fresh screen.
        screen_.get()->GameScreen::OnAnimation(nullptr, &a);  // another board: silent
        EXPECT_EQ(screen_->GetLastSound(), -1);
        screen_->OnAnimation(screen_->GetBoardView(), &a);
        EXPECT_EQ(screen_->GetLastSound(), c.sound);
        // Back to "none" for the next row.
        screen_.reset();
        // The empty reset above is needed: reset(new ...) alone would build the new screen before
        // destroying the old one, and for a moment two screens would exist over one session.
        screen_.reset(new GameScreen(nullptr));
        // Both globals still point at the destroyed screen until this line.
        g_pRootWidget = g_pPenTarget = screen_.get();
    }
}

TEST_F(GameScreenTest, FlipTurnsTheBoardAndSwapsThePlayerPanels) {
    // Calls the handler directly instead of tapping, because the toolbar starts drawn in with just
    // its handle showing and the button is not there to be pressed.
    screen_->GetToolbar().flipButton.OnClick();
    EXPECT_EQ(session_->bFlipped, 1);
    EXPECT_EQ(screen_->GetWhitePanel().GetArrangement(), 1);
    EXPECT_EQ(screen_->GetBlackPanel().GetArrangement(), 0);
    screen_->GetToolbar().flipButton.OnClick();
    EXPECT_EQ(session_->bFlipped, 0);
    EXPECT_EQ(screen_->GetWhitePanel().GetArrangement(), 0);
}

TEST_F(GameScreenTest, TakeBackBetweenHumansRemovesOneMoveAndNothingBeforeTheFirst) {
    const std::string before = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
    screen_->GetToolbar().takeBackButton.OnClick();  // nothing to take back
    EXPECT_EQ(session_->Board().MoveNumber(), 0);
    // PlayMove returns 1 for a move it accepted. The moves go straight to the session here, so the
    // screen learns of them as a listener and not through its own board view.
    ASSERT_EQ(session_->PlayMove(Move("e2", "e4")), 1);
    ASSERT_EQ(session_->PlayMove(Move("e7", "e5")), 1);
    Frames(600);
    ASSERT_EQ(screen_->GetMoveListPanel().GetMoveTexts().GetCount(), 2);
    screen_->GetToolbar().takeBackButton.OnClick();
    // Between two humans, with no time forfeit set on the clock, the move goes at once and no
    // question is asked. The next test covers the other case.
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_EQ(session_->Board().GetPiece(Sq("e5")), 0);
    EXPECT_EQ(session_->Board().GetPiece(Sq("e7")), 0x21);
    EXPECT_EQ(session_->Board().GetPiece(Sq("e4")), 0x11);
    EXPECT_TRUE(session_->Board().IsBlackToMove());
    EXPECT_EQ(screen_->GetMoveListPanel().GetMoveTexts().GetCount(), 1);
    EXPECT_TRUE(screen_->GetBlackPanel().IsTurn());
    // The undone move is gone for good.
    EXPECT_FALSE(session_->Board().Redo());
    // The board changed at once, but the piece images need frames to follow. After these the
    // pawn's image is back on e7 and none is left on e5.
    Frames(600);
    EXPECT_EQ(View().PieceImageOnSquare(static_cast<int32_t>(Sq("e5"))), nullptr);
    EXPECT_NE(View().PieceImageOnSquare(static_cast<int32_t>(Sq("e7"))), nullptr);
}

TEST_F(GameScreenTest, TakeBackInARatedGameAsksFirstAndClearsTheForfeitFlag) {
    ASSERT_EQ(session_->PlayMove(Move("d2", "d4")), 1);
    // This flag is what makes the take back ask first. Without it the same click would remove
    // d2-d4 right away.
    session_->clock.SetTimeForfeit(true);
    screen_->GetToolbar().takeBackButton.OnClick();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(BoxTitle(), U(T(kTextTakeBackTitle)));
    // The open box must not have touched the board; the move is undone by the confirm alone.
    EXPECT_EQ(session_->Board().GetPiece(Sq("d4")), 0x11);  // not yet
    box_->OnConfirmClicked();
    EXPECT_EQ(session_->Board().GetPiece(Sq("d4")), 0);
    EXPECT_EQ(session_->clock.bTimeForfeit, 0);
}

TEST_F(GameScreenTest, TakeBackAgainstTheComputerRemovesItsReplyAndTheHumansMove) {
    settings_.iWhiteType = kPlayerHuman;
    settings_.iBlackType = kPlayerComputer;
    settings_.iGameMode = 0;
    NewGame();
    ASSERT_EQ(session_->PlayMove(Move("e2", "e4")), 1);
    // The computer's reply is played by hand, so the test doesn't depend on what a search would
    // choose.
    ASSERT_EQ(session_->PlayMove(Move("c7", "c5")), 1);
    screen_->GetToolbar().takeBackButton.OnClick();
    // Both half-moves are gone: taking back the reply alone would leave the computer to move
    // again, so the human's own move goes too and white is to move from the start position.
    EXPECT_EQ(session_->Board().MoveNumber(), 0);
    EXPECT_FALSE(session_->Board().IsBlackToMove());
    EXPECT_EQ(session_->Board().GetPiece(Sq("e2")), 0x11);
    EXPECT_EQ(session_->Board().GetPiece(Sq("c7")), 0x21);

    // The computer with white and only its first move made: nothing.
    settings_.iWhiteType = kPlayerComputer;
    settings_.iBlackType = kPlayerHuman;
    NewGame();
    ASSERT_EQ(session_->PlayMove(Move("d2", "d4")), 1);
    // One move has been made, and it is the computer's. There is no human move under it to return
    // to, so the click leaves the board as it is.
    screen_->GetToolbar().takeBackButton.OnClick();
    EXPECT_EQ(session_->Board().GetPiece(Sq("d4")), 0x11);
    EXPECT_TRUE(session_->Board().IsBlackToMove());
}

TEST_F(GameScreenTest, ResignGoesThroughTheBoxAndTheSideToMoveResignsBetweenHumans) {
    screen_->GetToolbar().resignButton.OnClick();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(BoxTitle(), U(T(kTextResignTitle)));
    box_->OnCancelClicked();
    // Cancelling leaves no trace: the state was never entered, so the value from SetUp is still
    // there.
    EXPECT_EQ(g_enteredResult, -1);
    EXPECT_NE(machine_->GetCurrent(), kGameStateGameOver);

    screen_->GetToolbar().resignButton.OnClick();
    box_->OnConfirmClicked();
    EXPECT_EQ(machine_->GetCurrent(), kGameStateGameOver);
    // White is to move at the start, so it is white who resigns. After e2-e4 below it is black's
    // turn, and the same button gives the other result.
    EXPECT_EQ(g_enteredResult, kResultWhiteResigns);

    ASSERT_EQ(session_->PlayMove(Move("e2", "e4")), 1);
    screen_->GetToolbar().resignButton.OnClick();
    // The machine is in the game-over state already, and confirming has to enter it again with the
    // new code. Were a second entry to the same state skipped, g_enteredResult would still hold
    // white's resignation.
    box_->OnConfirmClicked();
    EXPECT_EQ(g_enteredResult, kResultBlackResigns);
}

TEST_F(GameScreenTest, ADrawOfferBetweenHumansIsAskedAndEndsTheGameOnConfirm) {
    screen_->GetToolbar().drawButton.OnClick();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(BoxTitle(), U(T(kTextOfferDrawTitle)));
    // Run once with cancel and once with confirm, so that the result below can be put down to the
    // confirm and not to opening the box.
    box_->OnCancelClicked();
    EXPECT_EQ(g_enteredResult, -1);
    screen_->GetToolbar().drawButton.OnClick();
    box_->OnConfirmClicked();
    EXPECT_EQ(g_enteredResult, kResultDrawAgreed);
}

TEST_F(GameScreenTest, ADrawOfferToTheComputerAnswersAtOnceByItsDrawCounter) {
    settings_.iWhiteType = kPlayerHuman;
    settings_.iBlackType = kPlayerComputer;
    settings_.iGameMode = 0;
    NewGame();
    // The cast holds because iBlackType was set to the computer before NewGame made the players.
    // With the counter at 2 the offer is declined; at 0, further down, it is accepted.
    static_cast<ComputerPlayer*>(session_->pBlackPlayer)->iDrawCounter = 2;
    screen_->GetToolbar().drawButton.OnClick();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(BoxTitle(), U(T(kTextDrawDeclinedTitle)));
    EXPECT_EQ(U(box_->GetTextBox()->GetText()), U(T(kTextDrawDeclined)));
    EXPECT_TRUE(box_->GetConfirmButton()->IsVisible());
    // The refusal is a message and not a question, so it has one button, worded as OK.
    EXPECT_FALSE(box_->GetCancelButton()->IsVisible());
    EXPECT_EQ(U(box_->GetConfirmButton()->GetCaption()), U(T(kTextBoxOk)));
    EXPECT_EQ(g_enteredResult, -1);
    box_->OnConfirmClicked();
    static_cast<ComputerPlayer*>(session_->pBlackPlayer)->iDrawCounter = 0;
    screen_->GetToolbar().drawButton.OnClick();
    // Accepted, the game ends from the click itself: no box has to be confirmed before the result
    // arrives.
    EXPECT_EQ(g_enteredResult, kResultDrawAgreed);
}

// Hook that fills the record of the game being saved. Setting one field is enough here, as the
// test asks whether the slot is used and not what is in it.
void FillSavedGame(SavedGameRecord* record, int32_t) { record->iSide = 1; }

TEST_F(GameScreenTest, ExitAsksToSaveInAModeWithASlotAndLeavesAtOnceWithout) {
    // The hooks and the file writer are globals shared by all tests in the program. Both are set
    // back to null further down, as soon as they have done their part.
    SetProfileManagerHooks({nullptr, nullptr, nullptr, &FillSavedGame});
    screen_->GetToolbar().exitButton.OnClick();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(BoxTitle(), U(T(kTextExitTitle)));
    EXPECT_NE(machine_->GetCurrent(), kGameStateMenus);
    // Looks for the warning inside the text, since the box may hold other wording around it.
    EXPECT_NE(U(box_->GetTextBox()->GetText()).find(U(T(kTextExitUnsaved))), std::u16string::npos);
    box_->OnCancelClicked();
    EXPECT_TRUE(View().IsVisible());
    // Both are cleared just before the writer goes in, so the counts below belong to this one
    // exit.
    g_fileWrites = 0;
    g_slotWritten = false;
    SetSaveFileWriter(&CountWrite);
    screen_->GetToolbar().exitButton.OnClick();
    EXPECT_EQ(g_fileWrites, 0);  // the question writes nothing
    box_->OnConfirmClicked();
    // Taken out before the checks: the numbers are in the globals by now, and later writes must
    // not add to them.
    SetSaveFileWriter(nullptr);
    EXPECT_EQ(machine_->GetCurrent(), kGameStateMenus);
    EXPECT_FALSE(View().IsVisible());
    EXPECT_TRUE(manager_->IsSavedGameUsed(1));
    // The file is written with the game in it, not left for a later write.
    EXPECT_EQ(g_fileWrites, 1);
    EXPECT_TRUE(g_slotWritten);
    SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
    // A second exit warns that the slot's game will be replaced.
    screen_->GetToolbar().exitButton.OnClick();
    EXPECT_NE(U(box_->GetTextBox()->GetText()).find(U(T(kTextExitOverwrite))), std::u16string::npos);

    // Puts away the question left open by the second exit. Otherwise the check that mode 7 asks
    // nothing would see the old box.
    box_->ShowImmediately(false);
    // The confirmed exit left the machine in the menus. It has to leave them first, or the last
    // check of kGameStateMenus would hold even if the exit button did nothing.
    machine_->SetState(kGameStatePlaying);
    settings_.iGameMode = 7;
    Show();
    screen_->GetToolbar().exitButton.OnClick();
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_EQ(machine_->GetCurrent(), kGameStateMenus);
    EXPECT_FALSE(View().IsVisible());
}

TEST_F(GameScreenTest, OptionsOpenTheOptionsScreenWhichTakesThePen) {
    screen_->GetToolbar().optionsButton.OnClick();
    Frames(600);
    EXPECT_TRUE(screen_->GetOptionsScreen().IsVisible());
    // The screen must lie over the board for the pen: a tap on e2, which would normally select the
    // pawn, selects nothing.
    TapSquare("e2");
    EXPECT_EQ(View().SelectedSquare(), -1);
}

TEST_F(GameScreenTest, ShowGameOverShowsTheDialogWhichTakesThePen) {
    screen_->ShowGameOver(kResultWhiteResigns);
    Frames(600);
    EXPECT_TRUE(screen_->GetGameOverDialog().IsVisible());
    EXPECT_EQ(screen_->GetGameOverDialog().GetResultCode(), kResultWhiteResigns);
    // Together these two taps are a legal first move. The pawn still on e2 shows that neither of
    // them got through to the board.
    TapSquare("e2");
    TapSquare("e4");
    EXPECT_EQ(session_->Board().GetPiece(Sq("e2")), 0x11);
    EXPECT_EQ(View().SelectedSquare(), -1);
}

TEST_F(GameScreenTest, DrawsTheBoardPanelsAndTabsAndWritesAPicture) {
    settings_.iGameMode = 0;
    Show();
    PlayTapTap("e2", "e4");
    // The finished picture ends up in the second canvas, which is the one read and written out
    // below.
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    // The pawn on e4 differs from the empty e2 beside the same colour rank.
    const Rect e4 = View().SquareRect(static_cast<int32_t>(Sq("e4")));
    const Point o = View().GetAbsolutePosition();
    // Compares the two squares pixel by pixel at the same offsets. Both are light squares, so the
    // ground alone gives no large difference and the pawn on e4 is what is counted; more than 10
    // such pixels are asked for.
    int32_t differing = 0;
    const Rect e2 = View().SquareRect(static_cast<int32_t>(Sq("e2")));
    for (int32_t y = 0; y < e4.iHeight; ++y)
        for (int32_t x = 0; x < e4.iWidth; ++x)
            differing += boardtest::PixelAt(screen, o.iX + e4.iX + x, o.iY + e4.iY + y) !=
                         boardtest::PixelAt(screen, o.iX + e2.iX + x, o.iY + e2.iY + y);
    EXPECT_GT(differing, 10);
    const std::string path = std::string(BW_BINARY_DIR) + "/game_screen.png";
    EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;

    screen_->ShowGameOver(kResultDrawAgreed);
    Frames(600);
    RenderFrame(canvas, screen);
    const std::string over = std::string(BW_BINARY_DIR) + "/game_screen_game_over.png";
    EXPECT_TRUE(testpng::WriteCanvas(screen, over)) << over;
}

TEST_F(GameScreenTest, EachFrameGivesThePlayerPanelsTheirSidesClocks) {
    session_->clock.white.iSecondsLeft = 125;
    session_->clock.black.iSecondsLeft = 3601;
    // One tick without moving the headless clock, unlike Frames, so the values set above are
    // expected to arrive in the panels unchanged.
    screen_->OnTick(20);
    EXPECT_EQ(screen_->GetWhitePanel().GetShownSeconds(), 125);
    EXPECT_EQ(screen_->GetBlackPanel().GetShownSeconds(), 3601);
}

TEST_F(GameScreenTest, APromotionOpensTheDialogWhichThenTakesThePen) {
    settings_.iWhiteType = settings_.iBlackType = kPlayerHuman;
    // White has a pawn on e7 one step from promoting, with e8 empty. The steps after this are
    // those of NewGame, written out because NewGame would put the start position back.
    session_->boardModel.LoadFen("7k/4P3/8/8/8/8/8/K7 w - - 0 1");
    session_->NotifyBulkChange(1);
    session_->CreatePlayers();
    session_->NotifyBulkChange(0);
    session_->Start();
    Frames(100);
    PlayTapTap("e7", "e8");
    ASSERT_TRUE(screen_->GetPromotionDialog().IsVisible());
    EXPECT_EQ(screen_->GetPromotionDialog().GetTo(), Sq("e8"));
    // The board is out of reach while the dialog is open.
    TapSquare("a1");
    // The white king stands on a1 and it is white's turn, so the tap would have selected it had it
    // reached the board.
    EXPECT_EQ(View().SelectedSquare(), -1);
    Tap(*screen_->GetPromotionDialog().pOkButton);
    // Masking with 7 drops the side and leaves the kind. OK was pressed without choosing, so 5 is
    // what the dialog offers by default; a pawn would give 1.
    EXPECT_EQ(session_->Board().GetPiece(Sq("e8")) & 7, 5);
    EXPECT_TRUE(session_->Board().IsBlackToMove());
}

TEST_F(GameScreenTest, AReplayGoesOnWhileItsPanelIsCollapsedToItsTab) {
    settings_.iGameMode = 7;
    Show();
    ReplayPanel& replay = screen_->GetReplayPanel();
    ASSERT_TRUE(screen_->GetTab(kSidePanelReplay).IsVisible());
    // Has to hold before the replay starts, since the point is that time goes on while the panel
    // is hidden.
    ASSERT_FALSE(replay.IsVisible());
    replay.GetPlayToggle().OnClick();
    ASSERT_TRUE(replay.IsPlaying());
    const uint32_t before = replay.GetElapsedMs();
    // One tick of 300, so the replay has to count the whole step: the elapsed time grows by
    // exactly 300.
    screen_->OnTick(300);
    EXPECT_EQ(replay.GetElapsedMs(), before + 300);
}

// The move list is a side panel: its tab opens it, its close button (pressed
// where it is drawn) closes it, the profile keeps its state in record 2, and
// while it is closed it takes none of the board's taps.
TEST_F(GameScreenTest, TheMoveListOpensByItsTabClosesByItsButtonAndLeavesTheBoardFree) {
    settings_.iGameMode = 0;
    settings_.iWhiteType = settings_.iBlackType = kPlayerHuman;
    NewGame();
    Show();
    MoveListPanel& list = screen_->GetMoveListPanel();
    ASSERT_TRUE(screen_->GetTab(kSidePanelMoveList).IsVisible());
    {
        // The inner block lets these canvases go, and the same two names are used again for the
        // later pictures.
        Canvas canvas(kScreenWidth, kScreenHeight), shot(kScreenWidth, kScreenHeight);
        RequestFullRedraw();
        RenderFrame(canvas, shot);
        EXPECT_TRUE(testpng::WriteCanvas(shot, std::string(BW_BINARY_DIR) + "/game_screen_move_list_before.png"));
    }
    Tap(screen_->GetTab(kSidePanelMoveList));
    Frames(400);
    ASSERT_TRUE(list.IsVisible());
    EXPECT_FALSE(list.IsCollapsed());
    EXPECT_FALSE(screen_->GetTab(kSidePanelMoveList).IsVisible());
    EXPECT_EQ(StoredState(2).bCollapsed, 0);
    ASSERT_TRUE(list.GetCloseButton().IsVisible());
    // Open, it is drawn over the board; the player asked for it.
    Canvas canvas(kScreenWidth, kScreenHeight), shot(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, shot);
    EXPECT_TRUE(testpng::WriteCanvas(shot, std::string(BW_BINARY_DIR) + "/game_screen_move_list_open.png"));

    Tap(sidepanels::Centre(sidepanels::OnScreen(list.GetCloseButton())));
    Frames(400);
    EXPECT_FALSE(list.IsVisible());
    EXPECT_TRUE(list.IsCollapsed());
    EXPECT_TRUE(screen_->GetTab(kSidePanelMoveList).IsVisible());
    EXPECT_EQ(StoredState(2).bCollapsed, 1);
    // Paints over what the open list left in both canvases. The full redraw then has to cover
    // everything itself, so remains of the list cannot show in the closed picture.
    FillCanvasWith(canvas, sidepanels::kBackdrop);
    FillCanvasWith(shot, sidepanels::kBackdrop);
    RequestFullRedraw();
    RenderFrame(canvas, shot);
    EXPECT_TRUE(testpng::WriteCanvas(shot, std::string(BW_BINARY_DIR) + "/game_screen_move_list_closed.png"));
    // Every square of the board takes the pen again, a-file to h-file.
    PlayTapTap("a2", "a3");
    PlayTapTap("h7", "h6");
    EXPECT_EQ(session_->Board().GetPiece(Sq("a3")), 0x11);
    EXPECT_EQ(session_->Board().GetPiece(Sq("h6")), 0x21);
    EXPECT_EQ(list.GetMoveTexts().GetCount(), 2);
}

// In every board style, unflipped and flipped, with the player panels at
// their places and swapped, the middle of every square reaches the board
// view: no panel, tab or handle lies over a square. A picture of the
// perspective board is written beside the log.
TEST_F(GameScreenTest, EverySquareTakesThePenInEveryStyleAndOrientation) {
    // The panels read the board style from the game's settings, as in the root.
    GameSettings* const saved = g_pGameSettings;
    g_pGameSettings = &settings_;
    settings_.iGameMode = 0;
    settings_.iWhiteType = settings_.iBlackType = kPlayerHuman;
    NewGame();
    Show();
    BoardView* view = screen_->GetBoardView();
    // Takes the widget lying topmost at the point and climbs its parents until it meets the board
    // view. A hit on a piece image inside the view counts as reaching the board; one on a panel or
    // tab ends at the root and does not.
    auto reaches = [&](Point p) {
        for (Widget* w = testsupport::WidgetAt(p, screen_.get()); w != nullptr; w = w->GetParent())
            if (w == view) return true;
        return false;
    };
    // Six sets, two orientations, two panel placements and 64 squares make 1536 points.
    for (int32_t set = 0; set < 6; ++set) {
        // The piece set is switched inside a bulk change, so that whoever listens to the session
        // takes up the new set when it ends.
        session_->NotifyBulkChange(1);
        settings_.pPieceSet = bank_->GetSet(set);
        session_->NotifyBulkChange(0);
        for (int32_t flip = 0; flip < 2; ++flip) {
            for (int32_t swap = 0; swap < 2; ++swap) {
                Frames(100);
                SCOPED_TRACE("set " + std::to_string(set) + ", flipped " + std::to_string(flip) + ", swapped " +
                             std::to_string(swap));
                for (int32_t sq = 0; sq < 64; ++sq) {
                    const Point p = sidepanels::Centre(view->SquareRect(sq)) + view->GetAbsolutePosition();
                    EXPECT_TRUE(p.iX >= 0 && p.iX < 320 && p.iY >= 0 && p.iY < 240) << sq;
                    EXPECT_TRUE(reaches(p)) << "square " << sq << " at " << p.iX << "," << p.iY;
                }
                if (set == 3 && flip == 0 && swap == 0) {
                    Canvas canvas(kScreenWidth, kScreenHeight), shot(kScreenWidth, kScreenHeight);
                    RequestFullRedraw();
                    RenderFrame(canvas, shot);
                    EXPECT_TRUE(testpng::WriteCanvas(shot, std::string(BW_BINARY_DIR) + "/game_screen_perspective.png"));
                }
                // A tap on a panel swaps both.
                Tap(screen_->GetWhitePanel());
            }
            session_->FlipBoard();
        }
    }
    g_pGameSettings = saved;
}

// Through the real screen, with its sounds and panels listening, a capture
// by either side leaves no animation queued once it has run, and every
// following move by taps is taken: the pushes to a promotion on a8.
TEST_F(GameScreenTest, AfterACaptureTheNextMoveByTapsIsTaken) {
    settings_.iGameMode = 0;
    settings_.iWhiteType = settings_.iBlackType = kPlayerHuman;
    NewGame();
    Show();
    // The fourth move, a5-b4, is the capture. It takes black's pawn off the a-file, and a8-b8
    // empties the corner, so white's a-pawn can walk from a3 to a7 and then promote on a8.
    const char* moves[][2] = {{"b2", "b4"}, {"a7", "a5"}, {"a2", "a3"}, {"a5", "b4"}, {"a3", "a4"},
                              {"b8", "c6"}, {"a4", "a5"}, {"a8", "b8"}, {"a5", "a6"}, {"h7", "h6"},
                              {"a6", "a7"}, {"h6", "h5"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(std::string(m[0]) + "-" + m[1]);
        const int32_t before = session_->Board().VisibleLength();
        PlayTapTap(m[0], m[1]);
        // An assert, because each move builds on the one before: after a refused move the sides to
        // move would no longer match the list.
        ASSERT_EQ(session_->Board().VisibleLength(), before + 1) << "the tap move was refused";
        // An animation left in the queue would be the sign of trouble ahead, so this is checked
        // after every move and not just after the capture.
        EXPECT_EQ(screen_->GetBoardView()->Animations().Count(), 0);
    }
    TapSquare("a7");
    TapSquare("a8");
    Frames(600);
    EXPECT_TRUE(screen_->GetPromotionDialog().IsVisible());
}

TEST_F(GameScreenTest, TheReplayPanelIsASidePanelKeptInRecordFour) {
    settings_.iGameMode = 7;
    Show();
    ReplayPanel& replay = screen_->GetReplayPanel();
    Tap(screen_->GetTab(kSidePanelReplay));
    Frames(400);
    ASSERT_TRUE(replay.IsVisible());
    EXPECT_EQ(StoredState(4).bCollapsed, 0);
    {
        Canvas canvas(kScreenWidth, kScreenHeight), shot(kScreenWidth, kScreenHeight);
        RequestFullRedraw();
        RenderFrame(canvas, shot);
        EXPECT_TRUE(testpng::WriteCanvas(shot, std::string(BW_BINARY_DIR) + "/game_screen_replay_open.png"));
    }
    Tap(sidepanels::Centre(sidepanels::OnScreen(replay.GetCloseButton())));
    Frames(400);
    EXPECT_FALSE(replay.IsVisible());
    EXPECT_TRUE(screen_->GetTab(kSidePanelReplay).IsVisible());
    EXPECT_EQ(StoredState(4).bCollapsed, 1);
}

// Between pen moves the frames go on; the piece stays under the pen, and a
// release off the board still reaches the player, who lets it slide back.
TEST_F(GameScreenTest, ADraggedPieceStaysUnderThePenAndAReleaseOffTheBoardPutsItBack) {
    const Point e2 = SquarePoint("e2");
    // The pen events are sent one by one, as Tap would release at once. The board view takes the
    // capture on the press, and this is what lets it hear of the release outside its own area.
    g_pPenTarget->OnPenDown(e2);
    EXPECT_TRUE(View().HasPenCapture());
    g_pPenTarget->OnPenMove(e2 + Point{0, -6});
    const Point over = SquarePoint("e4");
    g_pPenTarget->OnPenMove(over);
    Frames(200);
    ImageWidget* pawn = View().PieceWidget(static_cast<int32_t>(Sq("e2")));
    // The piece is held above the pen so that it stays visible: its centre lies a third of its
    // height higher. An image 24 high has its centre 8 pixels above the pen.
    const int32_t lift = pawn->GetSize().iY / 3;
    const Point local = over - View().GetAbsolutePosition();
    EXPECT_EQ((Point{local.iX, local.iY - lift}), RectCenter(pawn->GetOwnRect()));
    EXPECT_EQ(View().DraggedSquare(), static_cast<int32_t>(Sq("e2")));
    // Dragged on over the player panel at the right and released there.
    const Point outside{318, 120};
    g_pPenTarget->OnPenMove(outside);
    g_pPenTarget->OnPenUp(outside);
    EXPECT_FALSE(View().HasPenCapture());
    EXPECT_EQ(View().SelectedSquare(), -1);
    EXPECT_EQ(View().DraggedSquare(), -1);
    // Allows the slide back to finish. The same widget, fetched before the release, then stands at
    // its place on e2 again.
    Frames(800);
    EXPECT_EQ(session_->Board().GetPiece(Sq("e2")), 0x11);
    EXPECT_EQ(pawn->GetPosition(), View().PiecePosition(static_cast<int32_t>(Sq("e2"))));
    EXPECT_FALSE(session_->Board().IsBlackToMove());
}

// After a take-back the green squares mark the move that is now last, or
// none when no move is left.
TEST_F(GameScreenTest, TakeBackMovesTheLastMoveHighlightBack) {
    PlayTapTap("e2", "e4");
    PlayTapTap("e7", "e5");
    EXPECT_EQ(View().LastMoveTo(), static_cast<int32_t>(Sq("e5")));
    // One move goes, so the mark falls back from e7-e5 to e2-e4. Both squares of the undone move
    // have to lose their overlay, not just its target.
    screen_->GetToolbar().takeBackButton.OnClick();
    Frames(600);
    EXPECT_EQ(View().LastMoveTo(), static_cast<int32_t>(Sq("e4")));
    EXPECT_EQ(View().LastMoveFrom(), static_cast<int32_t>(Sq("e2")));
    EXPECT_TRUE(View().OverlayWidget(static_cast<int32_t>(Sq("e4")))->IsVisible());
    EXPECT_FALSE(View().OverlayWidget(static_cast<int32_t>(Sq("e5")))->IsVisible());
    EXPECT_FALSE(View().OverlayWidget(static_cast<int32_t>(Sq("e7")))->IsVisible());
    screen_->GetToolbar().takeBackButton.OnClick();
    Frames(600);
    EXPECT_EQ(View().LastMoveTo(), -1);
    EXPECT_EQ(View().LastMoveFrom(), -1);
    // Looks at all 64 squares, so a mark left on a square from either of the two moves would be
    // found.
    for (int32_t sq = 0; sq < 64; ++sq) EXPECT_FALSE(View().OverlayWidget(sq)->IsVisible()) << sq;
}

TEST_F(GameScreenTest, TheCoachsHintButtonHoldsItsCaption) {
    settings_.iGameMode = 0;
    Show();
    Tap(screen_->GetTab(kSidePanelCoach));
    Frames(400);
    CoachPanel& coach = screen_->GetCoachPanel();
    ASSERT_TRUE(coach.IsVisible());
    Button& hint = coach.GetHintButton();
    const Rect r = hint.GetRect();
    const TextStyle* style = hint.GetCurrentStyle();
    // Asserts, since the style and its font are dereferenced right after.
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->pFont, nullptr);
    const int32_t text = style->pFont->MeasureText(hint.GetCaption().GetBuffer(), -1, style->sSpacing);
    // Asks for at least 8 pixels more than the caption measures in the button's current font and
    // spacing, so the text does not touch the edges.
    EXPECT_GE(r.iWidth, text + 8) << r.iWidth;
    EXPECT_GE(r.iHeight, style->iLineHeight) << r.iHeight;
    // Inside the panel, below the bubble.
    const Rect panel = sidepanels::OnScreen(coach);
    const Rect button = sidepanels::OnScreen(hint);
    EXPECT_GE(button.iX, panel.iX);
    EXPECT_LE(button.iX + button.iWidth, panel.iX + panel.iWidth);
    EXPECT_LE(button.iY + button.iHeight, panel.iY + panel.iHeight);
    Canvas canvas(kScreenWidth, kScreenHeight), shot(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, shot);
    EXPECT_TRUE(testpng::WriteCanvas(shot, std::string(BW_BINARY_DIR) + "/game_screen_coach_open.png"));
    // The button's own face covers its rectangle: few of its pixels show the
    // panel behind it (a 12-pixel face under a longer caption leaves most).
    const uint16_t behind = boardtest::PixelAt(shot, button.iX - 2, button.iY + button.iHeight / 2);
    int32_t same = 0;
    for (int32_t y = button.iY; y < button.iY + button.iHeight; ++y)
        for (int32_t x = button.iX; x < button.iX + button.iWidth; ++x) same += boardtest::PixelAt(shot, x, y) == behind;
    // Fewer than a quarter of the button's pixels may have the panel's colour: for a button of 60
    // by 16, which is 960 pixels, at most 239.
    EXPECT_LT(same * 4, button.iWidth * button.iHeight) << same;
    // Pressed where it is drawn, it asks for a hint.
    Tap(sidepanels::Centre(button));
    EXPECT_EQ(U(coach.GetMessageText().GetText()), U(T(kTextHintThinking)));
}

}  // namespace
