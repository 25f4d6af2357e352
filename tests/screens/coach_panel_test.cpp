// The coach and thinking panels over the built pack: the greeting at the
// start and at each new game, remarks on the evaluation's swings that make
// a collapsed panel's tab blink, hints asked for (with the question in a
// rated game) and shown when ready, the hint button following whose turn it
// is, the bubble's layout and drawing, and the empty thinking pane.
#include "screens/coach_panel.h"

#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <vector>

#include "support/png_writer.h"
#include "framework/graphics/image.h"
#include "framework/widgets/box_layout.h"
#include "screens/ui_colours.h"
#include "game/hint_advisor.h"
#include "screens/thinking_panel.h"
#include "side_panel_fixture.h"

namespace {

using namespace sidepanels;

// Each test drives a coach panel with taps, direct listener calls or session broadcasts, then
// reads back the text, tab skin, button state and session flags. SetUp leaves the shared panel
// attached to the session, hung under the root and collapsed, so tests that need it open expand it
// or tap its tab. Blinking and the marking of a remark as read happen in frames, so a check on
// either has to follow a Run. The drawing tests build panels of their own after the picture
// sheets, and must drop the root and those panels before the sheets are released.
class CoachPanelTest : public SidePanelFixture {
protected:
    void SetUp() override {
        SidePanelFixture::SetUp();
        // The tab comes first and the strip second, because the panel's constructor is handed
        // pointers to both.
        tab_.reset(new SidePanelTab(nullptr, T(120), &g_normalTabSkin, nullptr));
        strip_.reset(new BoxLayout(Point{60, 200}, kLayoutHorizontal));
        strip_->AddWidget(tab_.get());
        coach_.reset(new CoachPanel(nullptr, tab_.get(), strip_.get()));
        coach_->Attach(session_.get());
        Hang({coach_.get(), tab_.get()});
        coach_->Relayout();
        coach_->Collapse();
    }
    void TearDown() override {
        // Taken down in the reverse of the order they were built: the root that had the widgets
        // hung on it, then the panel that was given the strip and the tab. The fixture's own
        // TearDown comes last, since the panel was attached to its session.
        root_.reset();
        coach_.reset();
        strip_.reset();
        tab_.reset();
        SidePanelFixture::TearDown();
    }
    std::u16string Shown() { return U(coach_->GetMessageText().GetText()); }
    void PlayE4() {
        uint32_t move = 0;
        // Rows and columns count from 0, so (1, 4) to (3, 4) is e2 to e4. The move starts at 0 so
        // that the assertion can tell when none was created. A failed ASSERT leaves only this
        // helper, and the calling test carries on.
        session_->Board().CreateMove(MakeSquare(1, 4), MakeSquare(3, 4), 0, &move);
        ASSERT_NE(move, 0u);
        ASSERT_EQ(session_->PlayMove(move), 1);
    }

