// The player panels over the pack the build makes: their contents and
// arrangements, the clock that is only rewritten when its second changes,
// the turn marker and frame, the swap of both panels on a tap, the fixed
// names of tutorial games, and two panels fed from a session's clock and
// turn frame by frame over virtual time.
#include "screens/player_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/layout.h"
#include "framework/resources/pack.h"
#include "framework/resources/text_table.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/board_model.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "port/device/device.h"
#include "screens/piece_set.h"
#include "screens/ui_skins.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"

namespace {

// Keeps the low byte of each UTF-16 unit, so it compares faithfully only for plain ASCII text. A
// String without a buffer gives an empty result, since the loop would otherwise read through a
// null pointer.
std::string Narrow(const String& s) {
    std::string out;
    if (s.GetBuffer() == nullptr) return out;
    for (const char16_t* p = s.GetBuffer(); *p != 0; ++p) out += static_cast<char>(*p);
    return out;
}

using testtext::Wide;

// The pack, the skins' state pictures and the fonts, for one test; other
// suites of this program close the pack after theirs.
uint8_t* s_scratchBefore = nullptr;

// The scratch bytes and the path are static so that they outlive this call: g_pScratchBuffer
// points into the vector until ClosePack puts the former pointer back. Skins and font images are
// set up only once the pack has opened.
bool OpenPack() {
    static std::vector<uint8_t> scratch(kScratchBufferSize, 0);
    static std::u16string path = Wide(std::string(BW_BINARY_DIR) + "/boardwise.RB");
    s_scratchBefore = g_pScratchBuffer;
    g_pScratchBuffer = scratch.data();
    if (!OpenResourcePackFrom(path.c_str())) return false;
    BuildButtonSkins();
    AttachFontImages();
    return true;
}

// Undoes OpenPack. The image table is global, so each of its pictures is unloaded as well, and
// nothing one test has loaded stays behind for the next. The scratch pointer goes back last.
void ClosePack() {
    CloseResourcePack();
    for (int32_t i = 0; i < kPackImageCount; ++i) (*g_pImages)[i].Unload();
    g_pScratchBuffer = s_scratchBefore;
}

constexpr Rect kWhiteRect{200, 180, 90, 40};
constexpr Rect kBlackRect{200, 10, 90, 40};
// The four places differ from each other and from the corners of the two build rectangles, so a
// panel's corner alone tells where it was put: x is 210 normally and 12 when swapped, y is 12 on
// the far side and 190 on the near side.
constexpr Point kFar{210, 12}, kNear{210, 190}, kFarSwapped{12, 12}, kNearSwapped{12, 190};
// Wide enough that a short name such as "Ann" leaves room in its cell; the flush-right check
// depends on that.
constexpr int32_t kNameWidth = 50;

// Puts its own panel places and name width over the pack's layout for each test, so the expected
// positions follow from the constants above and not from the layout data.
class PlayerPanels : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    PlayerPanels() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        // A failed ASSERT in the base only returns from the base's own function, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(DeviceSelectHeadless());
        ASSERT_TRUE(OpenPack());
        // Both tables are copied whole before the first change, and TearDown writes the copies
        // back.
        points_ = *g_pLayoutPoints;
        rects_ = *g_pLayoutRects;
        SetPoint(PlayerPanel::kFarPoint, kFar);
        SetPoint(PlayerPanel::kNearPoint, kNear);
        SetPoint(PlayerPanel::kFarSwappedPoint, kFarSwapped);
        SetPoint(PlayerPanel::kNearSwappedPoint, kNearSwapped);
        // The word number counts on from the rectangles, which take four values each; taking off 4
        // * kLayoutRectCount leaves the index within aValues.
        g_pLayoutRects->aValues[PlayerPanel::kNameWidthWord - 4 * kLayoutRectCount] = kNameWidth;
        bank_ = new PieceSetBank();
        g_pPieceSetBank = bank_;
        g_pGameSettings = &settings_;
        // Any mode but the tutorial would do: there the fixed side names would replace the names a
        // test sets.
        settings_.iGameMode = kGameModeVsHuman;
    }
    void TearDown() override {
        // The globals let go of the settings and the bank before the bank is deleted, so neither
        // points at a dead object. The layout goes back before the pack closes, and the base is
        // torn down last.
        g_pGameSettings = nullptr;
        g_pPieceSetBank = nullptr;
        delete bank_;
        *g_pLayoutPoints = points_;
        *g_pLayoutRects = rects_;
        ClosePack();
        PackFixture::TearDown();
    }
    // Points lie in the table as x, y pairs: point 3 is values 6 and 7.
    static void SetPoint(int32_t index, Point p) {
        g_pLayoutPoints->aValues[2 * index] = p.iX;
        g_pLayoutPoints->aValues[2 * index + 1] = p.iY;
    }
    static Point Corner(const PlayerPanel& panel) {
        const Rect r = panel.GetRect();
        return Point{r.iX, r.iY};
    }

    LayoutPoints points_;
    LayoutRects rects_;
    PieceSetBank* bank_ = nullptr;
    // Panels read this through g_pGameSettings, so a test that changes the mode here affects the
    // next SetName.
    GameSettings settings_;
};

