// The move-list and replay panels: the numbered move text with the current
// move set off, its scrolling, the hidden navigation that drives the review
// board, and the replay panel's slider, jumps and automatic play over
// virtual time.
#include "screens/move_list_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/widgets/rich_text_box.h"
#include "game/snapshot.h"
#include "screens/board_view.h"
#include "screens/replay_panel.h"
#include "screens/move_panels_support.h"

using movepanels::PlayAll;
using movepanels::Position;
using movepanels::U;

namespace {

// Each code is two characters, the control character \a and a digit, and is part of the stored
// text. kOn opens the marked move and kOff closes it, so one marked move makes a text four
// characters longer.
const std::u16string kOn = u"\a1";
const std::u16string kOff = u"\a2";

class MoveListTest : public movepanels::LiveGame {
protected:
    void SetUp() override {
        // The base class goes first, because it provides the live session the panel is attached
        // to. TearDown runs the other way round, so the panel is gone before its session.
        LiveGame::SetUp();
        panel.reset(new MoveListPanel(nullptr, nullptr, nullptr));
        panel->Attach(live.get(), &settings);
    }
    void TearDown() override {
        panel.reset();
        LiveGame::TearDown();
    }
    std::u16string Text() { return U(panel->GetTextView().GetTextBox()->GetText()); }

    std::unique_ptr<MoveListPanel> panel;
};

TEST_F(MoveListTest, APlayedGameReadsInNumberedSanWithTheLastMoveSetOff) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
    // The count is of single moves, not of numbered lines: five moves fill two lines and half of
    // the third.
    EXPECT_EQ(panel->GetMoveTexts().GetCount(), 5);
    // An odd number of plies: the last line has no break.
    EXPECT_EQ(Text(), u"1.\te4\te5\n2.\tNf3\tNc6\n3.\t" + kOn + u"Bb5" + kOff);
    ASSERT_TRUE(PlayAll(*live, {"a7a6", "b5c6", "d7c6", "e1g1"}));
    EXPECT_EQ(Text(), u"1.\te4\te5\n2.\tNf3\tNc6\n3.\tBb5\ta6\n4.\tBxc6\tdxc6\n5.\t" + kOn + u"O-O" + kOff);
}

TEST_F(MoveListTest, ChecksMatesCapturesAndPromotionsKeepTheirMarks) {
    // The moves are given as squares, with a fifth letter for the promotion piece, and the text is
    // what the panel must make of them. The first game has an even number of plies, so its text
    // ends in a break after the mark; the second has eleven and ends without one.
    struct Case {
        std::vector<const char*> moves;
        std::u16string text;
    };
    const Case cases[] = {
        {{"f2f3", "e7e5", "g2g4", "d8h4"}, u"1.\tf3\te5\n2.\tg4\t" + kOn + u"Qh4#" + kOff + u"\n"},
        {{"e2e4", "d7d5", "e4d5", "g8f6", "f1b5", "c7c6", "d5c6", "d8b6", "c6b7", "c8d7", "b7a8q"},
         u"1.\te4\td5\n2.\texd5\tNf6\n3.\tBb5+\tc6\n4.\tdxc6\tQb6\n5.\tcxb7+\tBd7\n6.\t" + kOn +
             u"bxa8=Q" + kOff},
    };
    for (const Case& c : cases) {
        // The board is put back before Start announces the new game, so each case begins with an
        // empty list and nothing of the game before it.
        live->Board().ResetToStartPosition();
        live->Start();
        ASSERT_TRUE(PlayAll(*live, c.moves));
        EXPECT_EQ(Text(), c.text);
    }
}

TEST_F(MoveListTest, AnEmptyGameHasNoTextAndDisabledControls) {
    live->Start();  // a new game
    EXPECT_EQ(Text(), u"");
    EXPECT_FALSE(panel->GetSlider().IsEnabled());
    EXPECT_EQ(panel->GetFirstButton().GetState(), kButtonDisabled);
    EXPECT_EQ(panel->GetLastButton().GetState(), kButtonDisabled);
    // One move is enough to bring the slider and the jump buttons back to life.
    ASSERT_TRUE(PlayAll(*live, {"d2d4"}));
    EXPECT_EQ(Text(), u"1.\t" + kOn + u"d4" + kOff);
    EXPECT_TRUE(panel->GetSlider().IsEnabled());
    EXPECT_NE(panel->GetFirstButton().GetState(), kButtonDisabled);
}

