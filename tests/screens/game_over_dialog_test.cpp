// The game-over dialog over the built pack: the result and time in its
// title and the sound for every ending code from either side, the players'
// boxes, the championship view with the ladder lines and the remarks, the
// buttons by mode (menus, again into the mode's start state, save replay
// with the ending's code, quit in mode 5), and its drawing.
#include "screens/game_over_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/championship.h"
#include "game/game_sounds.h"
#include "game/game_session.h"
#include "game/human_player.h"
#include "game/pgn_files.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "port/sound/sound_headless.h"
#include "screens/game_state_machine.h"
#include "screens/menu_widgets.h"
#include "screens/portraits.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "support/pack_fixture.h"
#include "support/png_writer.h"
#include "support/text_util.h"

namespace {

using testtext::Wide;
using testtext::CePath;
using testtext::Narrow;

// Reads the file in binary in pieces of up to 4096 bytes. A file that can't be opened gives the
// same empty string as an empty one, so the caller has to assert on the content before searching
// it.
std::string ReadAll(const std::string& path) {
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

// Reads through g_pTexts, so it works only while the pack is open. Tables with static storage are
// set up before any fixture runs, so they can hold text indices but not the texts themselves.
String T(int32_t index) { return g_pTexts->Get(index); }

// The two icons differ, so a dialog that swapped the players' pictures would fail the picture
// checks.
constexpr int32_t kWhiteIcon = 3;
constexpr int32_t kBlackIcon = 7;

// Each test gets its own save block, profile, session, state machine, message box and dialog. The
// dialog finds most of them through globals, so SetUp fills these before it builds the dialog, and
// TearDown takes the dialog away first.
class GameOverDialogTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    GameOverDialogTest() : PackFixture(testsupport::kAnimationOff) {}

    // The mixer runs before the pack is read, so its samples are real.
    void BeforePackOpens() override {
        // The headless output has to be chosen before the SoundSystemRef below is created.
        SoundSelectHeadless();
        sound_.reset(new SoundSystemRef());
    }
    // The sound system outlives the pack: it is let go only once the pack, with the samples in it,
    // has closed.
    void AfterPackCloses() override { sound_.reset(); }

    void SetUp() override {
        PackFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the lines below would go on to build sheets from a pack that did not open.
        if (HasFatalFailure()) return;
        BuildMenuSheets();

        CreateSaveBlock();
        // The tests read and write ladder fields as plain integers, which needs the block in host
        // order. The mode five test asserts this as its starting point.
        SaveBlockToHostOrder();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), kWhiteIcon, String(), String()), kProfileOk);
        manager_->SelectProfile(String(u"Ada"));
        // SelectProfile's outcome isn't looked at directly, so the slot number shows that the
        // profile was found. SetMode and Record both work through this manager.
        ASSERT_GE(manager_->GetCurrentSlot(), 0);
        g_pProfileManager = manager_.get();

        // Both types must be human before CreatePlayers runs, because Seat casts the players to
        // HumanPlayer without a check.
        settings_.iWhiteType = kPlayerHuman;
        settings_.iBlackType = kPlayerHuman;
        session_.reset(new GameSession(&settings_));
        session_->boardModel.ResetToStartPosition();
        session_->CreatePlayers();
        Seat(session_->pWhitePlayer, u"Ada", kWhiteIcon);
        Seat(session_->pBlackPlayer, u"Bob", kBlackIcon);
        g_pGameSession = session_.get();
        // The global points at the fixture's own member, so a test can change the mode or the
        // opponent between two Show calls without building the session again.
        g_pGameSettings = &settings_;

        machine_.reset(new GameStateMachine());
        g_pGameStateMachine = machine_.get();
        box_.reset(new MessageBoxWindow(nullptr, &g_browserFrameSkin, &kValueStyle, &g_backButtonSkin,
                                        &g_startButtonSkin));
        box_->ShowImmediately(false);
        g_pMessageBox = box_.get();
        // Built last, when the session, settings, state machine and message box globals are all
        // set.
        dialog_.reset(new GameOverDialog(nullptr));
        dialog_->ShowImmediately(false);
    }
    void TearDown() override {
        // Everything goes in the reverse order of SetUp, and each global is cleared before its
        // object is freed. The drawing test has already reset the dialog itself, and resetting an
        // empty pointer does nothing.
        dialog_.reset();
        g_pMessageBox = nullptr;
        box_.reset();
        g_pGameStateMachine = nullptr;
        machine_.reset();
        g_pGameSession = nullptr;
        g_pGameSettings = nullptr;
        session_.reset();
        g_pProfileManager = nullptr;
        manager_.reset();
        // One test points this at a player on its own stack, which is gone by the time TearDown
        // runs, so the pointer is only cleared here and not used.
        g_pGameSoundPlayer = nullptr;
        // Must come before the base class closes the pack. After the drawing test this is a second
        // release in a row, so releasing has to work with no sheets built.
        ReleaseMenuSheets();
        PackFixture::TearDown();
    }

    // The cast is unchecked and holds only for a player created while its type was kPlayerHuman.
    // SetMode may change the white type later, but that does not replace the player objects.
    static void Seat(Player* player, const char16_t* name, int32_t icon) {
        ProfileSummary who;
        who.name = String(name);
        who.iIconId = icon;
        static_cast<HumanPlayer*>(player)->SetIdentity(who);
    }
    // Sets the mode and the human's side where that mode keeps it: offline modes and replay use
    // the profile's mode settings, the two network modes use the player types. Black's type stays
    // human throughout, so a network game with humanWhite true has two human types and must still
    // be read as the human playing white. Call it before Show, which works out the winner from
    // this.
    void SetMode(int32_t mode, bool humanWhite) {
        settings_.iGameMode = mode;
        if (mode <= kGameModeChampionship || mode > kGameModeNetworkOnline) {
            // Replay lies above the network modes and takes the versus-computer settings as its
            // starting values. The result is still stored under the mode that was passed in.
            ModeSettings m = manager_->GetModeSettings(mode < kGameModeNetworkLan ? mode : kGameModeVsComputer);
            m.bHumanPlaysWhite = humanWhite ? 1 : 0;
            manager_->SetModeSettings(mode, m);
        } else {
            // Online games tell the human's side by the player types.
            settings_.iWhiteType = humanWhite ? kPlayerHuman : kPlayerNetwork;
        }
    }
    // Returns a reference into the save block, not a copy: an assignment changes the ladder at
    // once, and a change of the block's byte order shows through it.
    ChampionshipRecord& Record() { return *Ladder::Record(manager_->Ladder()); }

    std::unique_ptr<SoundSystemRef> sound_;
    std::unique_ptr<ProfileManager> manager_;
    GameSettings settings_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<GameStateMachine> machine_;
    std::unique_ptr<MessageBoxWindow> box_;
    std::unique_ptr<GameOverDialog> dialog_;
};