TEST_F(PlayerPanels, ABuiltPanelShowsItsPlaceholdersAtItsRectangle) {
    PlayerPanel white(nullptr, kWhiteRect, true, nullptr);
    EXPECT_EQ(Corner(white), (Point{kWhiteRect.iX, kWhiteRect.iY}));
    const Margins& out = g_highlightedPlayerPanelFrameSkin.outerMargins;
    // The minimum is the rectangle given to the constructor plus the highlighted frame's outer
    // margins on both sides, which is why the panel may come out larger than that rectangle.
    EXPECT_EQ(white.GetMinimumWidth(), kWhiteRect.iWidth + out.iLeft + out.iRight);
    EXPECT_EQ(white.GetMinimumHeight(), kWhiteRect.iHeight + out.iTop + out.iBottom);
    EXPECT_GE(white.GetRect().iWidth, kWhiteRect.iWidth);
    EXPECT_GE(white.GetRect().iHeight, kWhiteRect.iHeight);
    EXPECT_EQ(white.GetTitle()->IsVisible(), false);
    EXPECT_EQ(Narrow(white.GetNameLabel()->GetText()), "Some Body");
    EXPECT_EQ(Narrow(white.GetClockLabel()->GetText()), "1:30:00");
    // -1 is no real time, so the first SetClock differs from it and is written, whatever its
    // value.
    EXPECT_EQ(white.GetShownSeconds(), -1);
    EXPECT_TRUE(white.IsTurn());
    EXPECT_FALSE(white.IsSwapped());
    EXPECT_EQ(white.GetArrangement(), 0);
    EXPECT_EQ(white.GetFrameSkin(), &g_highlightedPlayerPanelFrameSkin);

    // Name, description, clock, turn marker, side icon.
    ASSERT_EQ(white.pBody->GetChildCount(), 5);
    EXPECT_EQ(white.pBody->GetChild(0), white.GetNameLabel());
    EXPECT_EQ(white.pBody->GetChild(1), white.GetDescriptionLabel());
    EXPECT_EQ(white.pBody->GetChild(2), white.GetClockLabel());
    EXPECT_EQ(white.pBody->GetChild(3), white.GetTurnMarker());
    EXPECT_EQ(white.pBody->GetChild(4), white.GetSideIcon());
    EXPECT_FALSE(white.GetDescriptionLabel()->IsVisible());
    EXPECT_TRUE(white.GetNameLabel()->IsVisible());
    EXPECT_TRUE(white.GetTurnMarker()->IsVisible());
    EXPECT_TRUE(white.GetTurnMarker()->IsKeyOn());
    EXPECT_TRUE(white.GetSideIcon()->IsKeyOn());

    // The king of the panel's colour from the seventh piece set.
    const PieceSet* set = bank_->GetSet(PlayerPanel::kKingPieceSet);
    // Checked first because two null pictures would pass the comparison below. The piece codes
    // differ by side: 0x16 for the white king, 0x26 for the black.
    ASSERT_NE(set->PieceImage(0x16, 1, false), nullptr);
    EXPECT_EQ(white.GetSideIcon()->GetImage(), set->PieceImage(0x16, 1, false));
    PlayerPanel black(nullptr, kBlackRect, false, &white);
    EXPECT_EQ(black.GetSideIcon()->GetImage(), set->PieceImage(0x26, 1, false));
    EXPECT_NE(black.GetSideIcon()->GetImage(), white.GetSideIcon()->GetImage());
}

