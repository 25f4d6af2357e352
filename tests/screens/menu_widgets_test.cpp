// The shared menu widgets over the pack the build makes: time texts, club
// names and opponent remarks, the measuring helpers, the two sprite sheets,
// drop-down lists and selectable lists with their taps, scrolling and
// callbacks, and the menu tile.
#include "screens/menu_widgets.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/resources/text_table.h"
#include "framework/util/random.h"
#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/popup_window.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/text_style.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/opponent.h"
#include "screens/drop_down.h"
#include "screens/portraits.h"
#include "screens/selectable_list.h"
#include "screens/ui_colours.h"
#include "screens/ui_skins.h"
#include "support/text_util.h"

namespace {

// Each UTF-16 unit is cut to its low byte, so the result is faithful only for characters below
// 256. A String without a buffer gives an empty string, just as an empty text does.
std::string Narrow(const String& s) {
    std::string out;
    if (s.GetBuffer() == nullptr) return out;
    for (const char16_t* p = s.GetBuffer(); *p != 0; ++p) out += static_cast<char>(*p);
    return out;
}

using testtext::Wide;

// The pack, the skins' state pictures and the fonts, for one test; other
// suites of this program close the pack after theirs.
class PackEnvironment {
public:
    // The scratch block and the path are function statics, so they are made once and outlive each
    // opening. If the pack does not open, the scratch pointer has already been switched. The
    // fixtures still come out right, because gtest runs TearDown after a failed assertion in SetUp
    // and Close puts the pointer back.
    static bool Open() {
        static std::vector<uint8_t> scratch(kScratchBufferSize, 0);
        static std::u16string path = Wide(std::string(BW_BINARY_DIR) + "/boardwise.RB");
        before_ = g_pScratchBuffer;
        g_pScratchBuffer = scratch.data();
        if (!OpenResourcePackFrom(path.c_str())) return false;
        BuildButtonSkins();
        AttachFontImages();
        return true;
    }
    static void Close() {
        CloseResourcePack();
        // The catalogue's images outlive the pack, so each is unloaded here. Otherwise pixels
        // loaded under this opening would still be there when the next test opens the pack.
        for (int32_t i = 0; i < kPackImageCount; ++i) (*g_pImages)[i].Unload();
        g_pScratchBuffer = before_;
    }

private:
    // One slot holds the earlier scratch pointer between Open and Close, so the pair must not be
    // nested: a second Open would save this class's own buffer here and lose the earlier pointer.
    static uint8_t* before_;
};
uint8_t* PackEnvironment::before_ = nullptr;

// ---- time texts

struct TimeCase {
    uint32_t ms;
    const char* text;
};

TEST(FormatTime, MinutesAndSecondsBelowAnHourAndHoursFromOneHourOn) {
    // Milliseconds are cut to whole seconds first, so 999 reads 0:00 and 3600999 still counts as
    // 3600 seconds. Exactly 3600 seconds keeps the minutes form, 60:00, and the hours form begins
    // at 3601. For 3909000 that is 3909 s = 1 h + 5 min + 9 s. The last case is the largest 32-bit
    // value: 4294967 s less 1193 hours (4294800 s) leaves 167 s, or 2:47.
    const TimeCase cases[] = {
        {5000, "0:05"},       {754000, "12:34"},     {3600000, "60:00"},    {3909000, "1:05:09"},
        {59999, "0:59"},      {60000, "1:00"},       {0, "0:00"},           {999, "0:00"},
        {3599999, "59:59"},   {3600999, "60:00"},    {3601000, "1:00:01"},  {3660000, "1:01:00"},
        {7200000, "2:00:00"}, {36000000, "10:00:00"}, {4294967295u, "1193:02:47"},
    };
    for (const TimeCase& c : cases) EXPECT_EQ(Narrow(FormatTimeMs(c.ms)), c.text) << c.ms;
}

// The seconds form must agree with the milliseconds form, including 3600 staying 60:00, so both
// have to switch to hours at the same point.
TEST(FormatTime, SecondsAreThousandsOfMilliseconds) {
    EXPECT_EQ(Narrow(FormatTimeSeconds(5400)), "1:30:00");
    EXPECT_EQ(Narrow(FormatTimeSeconds(3600)), "60:00");
    EXPECT_EQ(Narrow(FormatTimeSeconds(754)), "12:34");
    // A clock past zero and one past what milliseconds can count stay readable.
    EXPECT_EQ(Narrow(FormatTimeSeconds(-3)), "0:00");
    // INT_MAX seconds times 1000 does not fit 32 bits. The expected text is that of 4294967
    // seconds, the largest whole number of seconds whose milliseconds, 4294967000, still fit below
    // 4294967296.
    EXPECT_EQ(Narrow(FormatTimeSeconds(INT_MAX)), Narrow(FormatTimeMs(4294967u * 1000u)));
}

// ---- text lookups

class MenuTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PackEnvironment::Open()); }
    void TearDown() override { PackEnvironment::Close(); }
};