// One ending code with what it must produce. The text is an index for T, and the winner is a side,
// so the same row serves for a human on either side.
struct ResultCase {
    int32_t code;
    int32_t text;
    int32_t winner;  // 1 white, 2 black, 3 draw
};

// Codes 1 to 14 once each: white wins by 1, 8, 10 and 12, black by 2, 7, 9 and 11, and the other
// six are draws. The text indices follow no order, so they can't be computed from the code.
const ResultCase kResultCases[] = {
    {1, 112, 1}, {2, 105, 2}, {3, 109, 3},  {4, 108, 3},  {5, 102, 3},  {6, 107, 3},  {7, 110, 2},
    {8, 103, 1}, {9, 111, 2}, {10, 104, 1}, {11, 36, 2}, {12, 26, 1}, {13, 106, 3}, {14, 101, 3},
};

}  // namespace

TEST_F(GameOverDialogTest, EveryCodeGivesItsTextAndTheSoundOfTheHumansSide) {
    // 754000 ms are 754 seconds, that is 12 minutes and 34 seconds, hence the 12:34 expected after
    // the result text.
    session_->clock.iElapsedMs = 754000;
    for (const ResultCase& c : kResultCases) {
        for (bool humanWhite : {true, false}) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << (humanWhite ? " white" : " black"));
            SetMode(kGameModeVsComputer, humanWhite);
            dialog_->Show(c.code);
            // Checked first, because an index missing from the pack could otherwise let two empty
            // texts compare as equal.
            EXPECT_FALSE(T(c.text).IsEmpty());
            EXPECT_EQ(dialog_->resultLabel.GetText(), T(c.text));
            EXPECT_EQ(Narrow(dialog_->GetTitle()->GetText()), Narrow(T(c.text)) + " 12:34");
            // Winner 3 matches neither side, so a draw is not a win for anyone. Code 2 with the
            // human on black compares 2 with 2 and is a win; with the human on white it compares 2
            // with 1 and is a loss.
            const bool won = c.winner == (humanWhite ? 1 : 2);
            EXPECT_EQ(dialog_->HumanWon(), won);
            // The draw is asked for first, since won is false for a draw as well and would pick
            // the losing sound.
            EXPECT_EQ(dialog_->GetSound(), c.winner == 3 ? kSoundGameDrawn : won ? kSoundGameWon : kSoundGameLost);
            EXPECT_EQ(GameOverResultText(c.code), c.text);
        }
    }
    // Any other code keeps the text shown last and counts as a loss.
    SetMode(kGameModeVsComputer, true);
    // Code 13 puts text 106 in the label, and 42 must leave it there. The sound does change, from
    // drawn to lost, so only the text is carried over.
    dialog_->Show(13);
    dialog_->Show(42);
    EXPECT_EQ(dialog_->resultLabel.GetText(), T(106));
    EXPECT_FALSE(dialog_->HumanWon());
    EXPECT_EQ(dialog_->GetSound(), kSoundGameLost);
    // 0 and 15 are the values just outside the table. The lookup itself gives 0 for them; keeping
    // the earlier text is the dialog's doing.
    EXPECT_EQ(GameOverResultText(0), 0);
    EXPECT_EQ(GameOverResultText(15), 0);
}