    std::unique_ptr<SidePanelTab> tab_;
    std::unique_ptr<BoxLayout> strip_;
    std::unique_ptr<CoachPanel> coach_;
};

TEST_F(CoachPanelTest, GreetsInABubbleBesideTheCoachWithTheHintButtonBelow) {
    EXPECT_EQ(coach_->GetPanelIndex(), kSidePanelCoach);
    EXPECT_EQ(U(coach_->GetTitle()->GetText()), U(T(kTextCoachPanelTitle)));
    EXPECT_FALSE(T(kTextCoachGreeting).IsEmpty());
    EXPECT_EQ(Shown(), U(T(kTextCoachGreeting)));
    EXPECT_EQ(U(coach_->GetHintButton().GetCaption()), U(T(kTextHintButton)));
    EXPECT_FALSE(coach_->GetOptions() & kPopupOpensWithParent);
    EXPECT_TRUE(coach_->GetCoachImage().IsKeyOn());
    EXPECT_TRUE(coach_->GetPortrait().IsKeyOn());
    EXPECT_EQ(coach_->GetCoachImage().GetImage(), g_pImages->Get(kCoachImage));
    EXPECT_EQ(coach_->GetPortrait().GetImage(), GetPortraitImage(GetOpponentPortrait(kCoachPortrait)));
    ASSERT_NE(coach_->GetPortrait().GetImage(), nullptr);

    // Body children in order: bubble, coach, portrait, text, hint button.
    WidgetContainer* body = coach_->pBody;
    ASSERT_EQ(body->GetChildCount(), 5);
    EXPECT_EQ(body->GetChild(0), &coach_->GetBubble());
    EXPECT_EQ(body->GetChild(1), &coach_->GetCoachImage());
    EXPECT_EQ(body->GetChild(2), &coach_->GetPortrait());
    EXPECT_EQ(body->GetChild(3), &coach_->GetMessageText());
    EXPECT_EQ(body->GetChild(4), &coach_->GetHintButton());

    const Rect text = coach_->GetMessageText().GetRect();
    EXPECT_EQ(text.iWidth, kCoachTextWidth);
    const Rect bubble = coach_->GetBubble().GetOwnRect();
    // The text is inset by 8 at the left and top. The 15 and the 16 take in the tail: a text 50
    // high gives an own rect 74 high, of which the layout counts 66, leaving 8 above the text and
    // 8 below.
    EXPECT_EQ(bubble.iWidth, text.iWidth + 8 + 15);
    EXPECT_EQ(bubble.iHeight, text.iHeight + 8 + 16);
    EXPECT_EQ(text.iX, bubble.iX + 8);
    EXPECT_EQ(text.iY, bubble.iY + 8);
    // Laid out by the bubble less its tail.
    const Rect laid = coach_->GetBubble().GetRect();
    EXPECT_EQ(laid.iWidth, bubble.iWidth - 15);
    EXPECT_EQ(laid.iHeight, bubble.iHeight - 8);
    const Rect coachPicture = coach_->GetCoachImage().GetRect();
    const Rect portrait = coach_->GetPortrait().GetRect();
    // The pictures follow with no gap, measured from the laid-out width. The tail's 15 pixels are
    // left out of the row, so they reach past the bubble's body towards the coach.
    EXPECT_EQ(coachPicture.iX, laid.iX + laid.iWidth);
    EXPECT_EQ(portrait.iX, coachPicture.iX + coachPicture.iWidth);
    // Only heights are compared, which works because the row starts at the top of the body. The
    // tallest of the three places the button, whichever picture is in use.
    const int32_t rowBottom = std::max({laid.iHeight, coachPicture.iHeight, portrait.iHeight});
    EXPECT_EQ(coach_->GetHintButton().GetRect().iY, rowBottom + kCoachHintGap);
}

TEST_F(CoachPanelTest, ARemarkWhileCollapsedMakesTheTabBlinkUntilThePanelIsOpened) {
    EXPECT_FALSE(coach_->HasNews());
    Run(1000);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);

    // Sent through the session and not straight to the panel, so this also proves that Attach in
    // SetUp made the panel a listener.
    session_->BroadcastWithData<const String&>(&GameListener::OnEvalFell, String(u"That knight is in danger."));
    EXPECT_EQ(Shown(), u"That knight is in danger.");
    EXPECT_TRUE(coach_->HasNews());
    // The skin changes about every 400 ms. The extra 5 ms step just past the first change, so the
    // checks at 405, 805 and 1205 ms find attention, normal and attention again.
    Run(405, 405);
    EXPECT_EQ(tab_->GetSkin(), &g_attentionTabSkin);
    Run(400, 400);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
    Run(400, 400);
    EXPECT_EQ(tab_->GetSkin(), &g_attentionTabSkin);
    EXPECT_TRUE(coach_->IsUnread());

    // Opening hides the tab at once, but the news is cleared by a frame, hence the short run
    // before HasNews is checked.
    Tap(*tab_);
    EXPECT_FALSE(tab_->IsVisible());
    Run(15);
    EXPECT_FALSE(coach_->HasNews());

    // Arriving while open, a remark is read at the next frame: collapsing
    // then shows a quiet tab.
    coach_->OnEvalRose(String(u"Well played!"));
    EXPECT_EQ(Shown(), u"Well played!");
    Run(15);
    coach_->Collapse();
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
    Run(2000);
    EXPECT_EQ(tab_->GetSkin(), &g_normalTabSkin);
}