TEST_F(MenuTexts, ClubNamesInBothForms) {
    // Position c in both arrays holds the text numbers for club c, in its normal and its
    // alternative form. A change in the order of the text table has to be followed here.
    const int32_t normal[3] = {263, 272, 266};
    const int32_t alt[3] = {264, 273, 267};
    for (int32_t c = 0; c < 3; ++c) {
        EXPECT_FALSE(GetClubName(c, false).IsEmpty()) << c;
        EXPECT_FALSE(GetClubName(c, true).IsEmpty()) << c;
        EXPECT_EQ(Narrow(GetClubName(c, false)), Narrow(g_pTexts->Get(normal[c]))) << c;
        EXPECT_EQ(Narrow(GetClubName(c, true)), Narrow(g_pTexts->Get(alt[c]))) << c;
    }
    // One past the last club and one before the first give an empty String, so a caller may pass
    // an index outside 0 to 2 and get no text instead of a neighbouring one.
    EXPECT_TRUE(GetClubName(3, false).IsEmpty());
    EXPECT_TRUE(GetClubName(-1, true).IsEmpty());
}

// Each opponent's remarks are its group's four plus the next group's first;
// the strongest group has no next group, and the number after its last
// remark is the first opponent's name, so it gets its four only.
TEST_F(MenuTexts, RemarksStayInsideTheirGroupAndNeverReachTheNames) {
    // A fixed seed makes the draws the same in every run, so a failure can be repeated.
    SeedRandom(1234);
    for (int32_t i = 0; i < kClubOpponentCount; ++i) {
        // Opponents come in groups of three and each group starts four remarks after the one
        // before. Opponent 7 is in group 2, so its remarks run from 8 to 12, where 12 is the first
        // of group 3. Group 14 starts at 56 and must stop at 59.
        const int32_t g = i / 3;
        const int32_t lo = 4 * g;
        const int32_t hi = g == 14 ? 59 : 4 * g + 4;
        std::set<int32_t> seen;
        for (int32_t k = 0; k < 400; ++k) {
            const int32_t r = PickOpponentRemark(i);
            ASSERT_GE(r, lo) << "opponent " << i;
            ASSERT_LE(r, hi) << "opponent " << i;
            seen.insert(r);
        }
        // The range checks alone would pass if one remark were drawn over and over. Counting the
        // distinct values shows that each number from lo to hi really turns up: five for most
        // groups, four for the last.
        EXPECT_EQ(static_cast<int32_t>(seen.size()), hi - lo + 1) << "opponent " << i;
    }
}

TEST_F(MenuTexts, RemarkTextsComeFromTheirBlocks) {
    SeedRandom(99);
    std::set<std::string> winTexts, lossTexts;
    // Win remarks start at text 513 and loss remarks at 663, and the remark number is added to
    // either. The strongest group's numbers 56 to 59 therefore give texts 569 to 572 and 719 to
    // 722.
    for (int32_t r = 56; r <= 59; ++r) {
        winTexts.insert(Narrow(g_pTexts->Get(513 + r)));
        lossTexts.insert(Narrow(g_pTexts->Get(663 + r)));
    }
    // Text 573 is 513 + 60, the one a remark number one too high would fetch. It must not be
    // empty, or the comparison with it in the loop would prove nothing.
    const std::string firstName = Narrow(g_pTexts->Get(573));
    ASSERT_FALSE(firstName.empty());
    for (int32_t k = 0; k < 300; ++k) {
        // Opponents 44 and 43 both fall in group 14, so the same four remark numbers apply to the
        // win and to the loss block.
        const std::string win = Narrow(GetOpponentWinRemark(44));
        const std::string loss = Narrow(GetOpponentLossRemark(43));
        EXPECT_FALSE(win.empty());
        EXPECT_NE(win, firstName);
        EXPECT_EQ(winTexts.count(win), 1u) << win;
        EXPECT_EQ(lossTexts.count(loss), 1u) << loss;
    }
    // The weakest opponent's remarks: numbers 0-4 of each block.
    std::set<std::string> first;
    for (int32_t r = 0; r <= 4; ++r) first.insert(Narrow(g_pTexts->Get(513 + r)));
    for (int32_t k = 0; k < 50; ++k) EXPECT_EQ(first.count(Narrow(GetOpponentWinRemark(0))), 1u);
}