TEST_F(MoveListTest, TheMarkFollowsUndoAndRedoOfTheShownGame) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3", "b8c6"}));
    struct Case {
        int32_t undos;
        std::u16string text;
    };
    // Undone moves stay in the text and only the mark moves. After three undos of four plies the
    // current move is number 1, so e4 is marked while e5, Nf3 and Nc6 still stand behind it.
    const Case cases[] = {
        {0, u"1.\te4\te5\n2.\tNf3\t" + kOn + u"Nc6" + kOff + u"\n"},
        {1, u"1.\te4\te5\n2.\t" + kOn + u"Nf3" + kOff + u"\tNc6\n"},
        {3, u"1.\t" + kOn + u"e4" + kOff + u"\te5\n2.\tNf3\tNc6\n"},
        {4, u"1.\te4\te5\n2.\tNf3\tNc6\n"},  // move 0: nothing set off
    };
    for (const Case& c : cases) {
        // The game is first brought to its end, so that each case counts its undos from ply 4 and
        // not from where the last case stopped.
        while (live->Board().Redo()) {
        }
        for (int32_t i = 0; i < c.undos; ++i) ASSERT_TRUE(live->Board().Undo());
        panel->BuildText();
        EXPECT_EQ(Text(), c.text) << c.undos << " undone";
    }
    // The same mark reached from the other side: two redos from the start make e5 current.
    live->Board().UndoAll();
    ASSERT_TRUE(live->Board().Redo());
    ASSERT_TRUE(live->Board().Redo());
    panel->BuildText();
    EXPECT_EQ(Text(), u"1.\te4\t" + kOn + u"e5" + kOff + u"\n2.\tNf3\tNc6\n");
}

TEST_F(MoveListTest, ATakeBackRemovesTheLastMoveAndMarksTheOneBefore) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3"}));
    ASSERT_TRUE(live->Board().Undo());
    // The order of a take-back: the board steps back, the undone move is hidden, and only then
    // does the panel drop its last text. The slider's range and value both follow, from 3 to 2.
    live->Board().HideMovesAfterCurrent();
    panel->RemoveLastMove();
    EXPECT_EQ(panel->GetMoveTexts().GetCount(), 2);
    EXPECT_EQ(panel->GetSlider().GetMax(), 2);
    EXPECT_EQ(panel->GetSlider().GetValue(), 2);
    EXPECT_EQ(Text(), u"1.\te4\t" + kOn + u"e5" + kOff + u"\n");
    // The next move takes the place of the one taken back, so the text shows d4 as move 2 with no
    // trace of Nf3.
    ASSERT_TRUE(PlayAll(*live, {"d2d4"}));
    EXPECT_EQ(Text(), u"1.\te4\te5\n2.\t" + kOn + u"d4" + kOff);
}

// Knights out and back: any number of plies without the game ending.
void PlayKnightShuffle(GameSession& session, int32_t cycles) {
    // Each cycle is four plies and brings both knights home, so it can be repeated from the same
    // position. A failed assertion here leaves only this helper; the calling test goes on.
    for (int32_t i = 0; i < cycles; ++i) ASSERT_TRUE(PlayAll(session, {"g1f3", "g8f6", "f3g1", "f6g8"}));
}

TEST_F(MoveListTest, TheCurrentMoveStandsThirdFromTheTopWhenThereIsRoom) {
    PlayKnightShuffle(*live, 10);  // 40 plies, 20 lines and the empty one after the last break
    RichTextBox* box = panel->GetTextView().GetTextBox();
    ASSERT_EQ(box->GetLineCount(), 21);
    ScrollBar* bar = panel->GetTextView().GetVerticalBar();
    EXPECT_TRUE(bar->IsVisible());
    struct Case {
        int32_t current;
        int32_t firstLine;
    };
    // (c - 1) / 2 - 2, within 0 .. 21 - 11.
    const Case cases[] = {{40, 10}, {26, 10}, {24, 9}, {22, 8}, {12, 3}, {7, 1}, {6, 0}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        while (live->Board().Redo()) {
        }
        while (live->Board().MoveNumber() > c.current) ASSERT_TRUE(live->Board().Undo());
        panel->BuildText();
        EXPECT_EQ(box->GetFirstVisibleLine(), c.firstLine) << "move " << c.current;
        // Move 0 belongs to no line, so there is nothing that has to be in view.
        if (c.current > 0) {
            const int32_t line = (c.current - 1) / 2;
            EXPECT_GE(line, box->GetFirstVisibleLine());
            EXPECT_LT(line, box->GetFirstVisibleLine() + kMoveListLinesPerPage);
        }
    }
}