TEST_F(PlayerPanels, TheArrangementPutsTheNameOnTheFarOrNearSide) {
    PlayerPanel black(nullptr, kBlackRect, false, nullptr);
    black.SetName(String(u"Ann"));
    Label* name = black.GetNameLabel();
    ImageWidget* icon = black.GetSideIcon();
    Label* clock = black.GetClockLabel();

    // The column is as wide as its widest part. The sizes are read anew at each call, because
    // arranging may change them.
    auto columnWidth = [&]() {
        int32_t w = 9;  // the marker's minimum
        for (Widget* x : {static_cast<Widget*>(icon), static_cast<Widget*>(clock)})
            if (x->GetRect().iWidth > w) w = x->GetRect().iWidth;
        return w;
    };

    // 0: the column (icon over clock over marker, centred), a gap, then the
    // name cell with the name flush left.
    black.Arrange(0);
    EXPECT_LT(icon->GetPosition().iY, clock->GetPosition().iY);
    EXPECT_LT(clock->GetPosition().iY, black.GetTurnMarker()->GetPosition().iY);
    // Icon and clock are centred in the column, so the wider one touches its left edge and the
    // smaller x is that edge, as long as one of them is at least as wide as the marker.
    const int32_t left0 = icon->GetPosition().iX < clock->GetPosition().iX ? icon->GetPosition().iX
                                                                            : clock->GetPosition().iX;
    EXPECT_EQ(name->GetPosition().iX, left0 + columnWidth() + PlayerPanel::kNameGap);
    // Twice the middle keeps the sum whole. Centring may lose half a pixel: a 16-wide icon over a
    // 31-wide clock at 0 stands at 7, giving 30 against 31, so a difference of one is allowed.
    const int32_t iconMid = 2 * icon->GetPosition().iX + icon->GetRect().iWidth;
    const int32_t clockMid = 2 * clock->GetPosition().iX + clock->GetRect().iWidth;
    EXPECT_LE(iconMid - clockMid, 1);
    EXPECT_GE(iconMid - clockMid, -1);

    // 1: the name cell first with the name flush right, the gap, the column.
    black.Arrange(1);
    EXPECT_EQ(black.GetArrangement(), 1);
    // A name that filled its cell would look the same flush left and flush right, and the check of
    // its right edge would prove nothing.
    ASSERT_LT(name->GetRect().iWidth, kNameWidth);
    const int32_t left1 = icon->GetPosition().iX < clock->GetPosition().iX ? icon->GetPosition().iX
                                                                            : clock->GetPosition().iX;
    // The contents start at the same left edge as before, now with the 50-wide name cell first: a
    // name 20 wide would begin at left0 + 30 and end at left0 + 50.
    EXPECT_EQ(name->GetPosition().iX + name->GetRect().iWidth, left0 + kNameWidth);
    EXPECT_EQ(left1, left0 + kNameWidth + PlayerPanel::kNameGap);
    EXPECT_EQ(Narrow(clock->GetText()), "1:30:00");
}