// ---- measuring

TEST(MenuMeasuring, LongestStringIsTheFirstOfTheMostCharacters) {
    // Two strings share the greatest length, four characters, so the tie rule shows. The checks
    // compare addresses: the result points into the caller's array and is no copy, so it is good
    // only as long as that array.
    const String words[] = {String(u"ab"), String(u"abcd"), String(u"wxyz"), String(u"a")};
    EXPECT_EQ(LongestString(words, 4), &words[1]);
    EXPECT_EQ(LongestString(words, 1), &words[0]);
    // A count of zero still yields the first element, so the array must have one even then. Only a
    // null array gives null.
    EXPECT_EQ(LongestString(words, 0), &words[0]);
    // The same strings in reverse order: "wxyz" now comes before "abcd" and wins the tie, which
    // shows that position decides and not the letters.
    const String* pointers[] = {&words[3], &words[2], &words[1], &words[0]};
    EXPECT_EQ(LongestStringOf(pointers, 4), &words[2]);
    EXPECT_EQ(LongestStringOf(pointers, 0), &words[3]);
    EXPECT_EQ(LongestString(nullptr, 3), nullptr);
}

TEST(MenuMeasuring, WidestWidgetRelaysOutFirst) {
    TestFont tf;
    const TextStyle style{&tf.font, &kColourStyleWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
    Label shortLabel(nullptr, String(u"abc"), &style);
    Label longLabel(nullptr, String(u"abcdefg"), &style);
    // The probe's fixed width of 30 lies between the two labels, 3 and 7 glyphs wide, so the
    // answer must come from comparing all three and not from the last or the first widget.
    Probe wide("wide", Rect{0, 0, 30, 5});
    Widget* list[] = {&shortLabel, &wide, &longLabel};
    EXPECT_EQ(WidestWidget(list, 3), 7 * kTestGlyphWidth);
    EXPECT_EQ(WidestWidget(list, 0), 0);
    // A text changed since the last measure counts at its new width.
    shortLabel.SetText(String(u"abcdefghij"));
    EXPECT_EQ(WidestWidget(list, 3), 10 * kTestGlyphWidth);
}

// ---- sprite sheets

int32_t CountNot(Image* cell, uint16_t value) {
    // The cell is loaded before its size and pixels are read. The result is the number of pixels
    // that differ from value, so 0 means the whole cell has that one colour.
    cell->EnsureLoaded();
    int32_t n = 0;
    for (int32_t y = 0; y < cell->GetSize().iY; ++y)
        for (int32_t x = 0; x < cell->GetSize().iX; ++x) n += *cell->ColourPixel(x, y) != value;
    return n;
}

// Sheets with a colour per cell, so each cell's pixels name their place.
void PaintCells(Image& image, int32_t columns, int32_t rows, int32_t cellW, int32_t cellH) {
    // Each pixel gets its cell's number plus one, so no cell carries 0, the value of a blank
    // pixel. With five columns of 12 by 10 cells, pixel (25, 13) lies in row 1, column 2 and gets
    // 1 * 5 + 2 + 1 = 8, the mark of cell 7.
    image.Create(columns * cellW, rows * cellH, kImageFormatColour);
    for (int32_t y = 0; y < rows * cellH; ++y)
        for (int32_t x = 0; x < columns * cellW; ++x)
            *image.ColourPixel(x, y) = static_cast<uint16_t>((y / cellH) * columns + x / cellW + 1);
}

TEST(MenuSpriteSheets, IconsAndPortraitsFiveToARow) {
    Image icons, portraits;
    // The two sheets have different cell sizes, so a lookup that went to the wrong sheet would
    // show in the size checks. Five columns by 6 and by 9 rows give the 30 icons and 45 portraits
    // counted below.
    PaintCells(icons, 5, 6, 12, 10);
    PaintCells(portraits, 5, 9, 16, 14);
    BuildMenuSheetsFrom(&icons, &portraits);
    const Point iconSize{12, 10};
    const Point portraitSize{16, 14};
    ASSERT_GT(iconSize.iX, 0);
    ASSERT_GT(portraitSize.iY, 0);
    for (int32_t i = 0; i < 30; ++i) {
        ASSERT_NE(GetPortraitImage(GetProfileIcon(i)), nullptr) << i;
        EXPECT_EQ(GetPortraitImage(GetProfileIcon(i))->GetSize(), iconSize);
    }
    for (int32_t i = 0; i < 45; ++i) {
        ASSERT_NE(GetPortraitImage(GetOpponentPortrait(i)), nullptr) << i;
        EXPECT_EQ(GetPortraitImage(GetOpponentPortrait(i))->GetSize(), portraitSize);
    }
    // An index past either end, or a cell of kind kNone, gives a null picture, whether the cell
    // comes from GetProfileIcon or is put together by hand.
    EXPECT_EQ(GetPortraitImage(GetProfileIcon(30)), nullptr);
    EXPECT_EQ(GetPortraitImage(PortraitCell{PortraitCell::kProfileIcons, 30}), nullptr);
    EXPECT_EQ(GetPortraitImage(PortraitCell{PortraitCell::kOpponentPortraits, -1}), nullptr);
    EXPECT_EQ(GetPortraitImage(PortraitCell{PortraitCell::kOpponentPortraits, 45}), nullptr);
    EXPECT_EQ(GetPortraitImage(PortraitCell{PortraitCell::kNone, 0}), nullptr);
    // Cell n is column n mod 5 of row n / 5: its pixels carry n + 1.
    for (int32_t n : {0, 4, 5, 17, 44}) {
        // Portrait 17 is column 2 of row 3, so all its pixels must be 18. Cells 4 and 5 sit on
        // either side of the first row's end, and 44 is the last cell of the sheet.
        Image* cell = GetPortraitImage(GetOpponentPortrait(n));
        EXPECT_EQ(CountNot(cell, n + 1), 0) << n;
    }
    for (int32_t n : {0, 9, 29}) EXPECT_EQ(CountNot(GetPortraitImage(GetProfileIcon(n)), n + 1), 0) << n;
    // After the release even valid cells give null, so callers have to fetch pictures again once
    // the sheets are rebuilt.
    ReleaseMenuSheets();
    EXPECT_EQ(GetPortraitImage(GetProfileIcon(0)), nullptr);
    EXPECT_EQ(GetPortraitImage(GetOpponentPortrait(0)), nullptr);
}

// ---- lists

struct LineLog {
    // Lines in the order the callback delivered them. A repeated report stays visible as a second
    // entry, which the tests on scrolling rely on.
    std::vector<int32_t> lines;
    void Heard(int32_t line) { lines.push_back(line); }
};

// The pointers are not owned. They refer to popups of scenes that live only inside a test body, so
// SetUp clears the list before the next test looks at it.
std::vector<Widget*> s_overlays;
void RecordOverlay(Widget* w) {
    s_overlays.push_back(w);
    w->SetVisible(true);
}

String Items(int32_t n) {
    std::u16string text;
    for (int32_t i = 0; i < n; ++i) {
        // The break goes between items and not after the last, so Items(25) makes 25 lines and no
        // empty 26th that would upset the line counts. Zero items give an empty text.
        if (i > 0) text += u'\n';
        text += Wide("Item " + std::to_string(i));
    }
    return String(text.c_str());
}

constexpr int32_t kLineHeight = 10;

class MenuLists : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PackEnvironment::Open());
        ResetWidgetGlobals();
        animateBefore_ = g_bAnimatePopups;
        // With the animation off a popup is fully open or shut as soon as it is told to, so the
        // tests can check its visibility without ticking it. The test of the closing list switches
        // it on again.
        g_bAnimatePopups = 0;
        s_overlays.clear();
        SetOverlayPresenter(&RecordOverlay);
    }
    void TearDown() override {
        // The presenter and the animation flag are globals shared with other suites, so both are
        // put back even when the test failed.
        SetOverlayPresenter(nullptr);
        g_bAnimatePopups = animateBefore_;
        ResetWidgetGlobals();
        PackEnvironment::Close();
    }

    TestFont tf;
    // The style keeps the address of tf's font. Both are members of the fixture, which gtest
    // destroys only after the test body has ended, so they outlive each scene built from them.
    const TextStyle style{&tf.font, &kColourStyleWhite, &kColourNone, 255, 0, 0, kLineHeight, Margins{0, 0, 0, 0},
                          0, 0};
    // This starting value counts only if the pack fails to open: SetUp then stops before saving
    // the flag, and TearDown writes this 1 back.
    uint8_t animateBefore_ = 1;
};