TEST_F(MoveListTest, ScrollingToTheEndBringsTheLastMoveBack) {
    PlayKnightShuffle(*live, 10);
    RichTextBox* box = panel->GetTextView().GetTextBox();
    panel->GetTextView().GetVerticalBar()->SetValue(0);
    EXPECT_EQ(box->GetFirstVisibleLine(), 0);
    panel->ScrollToEnd();
    EXPECT_EQ(box->GetFirstVisibleLine(), 10);
}

TEST_F(MoveListTest, AGameAsLongAsTheHistoryHoldsComesOutWhole) {
    BoardModel board;
    board.ResetToStartPosition();
    MoveTextList texts;
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // 996 plies are 249 full cycles, made on a bare board with no session or panel, so only the
    // text building is tested.
    for (int32_t i = 0; i < 996; ++i) {
        const char* m = cycle[i % 4];
        uint32_t move = 0;
        // A square is made from rank and file, each counted from 0: "g1" is rank 0, file 6. The
        // move starts at 0 and stays 0 if none could be made, which the assertion catches before
        // the board is touched.
        board.CreateMove(MakeSquare(m[1] - '1', m[0] - 'a'), MakeSquare(m[3] - '1', m[2] - 'a'), 0, &move);
        ASSERT_NE(move, 0u) << i;
        board.MakeMove(move);
        // The text is appended after the move has been made, so AppendMove is given the board as
        // it stands behind the move.
        texts.AppendMove(board, move);
    }
    ASSERT_EQ(texts.GetCount(), 996);
    std::u16string expected;
    for (int32_t line = 0; line < 498; ++line) {
        const std::u16string number = U(String(u"%i.", line + 1));
        // Even lines take the knights out and odd lines bring them home. The last line, index 497,
        // is odd, hence the Ng1 and Ng8 expected at the end.
        expected += number + (line % 2 == 0 ? u"\tNf3\tNf6\n" : u"\tNg1\tNg8\n");
    }
    // A current move of 0 marks nothing, so the text must match without any codes.
    EXPECT_EQ(U(BuildMoveListText(texts, 0)), expected);
    const std::u16string marked = U(BuildMoveListText(texts, 996));
    const std::u16string lastLine = u"498.\tNg1\t" + kOn + u"Ng8" + kOff + u"\n";
    // This guards the subtraction below: sizes are unsigned, and a text that is too short would
    // wrap round to a huge start position.
    ASSERT_GT(marked.size(), lastLine.size());
    EXPECT_EQ(marked.substr(marked.size() - lastLine.size()), lastLine);
    // The two codes of two characters each are the whole difference, so the mark changes nothing
    // else in the text.
    EXPECT_EQ(marked.size(), expected.size() + 4);
}

TEST_F(MoveListTest, AGameLoadedInABulkChangeIsReadAtItsEnd) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4"}));
    BoardModel other;
    other.ResetToStartPosition();
    for (const char* m : {"d2d4", "d7d5", "c2c4"}) {
        uint32_t move = 0;
        other.CreateMove(MakeSquare(m[1] - '1', m[0] - 'a'), MakeSquare(m[3] - '1', m[2] - 'a'), 0, &move);
        ASSERT_NE(move, 0u);
        other.MakeMove(move);
    }
    GameSnapshot snapshot;
    snapshot.TakeFromBoard(other);
    // Between the calls with 1 and 0 the panel must not read the board, although it already holds
    // the loaded game. The closing call makes it read everything at once, with the mark on the
    // last move.
    live->NotifyBulkChange(1);
    ASSERT_TRUE(live->Board().LoadSnapshot(snapshot));
    EXPECT_EQ(Text(), u"1.\t" + kOn + u"e4" + kOff);  // nothing read before the end
    live->NotifyBulkChange(0);
    EXPECT_EQ(Text(), u"1.\td4\td5\n2.\t" + kOn + u"c4" + kOff);
    EXPECT_EQ(live->Board().MoveNumber(), 3);
}