TEST_F(PlayerPanels, TheClockIsWrittenOnlyWhenItsSecondChanges) {
    PlayerPanel white(nullptr, kWhiteRect, true, nullptr);
    Label* clock = white.GetClockLabel();
    // 5400 seconds reads just like the placeholder, so only the shown seconds tell that the value
    // was taken.
    white.SetClock(5400);
    EXPECT_EQ(Narrow(clock->GetText()), "1:30:00");
    EXPECT_EQ(white.GetShownSeconds(), 5400);
    // 754 is 12 * 60 + 34.
    white.SetClock(754);
    EXPECT_EQ(Narrow(clock->GetText()), "12:34");
    // Exactly one hour is still written as minutes and seconds, unlike the 5400 above with its
    // hours field.
    white.SetClock(3600);
    EXPECT_EQ(Narrow(clock->GetText()), "60:00");

    // The same value again changes nothing, not even a text set elsewhere.
    clock->SetText(String(u"x"));
    // The panel compares seconds, not texts, so the foreign "x" stays.
    white.SetClock(3600);
    EXPECT_EQ(Narrow(clock->GetText()), "x");

    // After an arrangement the next value is always written.
    white.SetClock(65);
    EXPECT_EQ(Narrow(clock->GetText()), "1:05");
    // Placing arranges the panel again, which brings back the placeholder and sets the shown
    // seconds to -1. Without that reset the same 65 would be skipped below and the placeholder
    // would stay on view.
    white.Place(0);
    EXPECT_EQ(Narrow(clock->GetText()), "1:30:00");
    EXPECT_EQ(white.GetShownSeconds(), -1);
    white.SetClock(65);
    EXPECT_EQ(Narrow(clock->GetText()), "1:05");
}

TEST_F(PlayerPanels, TheTurnShowsTheMarkerAndTheHighlightedFrame) {
    PlayerPanel white(nullptr, kWhiteRect, true, nullptr);
    white.SetTurn(false);
    EXPECT_FALSE(white.IsTurn());
    EXPECT_FALSE(white.GetTurnMarker()->IsVisible());
    EXPECT_EQ(white.GetFrameSkin(), &g_playerPanelFrameSkin);
    // An arrangement keeps the stored turn.
    white.Place(1);
    // The constructor starts with the turn on, so a marker showing here would mean that arranging
    // had gone back to that start.
    EXPECT_FALSE(white.GetTurnMarker()->IsVisible());
    EXPECT_EQ(white.GetFrameSkin(), &g_playerPanelFrameSkin);
    white.SetTurn(true);
    EXPECT_TRUE(white.GetTurnMarker()->IsVisible());
    EXPECT_EQ(white.GetFrameSkin(), &g_highlightedPlayerPanelFrameSkin);
}