TEST_F(GameOverDialogTest, TheEndingsSoundIsThePacksSamplePlayedOnTheGameChannel) {
    GameSoundPlayer player;
    g_pGameSoundPlayer = &player;
    constexpr int kFrames = 600;
    // Renders 600 stereo frames, so 1200 samples. Rendering moves the mixer on, so two results can
    // be compared only if the sound was started afresh before each.
    auto render = [] {
        std::vector<int16_t> out(2 * kFrames);
        SoundRenderHeadless(out.data(), kFrames);
        return out;
    };
    // What each of the three samples sounds like from its start.
    std::vector<int16_t> heard[3];
    // The order fixes the indices used below: heard[0] is lost, heard[1] drawn and heard[2] won.
    const int32_t sounds[3] = {kSoundGameLost, kSoundGameDrawn, kSoundGameWon};
    // Each one alone: the ending before it is stopped.
    for (int i = 0; i < 3; ++i) {
        player.GetChannel()->Stop();
        player.Play(g_pSounds->Get(sounds[i]));
        heard[i] = render();
        // An all-zero buffer is silence. If nothing played, the later comparisons would match
        // silence with silence and prove nothing.
        EXPECT_NE(heard[i], std::vector<int16_t>(2 * kFrames, 0)) << sounds[i];
    }
    ASSERT_NE(heard[0], heard[1]);
    ASSERT_NE(heard[1], heard[2]);

    // The human has black here, so white mating or black running out of time expects the losing
    // sound, and black mating the winning one.
    SetMode(kGameModeVsHuman, false);
    struct Case {
        int32_t code;
        int sound;  // index into heard
    } cases[] = {{kResultDrawAgreed, 1}, {kResultWhiteMates, 0}, {kResultBlackMates, 2}, {kResultBlackTimeout, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Stopping first lets the dialog's sound begin at its first sample with nothing else in
        // the mix, which an exact match with the recorded buffer needs.
        player.GetChannel()->Stop();
        dialog_->Show(c.code);
        EXPECT_EQ(render(), heard[c.sound]);
    }
}

TEST_F(GameOverDialogTest, PlayerBoxesShowPictureNameMovesAndTimeUsed) {
    SetMode(kGameModeVsComputer, true);
    session_->clock.white.iMovesMade = 23;
    // 3909000 ms are 3909 seconds: 1 hour, 5 minutes and 9 seconds, shown as 1:05:09 with padded
    // minutes. Black's 59999 ms are cut to 59 seconds, not rounded up to a minute, and without
    // hours the text is 0:59.
    session_->clock.white.iMilliseconds = 3909000;
    session_->clock.black.iMovesMade = 22;
    session_->clock.black.iMilliseconds = 59999;
    dialog_->Show(kResultWhiteMates);

    EXPECT_EQ(Narrow(dialog_->whiteText->GetText()), "Ada\n23 " + Narrow(T(kTextMovesMade)) + "\n1:05:09");
    EXPECT_EQ(Narrow(dialog_->blackText->GetText()), "Bob\n22 " + Narrow(T(kTextMovesMade)) + "\n0:59");
    EXPECT_EQ(dialog_->whitePicture->GetImage(), GetPortraitImage(::GetProfileIcon(kWhiteIcon)));
    EXPECT_EQ(dialog_->blackPicture->GetImage(), GetPortraitImage(::GetProfileIcon(kBlackIcon)));
    // Two missing pictures would also compare as equal above, so this makes sure that there is
    // one.
    ASSERT_NE(dialog_->whitePicture->GetImage(), nullptr);
    EXPECT_TRUE(dialog_->whitePicture->IsKeyOn());
    EXPECT_TRUE(dialog_->blackPicture->IsKeyOn());
    EXPECT_EQ(dialog_->whiteBox->GetTitle()->GetText(), T(kTextWhiteBox));
    EXPECT_EQ(dialog_->blackBox->GetTitle()->GetText(), T(kTextBlackBox));

    // The boxes stand side by side above the buttons; no ladder.
    EXPECT_TRUE(dialog_->blackBox->IsVisible());
    EXPECT_TRUE(dialog_->whiteBox->IsVisible());
    EXPECT_FALSE(dialog_->ladderBox->IsVisible());
    const Rect black = dialog_->blackBox->GetRect();
    const Rect white = dialog_->whiteBox->GetRect();
    // Black's box is on the left and white's on the right, without overlap.
    EXPECT_GE(white.iX, black.iX + black.iWidth);
    EXPECT_EQ(black.iWidth, 151);
    EXPECT_EQ(white.iWidth, 151);
    EXPECT_GT(dialog_->saveButton->GetRect().iY, black.iY + black.iHeight);
    // Picture, then the text to its right.
    EXPECT_GT(dialog_->whiteText->GetRect().iX, dialog_->whitePicture->GetRect().iX);

    EXPECT_TRUE(dialog_->againButton->IsVisible());
    EXPECT_EQ(dialog_->againButton->GetCaption(), T(kTextPlayAgain));
    EXPECT_EQ(dialog_->menuButton->GetCaption(), T(kTextGameOverMenu));
    EXPECT_EQ(dialog_->saveButton->GetCaption(), T(kTextSaveReplay));
    // The state is a set of flags, so only the disabled bit is tested and other bits may be set.
    EXPECT_EQ(dialog_->saveButton->GetState() & kButtonDisabled, 0);
    // Again at the right end of the 308-pixel bar, the save/menu column left.
    const Rect again = dialog_->againButton->GetRect();
    // Measures from the left edge of the save button to the right edge of the again button.
    EXPECT_EQ(again.iX + again.iWidth - dialog_->saveButton->GetRect().iX, 308);
}

TEST_F(GameOverDialogTest, OneMoveIsCountedInTheSingular) {
    SetMode(kGameModeVsComputer, true);
    // Only exactly 1 takes the singular. 0 is plural, and 11 guards against a rule that looks at
    // the last digit.
    const struct {
        int32_t made;
        const char* words;
    } cases[] = {{0, "0 moves"}, {1, "1 move"}, {2, "2 moves"}, {11, "11 moves"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        session_->clock.white.iMovesMade = c.made;
        session_->clock.black.iMovesMade = c.made;
        dialog_->Show(kResultWhiteMates);
        // The line breaks on both sides make the match cover the whole line. Without them "1 move"
        // would also be found in "11 moves" or in a wrong "1 moves".
        EXPECT_NE(Narrow(dialog_->whiteText->GetText()).find(std::string("\n") + c.words + "\n"), std::string::npos)
            << Narrow(dialog_->whiteText->GetText());
    }
    EXPECT_EQ(Narrow(T(kTextOneMoveMade)), "move");
}

TEST_F(GameOverDialogTest, AChampionshipWinShowsTheLossRemarkAndTheLadder) {
    SetMode(kGameModeChampionship, true);
    // Three opponents share a group, and 5 / 3 gives group 1.
    settings_.iOpponentIndex = 5;
    // The level counts from 0 and the round shown from 1, so level 2 appears as round 3. Two
    // opponents are marked as beaten, and two are expected to be left.
    Record().iLevel = 2;
    Record().abBeaten[0] = 1;
    Record().abBeaten[2] = 1;
    Ladder::ResetOutcome(manager_->Ladder());
    dialog_->Show(kResultWhiteMates);

    ASSERT_TRUE(dialog_->HumanWon());
    // Group 1 (opponents 3-5) says one of the loss remarks 4-8.
    const String remark = dialog_->remarkText->GetText();
    // The dialog may pick any of the five remarks, so the test asks only whether the text is one
    // of them: 663 + 4 to 663 + 8, texts 667 to 671.
    bool found = false;
    for (int32_t r = 4; r <= 8; ++r) found = found || remark == T(663 + r);
    EXPECT_TRUE(found) << Narrow(remark);
    EXPECT_EQ(dialog_->ladderText->GetText(), GetOpponentGameOverText(5));
    EXPECT_FALSE(dialog_->ladderText->GetText().IsEmpty());
    EXPECT_TRUE(dialog_->ladderCaption->IsVisible());
    EXPECT_TRUE(dialog_->ladderText->IsVisible());
    EXPECT_EQ(dialog_->ladderCaption->GetText(), T(kTextLadderCaption));
    // Pages of 8 and 4 lines (a shorter text makes its page shorter).
    EXPECT_EQ(dialog_->ladderText->GetLinesPerPage(), std::min(8, dialog_->ladderText->GetLineCount()));
    EXPECT_EQ(dialog_->remarkText->GetLinesPerPage(), std::min(4, dialog_->remarkText->GetLineCount()));
    // After a win in the championship there is no second try at the same game; the loss test below
    // expects the button to be there.
    EXPECT_FALSE(dialog_->againButton->IsVisible());
    EXPECT_EQ(Narrow(dialog_->ladderLine1->GetText()),
              Narrow(GetClubName(0, false)) + " / " + Narrow(T(kTextLadderRound)) + " 3");
    EXPECT_EQ(Narrow(dialog_->ladderLine2->GetText()), "2 " + Narrow(T(kTextOpponentsLeft)));
    EXPECT_EQ(dialog_->opponentPortrait->GetImage(), GetPortraitImage(::GetOpponentPortrait(5)));
    EXPECT_EQ(dialog_->coachImage->GetImage(), g_pImages->Get(1));

    // The ladder replaces the players.
    EXPECT_TRUE(dialog_->ladderBox->IsVisible());
    EXPECT_FALSE(dialog_->blackBox->IsVisible());
    EXPECT_FALSE(dialog_->whiteBox->IsVisible());
    EXPECT_EQ(dialog_->ladderBox->GetTitle()->GetText(), T(kTextLadderBox));
    EXPECT_GE(dialog_->ladderBox->GetRect().iWidth, 308);

    // The remark sits inside the bubble at (6, 5), the bubble wraps it.
    const Rect bubble = dialog_->bubble->GetOwnRect();
    const Rect text = dialog_->remarkText->GetRect();
    EXPECT_EQ(text.iX, bubble.iX + 6);
    EXPECT_EQ(text.iY, bubble.iY + 5);
    EXPECT_EQ(bubble.iWidth, text.iWidth + 19);
    EXPECT_EQ(bubble.iHeight, text.iHeight + 18);
    const Rect inner = dialog_->bubble->GetLayoutRect();
    EXPECT_EQ(inner.iWidth, bubble.iWidth - 15);
    EXPECT_EQ(inner.iHeight, bubble.iHeight - 8);
    const Rect reported = dialog_->bubble->GetRect();
    EXPECT_EQ(inner.iWidth, reported.iWidth);
    EXPECT_EQ(inner.iHeight, reported.iHeight);
    // The coach's pointer stands against the bubble's layout rectangle.
    EXPECT_EQ(dialog_->coachImage->GetPosition().iX, inner.iX + inner.iWidth);
    EXPECT_EQ(dialog_->bubble->GetPiece(0), g_backButtonSkin.GetGrid(0).GetCell(1));
    // From top to bottom: the ladder lines, the bubble, then the caption of the ladder text.
    EXPECT_LT(dialog_->ladderLine1->GetRect().iY, bubble.iY);
    EXPECT_GT(dialog_->ladderCaption->GetRect().iY, bubble.iY + bubble.iHeight);
}

TEST_F(GameOverDialogTest, AChampionshipLossShowsTheWinRemarkAndHidesTheLadderCaption) {
    SetMode(kGameModeChampionship, false);  // the human has black and is mated
    // 40 / 3 gives group 13, whose remarks begin at 4 * 13 = 52. The win remarks start from
    // another base than the loss remarks, so the texts are 513 + 52 to 513 + 56, or 565 to 569.
    settings_.iOpponentIndex = 40;
    // Level 19 is shown as round 20 of the third club, and with no opponent marked as beaten all 4
    // are left.
    Record().iLevel = 19;
    Ladder::ResetOutcome(manager_->Ladder());
    dialog_->Show(kResultWhiteMates);

    ASSERT_FALSE(dialog_->HumanWon());
    EXPECT_EQ(dialog_->GetSound(), kSoundGameLost);
    const String remark = dialog_->remarkText->GetText();
    bool found = false;
    for (int32_t r = 52; r <= 56; ++r) found = found || remark == T(513 + r);
    EXPECT_TRUE(found) << Narrow(remark);
    EXPECT_FALSE(dialog_->ladderCaption->IsVisible());
    EXPECT_FALSE(dialog_->ladderText->IsVisible());
    EXPECT_TRUE(dialog_->againButton->IsVisible());
    EXPECT_EQ(dialog_->againButton->GetCaption(), T(kTextPlayAgain));
    EXPECT_TRUE(dialog_->ladderBox->IsVisible());
    EXPECT_EQ(Narrow(dialog_->ladderLine1->GetText()),
              Narrow(GetClubName(2, false)) + " / " + Narrow(T(kTextLadderRound)) + " 20");
    EXPECT_EQ(Narrow(dialog_->ladderLine2->GetText()), "4 " + Narrow(T(kTextOpponentsLeft)));

    // Clicks the button instead of calling OnAgain, so the link from button to handler is covered
    // too.
    dialog_->againButton->OnClick();
    EXPECT_EQ(machine_->GetCurrent(), kGameStateStartNewGameChessClubChampionship);
}

TEST_F(GameOverDialogTest, LadderLinesFollowTheOutcome) {
    struct Case {
        int16_t level;
        int32_t outcome;
        std::string line1;
        std::string line2;
    };
    const std::string club1 = Narrow(GetClubName(1, false));
    const std::string round = Narrow(T(kTextLadderRound));
    // Without an advance the round shown is the level plus one, so 13 gives 14. After a completed
    // round the level has already moved on, and 9 itself is the number of the round just finished.
    // The three club wins show fixed texts without a number.
    const Case cases[] = {
        {13, kLadderNoAdvance, club1 + " / " + round + " 14", "1 " + Narrow(T(kTextOpponentsLeft))},
        {9, kLadderRoundComplete, club1 + " / " + round + " 9", Narrow(T(kTextNextRound))},
        {7, kLadderClub1Won, Narrow(T(kTextClub1Won)), Narrow(T(kTextClubWonSecondLine))},
        {14, kLadderClub2Won, Narrow(T(kTextClub2Won)), Narrow(T(kTextClubWonSecondLine))},
        {20, kLadderClub3Won, Narrow(T(kTextClub3Won)), Narrow(T(kTextClubWonSecondLine))},
    };
    SetMode(kGameModeChampionship, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        Record().iLevel = c.level;
        // The outcome is written straight into the ladder, so no games have to be played to reach
        // it. It must be set before Show, which builds the lines from it.
        manager_->Ladder().iOutcome = c.outcome;
        dialog_->Show(kResultBlackResigns);
        EXPECT_FALSE(c.line1.empty());
        EXPECT_EQ(Narrow(dialog_->ladderLine1->GetText()), c.line1);
        EXPECT_EQ(Narrow(dialog_->ladderLine2->GetText()), c.line2);
    }
}

TEST_F(GameOverDialogTest, AgainGoesToTheStartStateOfTheModeAndMenuToTheMenus) {
    struct Case {
        int32_t mode;
        bool shown;
        int32_t state;  // -1: no change
    };
    const Case cases[] = {
        {kGameModeVsComputer, true, kGameStateStartNewGameLocalVSComputer},
        {kGameModeVsHuman, true, kGameStateStartNewGameLocalVSHuman},
        {kGameModeExhibition, true, kGameStateStartNewGameChessClubExhibition},
        {kGameModeChampionship, true, kGameStateStartNewGameChessClubChampionship},
        {kGameModeNetworkLan, false, -1},
        {kGameModeNetworkOnline, false, -1},
        {kGameModeReplay, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetMode(c.mode, true);
        // Gives every row the same known state, so a row with -1 can show that nothing was
        // changed.
        machine_->SetState(kGameStatePlaying);
        // A lost game, so the championship offers another try.
        dialog_->Show(kResultBlackMates);
        // Makes the dialog visible for certain, so that the later check proves OnAgain closed it.
        dialog_->SetVisible(true);
        EXPECT_EQ(dialog_->againButton->IsVisible(), c.shown);
        // Called directly because the network modes hide the button. Even there, and in replay,
        // the handler closes the dialog while the state stays as it was.
        dialog_->OnAgain();
        EXPECT_FALSE(dialog_->IsVisible());
        EXPECT_EQ(machine_->GetCurrent(), c.state < 0 ? kGameStatePlaying : c.state);
    }

    SetMode(kGameModeVsHuman, true);
    dialog_->Show(kResultDrawAgreed);
    dialog_->menuButton->OnClick();
    EXPECT_EQ(machine_->GetCurrent(), kGameStateMenus);
}

TEST_F(GameOverDialogTest, ModeFiveHasNoAgainButtonAndQuitsThroughTheSaveBlock) {
    SetMode(kGameModeNetworkOnline, true);
    dialog_->Show(kResultBlackResigns);
    EXPECT_TRUE(dialog_->HumanWon());  // the human's side comes from the player types
    EXPECT_FALSE(dialog_->againButton->IsVisible());
    EXPECT_EQ(dialog_->menuButton->GetCaption(), T(kTextGameOverQuit));
    EXPECT_FALSE(dialog_->menuButton->GetCaption().IsEmpty());

    ASSERT_FALSE(g_SaveBlockDescriptor.bInFileOrder);
    // Also keeps the 5 for comparison. Its two bytes differ, so a swap shows: 0x0005 becomes
    // 0x0500, or 1280. A level of 0 would look the same in either order.
    const int16_t level = Record().iLevel = 5;
    machine_->SetState(kGameStatePlaying);
    dialog_->menuButton->OnClick();
    EXPECT_TRUE(g_SaveBlockDescriptor.bInFileOrder);
    EXPECT_EQ(machine_->GetCurrent(), kGameStatePlaying);  // not the menus
    EXPECT_NE(Record().iLevel, level);                     // the bytes are swapped
    // A second tap leaves the block in file order.
    dialog_->menuButton->OnClick();
    EXPECT_TRUE(g_SaveBlockDescriptor.bInFileOrder);
    // Puts the block back for the rest of the test, which goes on using the profile manager. The
    // level coming back as 5 shows that the second tap did not swap the bytes again.
    SaveBlockToHostOrder();
    EXPECT_EQ(Record().iLevel, level);

    // Another mode gets the menu button back.
    SetMode(kGameModeVsComputer, true);
    // The same dialog object is used again, so Show has to set the caption each time and not only
    // for mode five.
    dialog_->Show(kResultBlackResigns);
    EXPECT_EQ(dialog_->menuButton->GetCaption(), T(kTextGameOverMenu));
    dialog_->menuButton->OnClick();
    EXPECT_EQ(machine_->GetCurrent(), kGameStateMenus);
}

TEST_F(GameOverDialogTest, SaveWritesTheReplayWithTheEndingsCodeOnce) {
    SetMode(kGameModeVsComputer, true);
    uint32_t move = 0;
    // Squares are given as row and column from 0, so this is the pawn move e2 to e4, which the
    // saved file must contain. The move stays 0 if it isn't accepted, and the assertion stops the
    // test before it is played.
    session_->boardModel.CreateMove(MakeSquare(1, 4), MakeSquare(3, 4), 0, &move);
    ASSERT_NE(move, 0u);
    session_->boardModel.MakeMove(move);
    dialog_->Show(kResultWhiteResigns);
    dialog_->saveButton->OnClick();

    EXPECT_NE(dialog_->saveButton->GetState() & kButtonDisabled, 0);
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(box_->GetTitle()->GetText(), T(kTextSaveReplay));
    const std::string text = Narrow(box_->GetTextBox()->GetText());
    // The head runs up to and including the opening quote. The file name is what remains without
    // the closing quote: with a head of 20 characters and a text of 33, the name has 33 - 20 - 1 =
    // 12.
    const std::string head = Narrow(T(kTextReplaySavedAs)) + "\n\"";
    ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
    ASSERT_EQ(text.back(), '"');
    const std::string name = text.substr(head.size(), text.size() - head.size() - 1);
    EXPECT_EQ(name.substr(name.size() - 4), ".pgn");
    EXPECT_TRUE(box_->GetConfirmButton()->IsVisible());
    EXPECT_FALSE(box_->GetCancelButton()->IsVisible());
    EXPECT_EQ(box_->GetConfirmButton()->GetCaption(), T(kTextGameOverOk));

    // White resigned: the file says black won, not an unfinished game.
    const std::string pgn = ReadAll(dir_ + "/replays/" + name);
    ASSERT_FALSE(pgn.empty());
    EXPECT_NE(pgn.find("0-1"), std::string::npos) << pgn;
    // In PGN a lone asterisk ends a game without a result.
    EXPECT_EQ(pgn.find(" *"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("e4"), std::string::npos);

    // Showing again enables the button for one more save.
    dialog_->Show(kResultWhiteResigns);
    // Show also has to hide the message box left open by the first save.
    EXPECT_EQ(dialog_->saveButton->GetState() & kButtonDisabled, 0);
    EXPECT_FALSE(box_->IsVisible());
}

TEST_F(GameOverDialogTest, AFailedSaveShowsTheFailureInQuotesAndStillDisablesTheButton) {
    SetMode(kGameModeVsComputer, true);
    // A file where the replays folder should be: nothing can be written.
    FILE* f = fopen((dir_ + "/replays").c_str(), "wb");
    // The test means something only if this file exists, since it takes the name that the folder
    // would need.
    ASSERT_NE(f, nullptr);
    fclose(f);
    dialog_->Show(kResultDrawAgreed);
    dialog_->saveButton->OnClick();
    // The button goes off after a failure as well, so one Show allows one attempt. The message
    // keeps the form used for a success, with the failure text in the place of the file name.
    EXPECT_NE(dialog_->saveButton->GetState() & kButtonDisabled, 0);
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(Narrow(box_->GetTextBox()->GetText()), Narrow(T(kTextReplaySavedAs)) + "\n\"couldn't save file\"");
}

TEST_F(GameOverDialogTest, ShowClearsTheMessageBoxAndDrawsCentred) {
    ChildList kids{dialog_.get()};
    // The frame is drawn from the root widget, so the dialog needs a container above it to appear
    // on the canvas.
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    SetMode(kGameModeVsHuman, false);
    // Leaves a callback that would go to the menus when the box closes. Show must remove it, and
    // opening and closing the box again below reveals whether it did.
    box_->SetClosedCallback(MakeMemberCallback(dialog_.get(), &GameOverDialog::OnMenu));
    box_->ShowImmediately(true);
    dialog_->Show(kResultStalemate);
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_EQ(dialog_->GetSound(), kSoundGameDrawn);
    box_->ShowImmediately(true);
    box_->ShowImmediately(false);
    EXPECT_NE(machine_->GetCurrent(), kGameStateMenus);  // the old closed callback is gone

    // Sheets of one plain colour each, so the pictures show where they are.
    const uint16_t iconColour = 0xF800, portraitColour = 0x07E0;
    Image icons, portraits;
    // The icon sheet has 5 by 6 cells of 20 pixels and the portrait sheet 5 by 9 cells of 24, so
    // the pictures cut from them have the sizes checked below.
    icons.Create(5 * 20, 6 * 20, kImageFormatColour);
    portraits.Create(5 * 24, 9 * 24, kImageFormatColour);
    for (Image* sheet : {&icons, &portraits})
        for (int32_t y = 0; y < sheet->GetPixelHeight(); ++y)
            for (int32_t x = 0; x < sheet->GetPixelWidth(); ++x)
                *sheet->ColourPixel(x, y) = sheet == &icons ? iconColour : portraitColour;
    BuildMenuSheetsFrom(&icons, &portraits);
    // Shown again after the sheets were replaced, so that the picture widgets take their images
    // from the new ones.
    dialog_->Show(kResultStalemate);
    dialog_->SetVisible(true);
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    const uint16_t backdrop = 0x1234;
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Rect window = dialog_->GetRect();
    // Halving an odd size drops half a pixel, so the centre may be off by one.
    EXPECT_NEAR(window.iX + window.iWidth / 2, kScreenWidth / 2, 1);
    EXPECT_NEAR(window.iY + window.iHeight / 2, kScreenHeight / 2, 1);
    EXPECT_EQ(PixelAt(screen, 0, 0), backdrop);
    EXPECT_GT(CountNot(screen, window, backdrop), window.iWidth * window.iHeight / 2);
    // Each player's picture shows in its box.
    for (ImageWidget* picture : {dialog_->blackPicture, dialog_->whitePicture}) {
        // A widget's position is relative to its parent's content, so the parent's origin is added
        // to get the place on the screen.
        const Point at = picture->GetParent()->GetContentOrigin() + picture->GetPosition();
        const Rect r{at.iX, at.iY, picture->GetSize().iX, picture->GetSize().iY};
        ASSERT_EQ(r.iWidth, 20);
        EXPECT_TRUE(RectContainsPoint(window, Point{r.iX, r.iY}));
        // CountNot counts the pixels that differ from the colour, so 0 means that the whole
        // picture is drawn and nothing covers it.
        EXPECT_EQ(CountNot(screen, r, iconColour), 0);
    }
    // A championship shows the opponent's portrait instead.
    SetMode(kGameModeChampionship, true);
    settings_.iOpponentIndex = 12;
    dialog_->Show(kResultBlackMates);
    RenderFrame(canvas, screen);
    ImageWidget* portrait = dialog_->opponentPortrait;
    const Point at = portrait->GetParent()->GetContentOrigin() + portrait->GetPosition();
    ASSERT_EQ(portrait->GetSize(), (Point{24, 24}));
    EXPECT_EQ(CountNot(screen, Rect{at.iX, at.iY, 24, 24}, portraitColour), 0);
    EXPECT_EQ(CountNot(screen, Rect{0, 0, 1, 1}, backdrop), 0);
    dialog_.reset();  // before the sheets' pictures go
    ReleaseMenuSheets();
}

// Pictures of a result with a long player's name and of a championship
// result with the opponent's remark, written beside the test log: the time
// line under a name that wraps and the remark inside its bubble are seen.
TEST_F(GameOverDialogTest, PicturesOfAResultAndAChampionshipResult) {
    ChildList kids{dialog_.get()};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    // Black gets a new identity with a name long enough to wrap, which pushes the lines below it
    // down.
    Seat(session_->pBlackPlayer, u"Maximilian Oberhausen", kBlackIcon);
    struct Shot {
        const char* name;
        int32_t mode;
        int32_t code;
    } shots[] = {{"players", kGameModeVsHuman, kResultWhiteMates},
                 {"championship", kGameModeChampionship, kResultWhiteMates}};
    for (const Shot& shot : shots) {
        SetMode(shot.mode, true);
        settings_.iOpponentIndex = 7;
        dialog_->Show(shot.code);
        dialog_->SetVisible(true);
        Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
        FillCanvasWith(canvas, 0x4A69);
        FillCanvasWith(screen, 0x4A69);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        const std::string path = std::string(BW_BINARY_DIR) + "/game_over_" + shot.name + ".png";
        EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
        // Every line of each text box is on its page.
        std::vector<RichTextBox*> boxes{dialog_->remarkText};
        if (shot.mode != kGameModeChampionship) boxes = {dialog_->blackText, dialog_->whiteText};
        // More lines than fit a page would leave the rest out of the picture. The player boxes are
        // hidden in the championship, so there only the remark is checked.
        for (RichTextBox* box : boxes) EXPECT_LE(box->GetLineCount(), box->GetLinesPerPage()) << shot.name;
    }
}