// A root with the page holding the button, and the open popup on top.
struct DropDownScene {
    DropDownScene(const TextStyle* style)
        : list(nullptr, &g_dropDownButtonSkin, &g_scrollBarLook, style, &g_dropListFrameSkin),
          pageKids{&list},
          page("page", Rect{0, 0, 320, 240}, &pageKids),
          rootKids{&page, list.GetPopup()},
          root("root", Rect{0, 0, 320, 240}, &rootKids) {
        list.SetPosition(Point{20, 30});
        g_pRootWidget = g_pPenTarget = &root;
    }
    // The application root's routing: while the overlay is visible every
    // pen event goes to it, else to the pages.
    void Tap(Point p) {
        // While the popup is visible it gets the event wherever the point lies, which is how a tap
        // outside the list can close it.
        Widget* popup = list.GetPopup();
        Widget* target = popup->IsVisible() ? popup : static_cast<Widget*>(&root);
        target->OnPenDown(p);
        // The target is chosen afresh for the release, because the press may itself have shown or
        // hidden the popup.
        target = popup->IsVisible() ? popup : static_cast<Widget*>(&root);
        target->OnPenUp(p);
    }
    // Root y of the middle of line n of the open view.
    int32_t LineY(int32_t n) const {
        return list.GetPopup()->GetView()->GetTextBox()->GetAbsolutePosition().iY + n * kLineHeight + kLineHeight / 2;
    }
    int32_t TextX() const { return list.GetPopup()->GetView()->GetTextBox()->GetAbsolutePosition().iX + 3; }