TEST_F(PlayerPanels, ATapOnEitherPanelSwapsBothAndASecondTapSwapsThemBack) {
    PlayerPanel white(nullptr, kWhiteRect, true, nullptr);
    PlayerPanel black(nullptr, kBlackRect, false, &white);
    // White was built before black existed, so its link is set afterwards; black got its own
    // through the constructor. A tap on either panel needs the link to reach the other.
    white.SetPartner(&black);
    black.Place(1);
    white.Place(0);
    EXPECT_EQ(Corner(black), kFar);
    EXPECT_EQ(Corner(white), kNear);

    black.OnPenUp(Point{kFar.iX + 2, kFar.iY + 2});
    EXPECT_TRUE(black.IsSwapped());
    EXPECT_TRUE(white.IsSwapped());
    EXPECT_EQ(Corner(black), kFarSwapped);
    EXPECT_EQ(Corner(white), kNearSwapped);

    white.OnPenUp(Point{kNearSwapped.iX + 2, kNearSwapped.iY + 2});
    EXPECT_FALSE(black.IsSwapped());
    EXPECT_FALSE(white.IsSwapped());
    EXPECT_EQ(Corner(black), kFar);
    EXPECT_EQ(Corner(white), kNear);

    // A flipped board: white is the far side, and a swap follows it.
    white.Place(1);
    black.Place(0);
    EXPECT_EQ(Corner(white), kFar);
    // This point lies outside the panel at (210, 190) and the swap still happens: the panel acts
    // on the pen-up itself, not on where it falls.
    black.OnPenUp(Point{0, 0});
    EXPECT_EQ(Corner(white), kFarSwapped);
    EXPECT_EQ(Corner(black), kNearSwapped);

    // A new game's names put both back on their normal places.
    white.SetName(String(u"Ann"));
    black.SetName(String(u"Bob"));
    EXPECT_FALSE(white.IsSwapped());
    EXPECT_FALSE(black.IsSwapped());
    // The swapped flags are already clear here; Place then chooses the point from the flag and the
    // side, 0 for near and 1 for far.
    white.Place(0);
    black.Place(1);
    EXPECT_EQ(Corner(white), kNear);
    EXPECT_EQ(Corner(black), kFar);
}

TEST_F(PlayerPanels, TutorialGamesNameTheSidesWithTheirFixedTexts) {
    PlayerPanel white(nullptr, kWhiteRect, true, nullptr);
    PlayerPanel black(nullptr, kBlackRect, false, &white);
    settings_.iGameMode = kGameModeTutorial;
    white.SetName(String(u"Ann"));
    black.SetName(String(u"Bob"));
    // An empty text would let the comparison below pass with nothing shown.
    EXPECT_FALSE(g_pTexts->Get(741).IsEmpty());
    EXPECT_EQ(Narrow(white.GetNameLabel()->GetText()), Narrow(g_pTexts->Get(741)));
    EXPECT_EQ(Narrow(black.GetNameLabel()->GetText()), Narrow(g_pTexts->Get(740)));
    // The mode is looked at when a name is set, so the same panel takes the given name as soon as
    // the mode changes.
    settings_.iGameMode = kGameModeVsComputer;
    white.SetName(String(u"Ann"));
    EXPECT_EQ(Narrow(white.GetNameLabel()->GetText()), "Ann");
    white.SetDescription(String(u"Club player"));
    EXPECT_EQ(Narrow(white.GetDescriptionLabel()->GetText()), "Club player");
    // Setting the description fills its label but does not show it.
    EXPECT_FALSE(white.GetDescriptionLabel()->IsVisible());
}

// The game screen's share of each frame: both clocks and the side to move.
void Feed(GameSession& session, PlayerPanel& white, PlayerPanel& black) {
    // Called with the current seconds on every frame; SetClock drops the repeats, so the label is
    // rewritten only when the number changes.
    white.SetClock(session.clock.white.iSecondsLeft);
    black.SetClock(session.clock.black.iSecondsLeft);
    const bool blackToMove = session.boardModel.IsBlackToMove();
    white.SetTurn(!blackToMove);
    black.SetTurn(blackToMove);
}