TEST_F(CoachPanelTest, ANewGameBringsTheGreetingBackAndLeavesTheHintButtonAlone) {
    // The remark replaces the greeting first. Otherwise the text check below would pass even if
    // Start did nothing to the bubble.
    coach_->OnEvalRose(String(u"Nice."));
    // Switched off by hand, so that a new game which wrongly enabled the button would show in the
    // state check.
    coach_->GetHintButton().SetEnabled(false);
    session_->Start();
    EXPECT_EQ(Shown(), U(T(kTextCoachGreeting)));
    EXPECT_EQ(coach_->GetHintButton().GetState(), kButtonDisabled);
}

TEST_F(CoachPanelTest, DuringTheComputersTurnTheHintButtonIsOffAndTheBubbleEmpty) {
    // Only the type of the existing player is changed. The test makes black's reply itself, so no
    // search has to finish.
    session_->pBlackPlayer->iType = kPlayerComputer;
    // Something must be in the bubble, and unread, before the move; only then do the empty text
    // and the cleared unread mark show what the move did.
    coach_->OnEvalRose(String(u"Good."));
    PlayE4();
    EXPECT_EQ(coach_->GetHintButton().GetState(), kButtonDisabled);
    EXPECT_EQ(Shown(), u"");
    EXPECT_FALSE(coach_->IsUnread());

    // Black has moved: white, a human, may ask again.
    uint32_t move = 0;
    // This is e7 to e5, with rows counted from 0. It hands the turn back to a human player, which
    // is what enables the button again.
    session_->Board().CreateMove(MakeSquare(6, 4), MakeSquare(4, 4), 0, &move);
    ASSERT_EQ(session_->PlayMove(move), 1);
    EXPECT_EQ(coach_->GetHintButton().GetState(), kButtonNormal);
}

TEST_F(CoachPanelTest, AHintInAnUnratedGameIsAskedForAtOnceAndShownWhenReady) {
    // The clock's time forfeit flag is what makes a game rated for the hint button. With it off,
    // the tap goes straight to the advisor without a question.
    session_->clock.SetTimeForfeit(false);
    coach_->Expand();
    Tap(coach_->GetHintButton());
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_EQ(Shown(), U(T(kTextHintThinking)));
    EXPECT_EQ(session_->bSuspended, 1);
    EXPECT_NE(session_->pHintAdvisor, nullptr);

    // The test broadcasts the answer itself instead of waiting for the advisor. The same event
    // must both show the text and lift the suspension that the request set.
    session_->BroadcastWithData<const String&>(&GameListener::OnHintReady, String(u"Try the knight to f3."));
    EXPECT_EQ(session_->bSuspended, 0);
    EXPECT_EQ(Shown(), u"Try the knight to f3.");
    // The panel is open, yet the hint still counts as unread because no frame has run since it
    // arrived.
    EXPECT_TRUE(coach_->IsUnread());
}

TEST_F(CoachPanelTest, AHintInARatedGameAsksFirstAndCancellingKeepsTheGameRated) {
    session_->clock.SetTimeForfeit(true);
    coach_->OnHintButton();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(U(box_->GetTitle()->GetText()), U(T(kTextHintUnratedTitle)));
    EXPECT_EQ(U(box_->GetTextBox()->GetText()), U(T(kTextHintUnratedQuestion)));
    EXPECT_EQ(U(box_->GetConfirmButton()->GetCaption()), U(T(kTextHintConfirm)));
    EXPECT_EQ(U(box_->GetCancelButton()->GetCaption()), U(T(kTextHintCancel)));
    EXPECT_EQ(session_->pHintAdvisor, nullptr);  // nothing asked yet

    // Cancelling must leave no trace: the game stays rated, no advisor is made, play is not
    // suspended and the greeting stays in the bubble.
    box_->OnCancelClicked();
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_EQ(session_->clock.bTimeForfeit, 1);
    EXPECT_EQ(session_->pHintAdvisor, nullptr);
    EXPECT_EQ(session_->bSuspended, 0);
    EXPECT_EQ(Shown(), U(T(kTextCoachGreeting)));

    // Asked a second time to show that the earlier refusal is not remembered. Confirming then does
    // everything in one call: it clears the rated flag, suspends play and creates the advisor.
    coach_->OnHintButton();
    box_->OnConfirmClicked();
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_EQ(session_->clock.bTimeForfeit, 0);
    EXPECT_EQ(session_->bSuspended, 1);
    EXPECT_NE(session_->pHintAdvisor, nullptr);
    EXPECT_EQ(Shown(), U(T(kTextHintThinking)));
}