TEST_F(MoveListTest, TheNavigationRowAndReviewBoardAreNeverShown) {
    EXPECT_EQ(panel->pBody->GetChildCount(), 1);
    EXPECT_EQ(panel->pBody->GetChild(0), &panel->GetTextBox());
    EXPECT_EQ(panel->GetTextBox().pBody->GetChild(0), &panel->GetTextView());
    // The slider and the review panel have no parent, so they are outside the panel's widget tree
    // and are not drawn with it, yet they still work and keep the review position.
    EXPECT_EQ(panel->GetSlider().GetParent(), nullptr);
    EXPECT_EQ(panel->GetReviewPanel().GetParent(), nullptr);
    EXPECT_EQ(panel->GetPanelIndex(), kSidePanelMoveList);
}

TEST_F(MoveListTest, EveryLiveMoveBringsTheReviewBoardToIt) {
    ReviewBoardView& review = panel->GetReviewBoard();
    // The review session has a board of its own. Comparing positions as well as move numbers shows
    // that the moves themselves were carried over.
    BoardModel& copy = review.GetReviewSession()->Board();
    for (const char* m : {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4"}) {
        ASSERT_TRUE(movepanels::PlayOn(*live, m));
        EXPECT_EQ(copy.MoveNumber(), live->Board().MoveNumber()) << m;
        EXPECT_EQ(Position(copy), Position(live->Board())) << m;
    }
    ASSERT_TRUE(live->Board().Undo());
    live->Board().HideMovesAfterCurrent();
    panel->RemoveLastMove();
    // A take-back must reach the copy too: six plies become five.
    EXPECT_EQ(copy.MoveNumber(), 5);
    EXPECT_EQ(Position(copy), Position(live->Board()));
}

TEST_F(MoveListTest, TheCurrentMoveIsDrawnInRedAndLaterMovesFaded) {
    ASSERT_TRUE(PlayAll(*live, {"e2e4", "e7e5", "g1f3"}));
    ASSERT_TRUE(live->Board().Undo());  // e5 is the current move, Nf3 after it
    panel->BuildText();
    RichTextBox* box = panel->GetTextView().GetTextBox();
    // With the box at the canvas origin, the column widths can be used directly as pixel
    // positions.
    box->SetPosition(Point{0, 0});
    Canvas canvas(200, 40);
    FillCanvasWith(canvas, 0xFFFF);
    canvas.PushState();
    box->Draw(canvas);
    canvas.PopState();

    // The pixels are 5-6-5: a strong red, above 24 of 31, with no green and no blue at all. Faded
    // or blended colours do not pass.
    auto isRed = [](uint16_t p) { return (p >> 11) > 24 && ((p >> 5) & 0x3F) == 0 && (p & 0x1F) == 0; };
    auto count = [&](const Rect& r, auto test) {
        int32_t n = 0;
        for (int32_t y = r.iY; y < r.iY + r.iHeight; ++y)
            for (int32_t x = r.iX; x < r.iX + r.iWidth; ++x) n += test(PixelAt(canvas, x, y));
        return n;
    };
    const int32_t lineHeight = 15;
    // The number column and the column of the first move lie to the left of this, so the second
    // move of a line begins here.
    const int32_t blackColumn = kMoveNumberColumn + kMoveColumn;
    // Line 1: "1." and "e4" in black, "e5" in red in the third column.
    EXPECT_EQ(count(Rect{0, 0, blackColumn, lineHeight}, isRed), 0);
    EXPECT_GT(count(Rect{0, 0, blackColumn, lineHeight}, [](uint16_t p) { return p == 0; }), 0);
    // "e5" is two glyphs of five inked columns each over the font's height, and all of that ink
    // must be red.
    EXPECT_EQ(count(Rect{blackColumn, 0, 12, kTestFontHeight}, isRed), 2 * 5 * kTestFontHeight);
    // Line 2: "2." and "Nf3" come after the current move: faded, neither red nor black.
    const Rect second{0, lineHeight, 200, lineHeight};
    EXPECT_EQ(count(second, isRed), 0);
    EXPECT_EQ(count(second, [](uint16_t p) { return p == 0; }), 0);
    EXPECT_GT(count(second, [](uint16_t p) { return p != 0xFFFF; }), 0);
}

// ---- replay panel

constexpr std::initializer_list<const char*> kReplayGame = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"};

class ReplayTest : public movepanels::LiveGame {
protected:
    void SetUp() override {
        LiveGame::SetUp();
        // The two captions are replaced in the shared text table by known words, and the old ones
        // are kept so that TearDown can put them back for later tests.
        savedPlaying = (*g_pTexts)[kTextReplayPlaying];
        savedStopped = (*g_pTexts)[kTextReplayStopped];
        (*g_pTexts)[kTextReplayPlaying] = String("Playing");
        (*g_pTexts)[kTextReplayStopped] = String("Stopped");
        // The mode has to be set before LoadGame calls Start, because the panel looks at it when a
        // new game is announced.
        settings.iGameMode = kGameModeReplay;
        view.reset(new BoardView(nullptr));
        view->AttachGame(live.get(), &settings);
        panel.reset(new ReplayPanel(nullptr, nullptr, nullptr));
        panel->Attach(live.get(), &settings, view.get());
    }
    void TearDown() override {
        // The panel goes first, since it was attached to both the view and the session, then the
        // view, and last the session in the base class.
        panel.reset();
        view.reset();
        (*g_pTexts)[kTextReplayPlaying] = savedPlaying;
        (*g_pTexts)[kTextReplayStopped] = savedStopped;
        LiveGame::TearDown();
    }
    // A replay starts with the whole game made, then tells of the new game.
    void LoadGame() {
        ASSERT_TRUE(PlayAll(*live, kReplayGame));
        live->Start();
    }
    std::u16string Text() { return U(panel->GetTextView().GetTextBox()->GetText()); }
    std::u16string Caption() { return U(panel->GetPlayToggle().GetCaption()); }
    // Frames of frameMs on the virtual clock, the panel ticked with each.
    void Run(int32_t frames, int32_t frameMs) {
        for (int32_t i = 0; i < frames; ++i) {
            // The clock moves before the tick, so the panel sees the same time pass on the clock
            // as in the frame it is given.
            HeadlessAdvanceTime(static_cast<uint32_t>(frameMs));
            panel->OnTick(frameMs);
        }
    }

    String savedPlaying;
    String savedStopped;
    std::unique_ptr<BoardView> view;
    std::unique_ptr<ReplayPanel> panel;
};

TEST_F(ReplayTest, ALoadedGameStartsStoppedAtMoveZero) {
    LoadGame();
    EXPECT_EQ(panel->GetMoveTexts().GetCount(), 6);
    EXPECT_EQ(panel->GetSlider().GetMax(), 6);
    // The whole game has been read, six moves, yet the board is taken back to the start. No move
    // is current, so the text carries no mark.
    EXPECT_EQ(panel->GetSlider().GetValue(), 0);
    EXPECT_EQ(panel->GetCurrent(), 0);
    EXPECT_EQ(live->Board().MoveNumber(), 0);
    EXPECT_EQ(Text(), u"1.\te4\te5\n2.\tNf3\tNc6\n3.\tBc4\tNf6\n");
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(Caption(), u"Stopped");
    EXPECT_TRUE(panel->GetSlider().IsEnabled());
    EXPECT_FALSE(panel->GetPlayButton().IsVisible());
    EXPECT_EQ(panel->GetPanelIndex(), kSidePanelReplay);
    EXPECT_EQ(panel->pBody->GetChildCount(), 6);
}

TEST_F(ReplayTest, TheSliderAndJumpsMoveTheBoardAndTheMark) {
    LoadGame();
    ScrollBar& slider = panel->GetSlider();
    // Only the slider is moved here; the board, the current move and the mark must all follow it.
    // The jump buttons are checked the same way, by the slider's value as well as the board.
    slider.StepForward();
    EXPECT_EQ(live->Board().MoveNumber(), 1);
    EXPECT_EQ(Text(), u"1.\t" + kOn + u"e4" + kOff + u"\te5\n2.\tNf3\tNc6\n3.\tBc4\tNf6\n");
    slider.SetValue(4);
    EXPECT_EQ(live->Board().MoveNumber(), 4);
    EXPECT_EQ(panel->GetCurrent(), 4);
    EXPECT_EQ(Text(), u"1.\te4\te5\n2.\tNf3\t" + kOn + u"Nc6" + kOff + u"\n3.\tBc4\tNf6\n");
    slider.StepBack();
    EXPECT_EQ(live->Board().MoveNumber(), 3);
    panel->GetLastButton().OnClick();
    EXPECT_EQ(slider.GetValue(), 6);
    EXPECT_EQ(live->Board().MoveNumber(), 6);
    panel->GetFirstButton().OnClick();
    EXPECT_EQ(slider.GetValue(), 0);
    EXPECT_EQ(live->Board().MoveNumber(), 0);
}

TEST_F(ReplayTest, PlayingStepsEveryTwoSecondsOfFrameTime) {
    LoadGame();
    panel->GetPlayToggle().OnClick();
    ASSERT_TRUE(panel->IsPlaying());
    EXPECT_EQ(Caption(), u"Playing");
    // A step needs more than 2000 ms. At exactly 2000 nothing happens; the next frame makes it
    // 2040, one step is taken and 40 ms are carried over. The 49 frames after that reach 40 + 1960
    // = 2000, again not enough, and one more gives the second step.
    Run(50, 40);  // exactly 2000 ms: not yet
    EXPECT_EQ(panel->GetCurrent(), 0);
    EXPECT_EQ(panel->GetElapsedMs(), 2000u);
    Run(1, 40);
    EXPECT_EQ(panel->GetCurrent(), 1);
    EXPECT_EQ(live->Board().MoveNumber(), 1);
    EXPECT_EQ(panel->GetElapsedMs(), 40u);
    Run(49, 40);
    EXPECT_EQ(panel->GetCurrent(), 1);
    Run(1, 40);
    EXPECT_EQ(panel->GetCurrent(), 2);
}

TEST_F(ReplayTest, ALongFrameTakesSeveralStepsAndKeepsTheRest) {
    LoadGame();
    panel->GetPlayToggle().SetState(true);
    // 4500 ms hold two full steps of 2000, and the remaining 500 count towards the next one, so
    // slow frames do not slow the replay down.
    Run(1, 4500);
    EXPECT_EQ(panel->GetCurrent(), 2);
    EXPECT_EQ(live->Board().MoveNumber(), 2);
    EXPECT_EQ(panel->GetElapsedMs(), 500u);
}

TEST_F(ReplayTest, ReachingTheLastMoveStopsPlaying) {
    LoadGame();
    // Starting at move 5 leaves a single step to the end. Taking it must switch off playing and
    // the toggle together, so that the caption does not go on saying "Playing".
    panel->GetSlider().SetValue(5);
    panel->GetPlayToggle().SetState(true);
    Run(1, 2001);
    EXPECT_EQ(panel->GetCurrent(), 6);
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_FALSE(panel->GetPlayToggle().IsOn());
    EXPECT_EQ(Caption(), u"Stopped");
    // Further time must not carry the replay past its last move.
    Run(10, 2001);
    EXPECT_EQ(panel->GetCurrent(), 6);
    EXPECT_EQ(live->Board().MoveNumber(), 6);
}

TEST_F(ReplayTest, TheHiddenPlayButtonAndTheToggleSwitchPlayingOff) {
    LoadGame();
    panel->GetPlayButton().OnClick();
    EXPECT_TRUE(panel->IsPlaying());
    panel->GetPlayButton().OnClick();
    EXPECT_FALSE(panel->IsPlaying());
    // Time that passes while the replay is stopped makes no steps: 4500 ms would have been enough
    // for two.
    Run(1, 4500);
    EXPECT_EQ(panel->GetCurrent(), 0);
}

TEST_F(ReplayTest, AnEmptyReplayHasNoTextAndDisabledControls) {
    live->Start();
    EXPECT_EQ(Text(), u"");
    EXPECT_FALSE(panel->GetSlider().IsEnabled());
    EXPECT_EQ(panel->GetFirstButton().GetState(), kButtonDisabled);
    EXPECT_EQ(panel->GetLastButton().GetState(), kButtonDisabled);
    // With no moves the toggle can still be switched on, but the replay must not keep running, and
    // after the frame playing is off again.
    panel->GetPlayToggle().SetState(true);
    Run(1, 4500);
    EXPECT_EQ(panel->GetCurrent(), 0);
    EXPECT_FALSE(panel->IsPlaying());
}

TEST_F(ReplayTest, OutsideReplayModeANewGameIsLeftAlone) {
    // The panel was attached in replay mode and the mode changes only now, so this also shows that
    // it is read when the game starts and not remembered from Attach.
    settings.iGameMode = kGameModeVsHuman;
    LoadGame();
    EXPECT_EQ(panel->GetMoveTexts().GetCount(), 0);
    // The board stays at its sixth move: outside replay mode the panel neither lists the game nor
    // rewinds it.
    EXPECT_EQ(live->Board().MoveNumber(), 6);
}

}  // namespace