    // Members are built in the order they are declared, and this order matters: rootKids asks the
    // list for its popup, so the list must already exist, and each child list comes before the
    // container that takes its address.
    DropDownList list;
    ChildList pageKids;
    ProbeContainer page;
    ChildList rootKids;
    ProbeContainer root;
};

TEST_F(MenuLists, DropDownShowsTenLinesScrollsAndPicksTheTappedItem) {
    DropDownScene s(&style);
    LineLog log;
    s.list.SetCallback(MakeMemberCallback(&log, &LineLog::Heard));
    s.list.SetItems(Items(25), false);
    // Selecting from code changes the caption but calls no callback. Only a tapped line does, as
    // the empty log shows.
    s.list.SetSelected(0);
    EXPECT_EQ(Narrow(s.list.GetCaption()), "Item 0");
    EXPECT_TRUE(log.lines.empty());

    DropDownPopup* popup = s.list.GetPopup();
    ScrollTextView* view = popup->GetView();
    RichTextBox* text = view->GetTextBox();
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(text->GetLineCount(), 25);
    EXPECT_EQ(text->GetLinesPerPage(), 10);
    EXPECT_EQ(text->GetOwnRect().iHeight, 10 * kLineHeight);
    EXPECT_TRUE(view->GetVerticalBar()->IsVisible());
    // The bar counts first visible lines: 25 items less a page of 10 leaves 15 as the last
    // position.
    EXPECT_EQ(view->GetVerticalBar()->GetMax(), 15);

    // The click opens the list through the overlay, 6 pixels over the button.
    s.list.OnClick();
    ASSERT_EQ(s_overlays.size(), 1u);
    EXPECT_EQ(s_overlays[0], popup);
    EXPECT_TRUE(popup->IsVisible());
    const Rect button = s.list.GetRect();
    EXPECT_EQ(popup->GetRect().iX, button.iX);
    // The popup starts 6 pixels above the button's lower edge and so covers that strip of it.
    EXPECT_EQ(popup->GetRect().iY, button.iY + button.iHeight - 6);

    // Scrolled by five, line 3 of the view is item 8.
    view->GetVerticalBar()->SetValue(5);
    EXPECT_EQ(text->GetFirstVisibleLine(), 5);
    s.Tap(Point{s.TextX(), s.LineY(3)});
    EXPECT_EQ(log.lines, std::vector<int32_t>{8});
    EXPECT_EQ(Narrow(s.list.GetCaption()), "Item 8");
    EXPECT_FALSE(popup->IsVisible());

    // A tap while closed does nothing.
    popup->OnPenDown(Point{s.TextX(), s.LineY(1)});
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(MenuLists, ATapOutsideTheTextAndBarClosesWithoutAChoice) {
    DropDownScene s(&style);
    LineLog log;
    s.list.SetCallback(MakeMemberCallback(&log, &LineLog::Heard));
    s.list.SetItems(Items(25), false);
    // A selection other than the first, so that the caption check at the end would notice a fall
    // back to item 0.
    s.list.SetSelected(2);
    s.list.Open();
    ASSERT_TRUE(s.list.GetPopup()->IsVisible());
    s.Tap(Point{300, 230});
    EXPECT_FALSE(s.list.GetPopup()->IsVisible());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(Narrow(s.list.GetCaption()), "Item 2");
}

TEST_F(MenuLists, ATapOnTheBarScrollsAndKeepsTheListOpen) {
    DropDownScene s(&style);
    LineLog log;
    s.list.SetCallback(MakeMemberCallback(&log, &LineLog::Heard));
    s.list.SetItems(Items(25), false);
    s.list.Open();
    ScrollBar* bar = s.list.GetPopup()->GetView()->GetVerticalBar();
    CallbackButton* down = bar->GetNextArrow();
    // An arrow without height would have no middle to tap, and the tap below would land somewhere
    // else.
    ASSERT_GT(down->GetRect().iHeight, 0);
    const Point at = down->GetAbsolutePosition();
    const Rect r = down->GetRect();
    // The middle of the arrow in root coordinates. GetRect supplies only the size here, because
    // its position is relative to the parent.
    const Point p{at.iX + r.iWidth / 2, at.iY + r.iHeight / 2};
    s.Tap(p);
    EXPECT_TRUE(s.list.GetPopup()->IsVisible());
    EXPECT_GT(bar->GetValue(), 0);
    EXPECT_EQ(s.list.GetPopup()->GetView()->GetTextBox()->GetFirstVisibleLine(), bar->GetValue());
    EXPECT_TRUE(log.lines.empty());
}

// The number of visible lines that was asked for is kept apart from the page in use. Three items
// shrink the page to 3 and hide the bar, yet twelve items bring back 10, not 3. SetVisibleLines
// takes effect at once, without setting the items again.
TEST_F(MenuLists, ShortListsShrinkTheirPageAndALongerListGetsItBack) {
    DropDownScene s(&style);
    s.list.SetItems(Items(3), false);
    RichTextBox* text = s.list.GetPopup()->GetView()->GetTextBox();
    EXPECT_EQ(text->GetLinesPerPage(), 3);
    EXPECT_FALSE(s.list.GetPopup()->GetView()->GetVerticalBar()->IsVisible());
    s.list.SetItems(Items(12), false);
    EXPECT_EQ(text->GetLinesPerPage(), 10);
    EXPECT_TRUE(s.list.GetPopup()->GetView()->GetVerticalBar()->IsVisible());
    s.list.SetVisibleLines(4);
    EXPECT_EQ(s.list.GetVisibleLines(), 4);
    EXPECT_EQ(text->GetLinesPerPage(), 4);
}

TEST_F(MenuLists, FittedListsTakeTheWidestItemsWidth) {
    DropDownScene s(&style);
    s.list.SetItems(String(u"One\nThree\nTwenty-two\nSix"), true);
    RichTextBox* text = s.list.GetPopup()->GetView()->GetTextBox();
    // "Twenty-two" has ten characters and sets the width. The view is 15 pixels wider than that
    // line, and the button takes the popup's full width and stops sizing itself, so a shorter
    // caption does not make it narrower than its list.
    EXPECT_EQ(text->GetWidestLine(), 10 * kTestGlyphWidth);
    EXPECT_EQ(s.list.GetPopup()->GetView()->GetRect().iWidth, 10 * kTestGlyphWidth + 15);
    EXPECT_EQ(s.list.GetRect().iWidth, s.list.GetPopup()->GetRect().iWidth);
    EXPECT_FALSE(s.list.IsAutoSize());
    s.list.SetSelected(2);
    EXPECT_EQ(Narrow(s.list.GetCaption()), "Twenty-two");
}

// The list's frame springs open and shut; while it shuts a second tap on a
// line is no second choice.
TEST_F(MenuLists, AClosingListTakesNoSecondChoice) {
    // The flag is raised before the scene builds the list and its popup, and the assertion below
    // makes sure the popup has taken the option.
    g_bAnimatePopups = 1;
    DropDownScene s(&style);
    LineLog log;
    s.list.SetCallback(MakeMemberCallback(&log, &LineLog::Heard));
    s.list.SetItems(Items(25), false);
    DropDownPopup* popup = s.list.GetPopup();
    ASSERT_NE(popup->GetOptions() & kPopupAnimated, 0);
    s.list.Open();
    // The limit of 200 ticks, 3000 ms in all, ends the loop even if the movement never settles, so
    // the test then fails at the next check instead of hanging.
    for (int32_t i = 0; i < 200 && popup->GetDirection() != 0; ++i) popup->OnTick(15);
    ASSERT_TRUE(popup->IsOpen());
    s.Tap(Point{s.TextX(), s.LineY(2)});
    EXPECT_EQ(log.lines, std::vector<int32_t>{2});
    // Direction -1 with the popup still visible is the state under test: Tap sends events to a
    // visible popup, so the second tap really reaches the list while it shuts.
    ASSERT_EQ(popup->GetDirection(), -1);
    ASSERT_TRUE(popup->IsVisible());
    s.Tap(Point{s.TextX(), s.LineY(4)});
    EXPECT_EQ(log.lines, std::vector<int32_t>{2});
    EXPECT_EQ(Narrow(s.list.GetCaption()), "Item 2");
    for (int32_t i = 0; i < 200 && popup->GetDirection() != 0; ++i) popup->OnTick(15);
    EXPECT_FALSE(popup->IsVisible());
}

TEST_F(MenuLists, WithoutAnOverlayTheListOpensInPlace) {
    // This removes the presenter set by SetUp. The list then has to show its popup itself, and
    // RecordOverlay must hear nothing.
    SetOverlayPresenter(nullptr);
    DropDownScene s(&style);
    s.list.SetItems(Items(5), false);
    s.list.Open();
    EXPECT_TRUE(s.list.GetPopup()->IsVisible());
    EXPECT_TRUE(s_overlays.empty());
}

TEST_F(MenuLists, TheOpenListIsDrawnBelowTheButton) {
    DropDownScene s(&style);
    s.list.SetItems(Items(25), false);
    s.list.SetSelected(0);
    Canvas canvas(320, 240), screen(320, 240);
    FillCanvasWith(screen, 0);
    // The first frame draws the closed scene and the second, after Open, the popup. No full redraw
    // is requested for the second, so opening must itself mark the area for drawing.
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Rect area = s.list.GetPopup()->GetRect();
    // The top 10 rows are left out, which is more than the 6 by which the popup overlaps the
    // button, so the button's own pixels do not enter the count.
    const Rect below{area.iX, area.iY + 10, area.iWidth, area.iHeight - 10};
    FillCanvasWith(canvas, 0);
    const int32_t closed = CountNot(screen, below, 0);
    s.list.Open();
    RenderFrame(canvas, screen);
    EXPECT_GT(CountNot(screen, below, 0), closed + area.iWidth);
    // "Item 0": five inked columns in each 6-pixel cell but the blank's,
    // over the list's background that shows in the sixth.
    const Point t = s.list.GetPopup()->GetView()->GetTextBox()->GetAbsolutePosition();
    // The sixth column of the first glyph holds no ink, so its top pixel gives the colour behind
    // the text, whatever the skin paints there.
    const uint16_t background = PixelAt(screen, t.iX + 5, t.iY);
    // Six cells are examined, but the blank has no ink: 5 glyphs * 5 columns * the font's height.
    EXPECT_EQ(CountNot(screen, Rect{t.iX, t.iY, 6 * kTestGlyphWidth, kTestFontHeight}, background),
              5 * 5 * kTestFontHeight);
    EXPECT_EQ(CountNot(screen, Rect{t.iX + 5, t.iY, 1, kTestFontHeight}, background), 0);
}

class SelectableScene {
public:
    SelectableScene(const TextStyle* style, int32_t lines, int32_t perPage)
        : list(nullptr, &g_scrollBarLook, style), kids{&list}, root("root", Rect{0, 0, 320, 240}, &kids) {
        list.SetLinesPerPage(perPage);
        list.SetText(Items(lines));
        list.SetPosition(Point{40, 50});
        g_pRootWidget = g_pPenTarget = &root;
    }
    // A point inside line n of the visible page, 4 pixels right of the text's left edge and 2
    // below the line's top. After scrolling, the item hit is n plus the first visible line.
    Point Line(int32_t n) const {
        const Point t = list.GetTextBox()->GetAbsolutePosition();
        return Point{t.iX + 4, t.iY + n * kLineHeight + 2};
    }
    SelectableTextList list;
    ChildList kids;
    ProbeContainer root;
};

TEST_F(MenuLists, SelectableListReportsTappedLinesAndTheSelectionAfterScrolling) {
    SelectableScene s(&style, 20, 5);
    LineLog log;
    s.list.SetLineCallback(MakeMemberCallback(&log, &LineLog::Heard));
    EXPECT_EQ(s.list.GetSelectedLine(), 0);
    ASSERT_TRUE(s.list.GetVerticalBar()->IsVisible());

    // A release alone is enough to choose a line; no press is sent first.
    s.root.OnPenUp(s.Line(2));
    EXPECT_EQ(log.lines, std::vector<int32_t>{2});
    EXPECT_EQ(s.list.GetSelectedLine(), 2);

    // Scrolling tells the owner the selection again, for its highlight.
    s.list.GetVerticalBar()->SetValue(4);
    EXPECT_EQ(s.list.GetTextBox()->GetFirstVisibleLine(), 4);
    EXPECT_EQ(log.lines, (std::vector<int32_t>{2, 2}));

    s.root.OnPenUp(s.Line(0));
    EXPECT_EQ(log.lines.back(), 4);
    s.root.OnPenUp(s.Line(4));
    EXPECT_EQ(log.lines.back(), 8);
    EXPECT_EQ(s.list.GetSelectedLine(), 8);
}

TEST_F(MenuLists, SelectableListTappedBelowItsLastLineCallsNothing) {
    SelectableScene s(&style, 3, 5);
    LineLog log;
    s.list.SetLineCallback(MakeMemberCallback(&log, &LineLog::Heard));
    RichTextBox* text = s.list.GetTextBox();
    ASSERT_EQ(text->GetLineCount(), 3);
    // The box stays five lines high with three lines of text. The taps on rows 3 and 4 therefore
    // hit the box and are turned down for want of a line, not for missing the widget.
    ASSERT_EQ(text->GetOwnRect().iHeight, 5 * kLineHeight);
    s.root.OnPenUp(s.Line(3));
    s.root.OnPenUp(s.Line(4));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(s.list.GetSelectedLine(), 0);
    // A scroll then names a real line, never the tap below the text.
    s.list.ScrollContentTo(0, 0);
    EXPECT_EQ(log.lines, std::vector<int32_t>{0});
    s.root.OnPenUp(s.Line(1));
    EXPECT_EQ(log.lines.back(), 1);
}

TEST_F(MenuLists, ReleasesOnTheBarGoToTheBar) {
    SelectableScene s(&style, 20, 5);
    LineLog log;
    s.list.SetLineCallback(MakeMemberCallback(&log, &LineLog::Heard));
    ScrollBar* bar = s.list.GetVerticalBar();
    const Point at = bar->GetAbsolutePosition();
    s.root.OnPenUp(Point{at.iX + bar->GetRect().iWidth / 2, at.iY + 2});
    // The empty log also rules out a scroll, because a scroll would have reported the selection
    // again.
    EXPECT_TRUE(log.lines.empty());
}

// ---- menu tile

TEST(MenuTileTest, StacksPictureAndCaptionAsTheButtonsFace) {
    ResetWidgetGlobals();
    TestFont tf;
    const TextStyle style{&tf.font, &kColourStyleWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
    Image picture;
    picture.Create(30, 20, kImageFormatColour);
    ImageWidget image(nullptr, Point{0, 0}, &picture);
    Label caption(nullptr, String(u"Play"), &style);
    Label extra(nullptr, String(u"More"), &style);
    LayoutButton button(nullptr, &g_emptySkin);
    // The tile is declared after the widgets it arranges, so it is destroyed before them and never
    // outlives a pointer it was given.
    MenuTile tile(&image, &caption, &extra, &button);

    // The picture and both labels let the pen through, so a tap anywhere on the face counts as a
    // tap on the button.
    EXPECT_TRUE(image.IgnoresPen());
    EXPECT_TRUE(caption.IgnoresPen());
    EXPECT_TRUE(extra.IgnoresPen());
    EXPECT_EQ(caption.GetSize().iX, 4 * kTestGlyphWidth);

    BoxLayout& stack = tile.GetStack();
    // The stack holds the picture, a gap, the caption and a gap. The extra label is given to the
    // tile but is not one of these four, so it adds nothing to the height checked below.
    ASSERT_EQ(stack.GetItemCount(), 4);
    EXPECT_EQ(stack.GetItem(0).pItem, &image);
    EXPECT_EQ(stack.GetItem(1).iKind, LayoutItem::kSpacer);
    EXPECT_EQ(stack.GetItem(2).pItem, &caption);
    EXPECT_EQ(stack.GetItem(3).iKind, LayoutItem::kSpacer);
    EXPECT_EQ(stack.bAutoSizeItems, 0);
    ASSERT_EQ(tile.GetItemCount(), 1);
    EXPECT_EQ(tile.GetItem(0).iAlignment, kAlignVCenter);

    // Picture, 1 pixel, the caption's line, 3 pixels.
    EXPECT_EQ(caption.GetPosition().iY - image.GetPosition().iY, 20 + 1);
    EXPECT_EQ(stack.GetSize().iY, 20 + 1 + caption.GetSize().iY + 3);
    // The picture's 30 pixels set the width, since the four glyphs of "Play" take less. A caption
    // wider than the picture would widen the stack.
    EXPECT_EQ(stack.GetSize().iX, 30);
    const Margins& in = g_emptySkin.captionInsets;
    // The button is sized from its content: the tile plus the skin's caption insets on each side.
    EXPECT_EQ(button.GetRect().iWidth, tile.GetSize().iX + in.iLeft + in.iRight);
    EXPECT_EQ(button.GetRect().iHeight, tile.GetSize().iY + in.iTop + in.iBottom);
    ResetWidgetGlobals();
}

}  // namespace