TEST_F(CoachPanelTest, WithoutASessionOrAQuestionBoxTheHintButtonDoesNothing) {
    // The button looks for the session through this global, while the panel itself stays attached.
    // A hint that arrives meanwhile is still shown, so displaying one does not depend on the
    // global.
    g_pGameSession = nullptr;
    coach_->OnHintButton();
    coach_->OnHintReady(String(u"Late hint."));
    EXPECT_EQ(Shown(), u"Late hint.");
    EXPECT_FALSE(box_->IsVisible());
    g_pGameSession = session_.get();

    // A rated game is never unrated without the question.
    session_->clock.SetTimeForfeit(true);
    g_pMessageBox = nullptr;
    coach_->OnHintButton();
    // Put back before the checks, so that the tests and teardown that follow find the box again.
    g_pMessageBox = box_.get();
    EXPECT_EQ(session_->clock.bTimeForfeit, 1);
    EXPECT_EQ(session_->pHintAdvisor, nullptr);
    EXPECT_EQ(session_->bSuspended, 0);
}

// Plain pictures of one colour each, so that each shows where it is drawn.
void Paint(Image& image, int32_t width, int32_t height, uint16_t colour) {
    image.Create(width, height, kImageFormatColour);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) *image.ColourPixel(x, y) = colour;
}

TEST_F(CoachPanelTest, TheOpenPanelDrawsTheBubbleThePicturesAndTheText) {
    // Full red and full green in RGB565, so that counting pixels can tell the two pictures apart.
    const uint16_t coachColour = 0xF800, portraitColour = 0x07E0;
    Image portraits;
    // The sheet is 120 by 216 pixels in a single colour, so the result does not depend on which
    // 24-pixel portrait the coach uses.
    Paint(portraits, 5 * 24, 9 * 24, portraitColour);
    BuildMenuSheetsFrom(nullptr, &portraits);
    // Replaced before the panel is built, since its layout takes the picture's size: the width of
    // 30 is checked further down.
    Paint((*g_pImages)[kCoachImage], 30, 40, coachColour);
    {
        SidePanelTab tab(nullptr, T(120), &g_normalTabSkin, nullptr);
        CoachPanel coach(nullptr, &tab, nullptr);
        Hang({&coach});
        coach.Relayout();
        coach.Expand();
        const uint16_t backdrop = kBackdrop;
        Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
        // Both canvases start in the backdrop colour, so any pixel that differs from it afterwards
        // was drawn by the frame.
        FillCanvasWith(canvas, backdrop);
        FillCanvasWith(screen, backdrop);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        const Rect window = coach.GetRect();
        EXPECT_EQ(window.iY + window.iHeight, kScreenHeight);
        EXPECT_EQ(CountNot(screen, Rect{0, 0, kScreenWidth, window.iY}, backdrop), 0);
        EXPECT_GT(CountNot(screen, window, backdrop), window.iWidth * window.iHeight / 2);

        // The pictures stand right of the bubble's body, whole.
        const Rect picture = OnScreen(coach.GetCoachImage());
        const Rect portrait = OnScreen(coach.GetPortrait());
        ASSERT_EQ(picture.iWidth, 30);
        ASSERT_EQ(portrait.iWidth, 24);
        // A count of 0 means every pixel has the picture's colour, so neither the bubble's tail
        // nor the text covers any part of it.
        EXPECT_EQ(CountNot(screen, picture, coachColour), 0);
        EXPECT_EQ(CountNot(screen, portrait, portraitColour), 0);

        // The bubble's body differs from the panel's background around it.
        const Rect bubble = OnScreen(coach.GetBubble());
        const uint16_t panelBlue = kColourPanelBlue.ToRgb565();
        EXPECT_GT(CountNot(screen, bubble, panelBlue), bubble.iWidth * bubble.iHeight / 2);
        // The greeting's letters: emptying the bubble changes the text area.
        const Rect text = OnScreen(coach.GetMessageText());
        // Pixels are kept row by row, and the second pass walks the rectangle in the same order so
        // that the running index matches.
        std::vector<uint16_t> withText;
        for (int32_t y = text.iY; y < text.iY + text.iHeight; ++y)
            for (int32_t x = text.iX; x < text.iX + text.iWidth; ++x) withText.push_back(PixelAt(screen, x, y));
        coach.ShowMessage(String());
        RenderFrame(canvas, screen);
        int32_t changed = 0, i = 0;
        for (int32_t y = text.iY; y < text.iY + text.iHeight; ++y)
            for (int32_t x = text.iX; x < text.iX + text.iWidth; ++x) changed += PixelAt(screen, x, y) != withText[i++];
        // A loose lower limit, because the exact number of changed pixels depends on the font and
        // on the wording of the greeting.
        EXPECT_GT(changed, 50);
        // The root still refers to the local panel, so it has to go before the block ends and
        // destroys that panel. The sheets are released only after both.
        root_.reset();
    }
    ReleaseMenuSheets();
}