TEST_F(PlayerPanels, PanelsFollowASessionsClockAndTurnOverVirtualTime) {
    HeadlessResetClock();
    // From here time moves only by the steps the test makes, so the texts and repaints can be
    // counted exactly.
    HeadlessSetTickCount(100000);
    GameSession session(&settings_);
    session.boardModel.ResetToStartPosition();
    session.clock.Start(1, false, false);  // five minutes a side
    ASSERT_EQ(session.clock.white.iSecondsLeft, 300);

    PlayerPanel white(nullptr, kWhiteRect, true, nullptr);
    PlayerPanel black(nullptr, kBlackRect, false, &white);
    white.SetPartner(&black);
    white.Place(0);
    black.Place(1);
    ChildList kids{&white, &black};
    ProbeContainer root("root", Rect{0, 0, 320, 240}, &kids);
    // RenderFrame is given no widget and draws from the global root, which here points at a local
    // of this test.
    g_pRootWidget = g_pPenTarget = &root;
    Canvas canvas(320, 240), screen(320, 240);
    RequestFullRedraw();

    std::vector<std::string> whiteShown;
    int32_t clockRepaints = 0;
    // Frame n runs at 40 * n ms, so seconds turn at frames 25, 50, 75 and 100. The loop includes
    // frame 100, or "4:56" would not be reached.
    for (int32_t frame = 0; frame <= 100; ++frame) {  // 4 s at 40 ms a frame
        session.Update();
        Feed(session, white, black);
        // Read after the feed and before the drawing, because drawing clears the mark.
        clockRepaints += white.GetClockLabel()->IsDirty() ? 1 : 0;
        RenderFrame(canvas, screen);
        const std::string text = Narrow(white.GetClockLabel()->GetText());
        // Only changes are noted, so 101 frames shrink to five texts, and a skipped second or a
        // jump back would show up in the list.
        if (whiteShown.empty() || whiteShown.back() != text) whiteShown.push_back(text);
        HeadlessAdvanceTime(40);
    }
    EXPECT_EQ(whiteShown, (std::vector<std::string>{"5:00", "4:59", "4:58", "4:57", "4:56"}));
    // Once for the first value, then once per second: the other frames leave
    // the label alone.
    EXPECT_EQ(clockRepaints, 5);
    EXPECT_EQ(Narrow(black.GetClockLabel()->GetText()), "5:00");
    EXPECT_TRUE(white.IsTurn());
    EXPECT_FALSE(black.IsTurn());
    EXPECT_EQ(white.GetFrameSkin(), &g_highlightedPlayerPanelFrameSkin);
    EXPECT_EQ(black.GetFrameSkin(), &g_playerPanelFrameSkin);

    ASSERT_EQ(Narrow(white.GetClockLabel()->GetText()), "4:56");

    // White moves: black's clock runs and black's panel takes the turn.
    uint32_t move = 0;
    // Row 1 to row 3 in column 4, counted from 0, is e2 to e4. The move stays 0 if none was made,
    // so it is checked before it is played.
    session.boardModel.CreateMove(MakeSquare(1, 4), MakeSquare(3, 4), 0, &move);
    ASSERT_NE(move, 0u);
    ASSERT_EQ(session.PlayMove(move), 1);
    // The last of the 60 frames runs 59 * 40 = 2360 ms after the move: two full seconds, so black
    // goes from 5:00 to 4:58 while white stands still.
    for (int32_t frame = 0; frame < 60; ++frame) {
        session.Update();
        Feed(session, white, black);
        RenderFrame(canvas, screen);
        HeadlessAdvanceTime(40);
    }
    EXPECT_EQ(Narrow(white.GetClockLabel()->GetText()), "4:56");
    EXPECT_EQ(Narrow(black.GetClockLabel()->GetText()), "4:58");
    EXPECT_FALSE(white.IsTurn());
    EXPECT_TRUE(black.IsTurn());
    EXPECT_FALSE(white.GetTurnMarker()->IsVisible());
    EXPECT_TRUE(black.GetTurnMarker()->IsVisible());
    EXPECT_EQ(black.GetFrameSkin(), &g_highlightedPlayerPanelFrameSkin);
    EXPECT_EQ(white.GetFrameSkin(), &g_playerPanelFrameSkin);

    // The drawn panel: something of it reaches the screen at its corner.
    const Rect r = black.GetRect();
    // The pixel at (0, 120) lies clear of both panels and serves as the background; any pixel in
    // black's rectangle that differs from it was drawn by the panel.
    EXPECT_GT(CountNot(screen, r, PixelAt(screen, 0, 120)), 0);
    // The root and both panels are locals, so the widget globals are reset before these go.
    ResetWidgetGlobals();
}

}  // namespace