// A picture of the open panel with the pack's own pictures, written beside
// the test log: the coach's pointer joins the bubble, the greeting fits it.
TEST_F(CoachPanelTest, APictureOfTheOpenPanel) {
    BuildMenuSheets();
    {
        SidePanelTab tab(nullptr, T(120), &g_normalTabSkin, nullptr);
        CoachPanel coach(nullptr, &tab, nullptr);
        Hang({&coach});
        coach.Relayout();
        coach.Expand();
        Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
        FillCanvasWith(canvas, kBackdrop);
        FillCanvasWith(screen, kBackdrop);
        RequestFullRedraw();
        RenderFrame(canvas, screen);
        const std::string path = std::string(BW_BINARY_DIR) + "/coach_panel.png";
        // The check covers only the writing of the file; how the picture looks is left to whoever
        // opens it.
        EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
        const Rect bubble = coach.GetBubble().GetRect();
        EXPECT_EQ(coach.GetCoachImage().GetPosition().iX, bubble.iX + bubble.iWidth);
        // The greeting must fit on one page of the text box, so that none of it is hidden until
        // scrolled to.
        EXPECT_LE(coach.GetMessageText().GetLineCount(), coach.GetMessageText().GetLinesPerPage());
        root_.reset();
    }
    ReleaseMenuSheets();
}

// ---- thinking panel

TEST_F(CoachPanelTest, TheThinkingPanelIsAnEmptyDraggablePaneWhoseBoxOpensWithIt) {
    SidePanelTab tab(nullptr, T(129), &g_normalTabSkin, nullptr);
    ThinkingPanel thinking(nullptr, &tab, nullptr);
    // The constructor registers the panel with the tab it is given; no further call is needed to
    // link the two.
    EXPECT_EQ(tab.GetPanel(), &thinking);
    EXPECT_EQ(U(thinking.GetTitle()->GetText()), u"THINKING");
    EXPECT_EQ(thinking.GetPanelIndex(), kSidePanelThinking);
    EXPECT_TRUE(thinking.GetOptions() & kPopupDraggable);
    EXPECT_TRUE(thinking.GetTextBox().GetOptions() & kPopupOpensWithParent);
    // The flag alone does not show the box. It stays hidden until the panel is expanded, which the
    // end of the test checks.
    EXPECT_FALSE(thinking.GetTextBox().IsVisible());
    EXPECT_TRUE(thinking.GetTextView().GetTextBox()->GetText().IsEmpty());
    EXPECT_EQ(thinking.GetTextView().GetTextBox()->GetLinesPerPage(), kThinkingTextLines);
    // Sized with its box, so that the box fits when it opens.
    EXPECT_GT(thinking.GetRect().iWidth, kThinkingTextWidth);

    // Collapsing first gives Expand a known starting point, so that the visible panel and box and
    // the hidden tab are its doing.
    thinking.Collapse();
    thinking.Expand();
    EXPECT_TRUE(thinking.IsVisible());
    EXPECT_TRUE(thinking.GetTextBox().IsVisible());
    EXPECT_FALSE(tab.IsVisible());
}

}  // namespace
