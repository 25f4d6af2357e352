/*
 * Checks how RichTextBox and Label lay out and draw text. A box splits its text into runs, gathers
 * runs into lines and lines into pages, and draws a window of lines from the current page; the
 * tests read those tables through the getters and then look at canvas pixels. Characters advance 6
 * pixels with 5 by 8 pixels of ink, and the plain style has 10-pixel lines, which is where the
 * expected numbers come from. The widgets keep pointers to the fixture's styles, so a style
 * changed by a test affects later drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/colour.h"
#include "framework/widgets/label.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/text_style.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

const Colour kInk(255, 255, 255);
const Colour kRedInk(255, 0, 0);
const Colour kPaper(0, 0, 128);

// Mask glyphs are blended, so ink is told apart by channel, not by value.
bool IsWhiteInk(uint16_t p) { return (p >> 11) > 24 && ((p >> 5) & 0x3F) > 48 && (p & 0x1F) > 24; }
// Red ink blended over the black canvas may lose some red but gains no green or blue, so those two
// must be exactly zero.
bool IsRedInk(uint16_t p) { return (p >> 11) > 24 && ((p >> 5) & 0x3F) == 0 && (p & 0x1F) == 0; }

class TextWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWidgetGlobals();
        plain = TextStyle{&tf.font, &kInk, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
        // A copy of plain that differs in text colour alone, so switching between the two leaves
        // the layout unchanged.
        red = plain;
        red.pTextColour = &kRedInk;
    }
    void TearDown() override { ResetWidgetGlobals(); }

    // The characters of every run of line i, runs joined by '|'.
    static std::string LineRuns(const RichTextBox& box, int32_t i) {
        std::string out;
        const TextLine& line = box.GetLine(i);
        // A line owns the runs from iFirstRun up to, but not including, iEndRun. Runs hold offsets
        // into the box's text, so consumed blanks, newlines and style codes belong to no run and
        // drop out of the result.
        for (int32_t r = line.iFirstRun; r < line.iEndRun; ++r) {
            if (r > line.iFirstRun) out += '|';
            const TextRun& run = box.GetRun(r);
            for (int32_t k = 0; k < run.iLength; ++k) {
                // The narrowing is lossless because the test texts are plain ASCII.
                out += static_cast<char>(box.GetText().GetBuffer()[run.iStart + k]);
            }
        }
        return out;
    }
    static std::vector<std::string> Lines(const RichTextBox& box) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < box.GetLineCount(); ++i) out.push_back(LineRuns(box, i));
        return out;
    }
    static void DrawOnce(Widget& w, Canvas& c) {
        c.PushState();
        w.Draw(c);
        c.PopState();
    }

    TestFont tf;
    TextStyle plain;
    TextStyle red;
};

struct WrapCase {
    const char* what;
    const char16_t* text;
    int32_t width;
    std::vector<std::string> lines;
};

// A word stays on the line when it ends before the box width, not on it. "aaaa bbbb" takes 54
// pixels: it fits in 60 but wraps in 54. By the same rule a 30-pixel box cuts a long word after
// four characters, since a fifth would end at 30. At width 0 each line still takes one character,
// which is what lets the layout finish.
TEST_F(TextWidgets, WrapsWordsAtTheBoxWidth) {
    const std::vector<WrapCase> cases = {
        {"fits in one line", u"aaaa bbbb", 60, {"aaaa bbbb"}},
        {"third word wraps, its blank consumed", u"aaaa bbbb cccc", 60, {"aaaa bbbb", "cccc"}},
        {"a word ending exactly at the width wraps", u"aaaa bbbb cccc", 54, {"aaaa", "bbbb", "cccc"}},
        {"newline", u"ab\ncd", 200, {"ab", "cd"}},
        {"empty line between newlines", u"ab\n\ncd", 200, {"ab", "", "cd"}},
        {"style switch splits the run", u"ab\a1cd\a1ef", 200, {"ab|cd|ef"}},
        {"word wider than the box is cut, nothing lost", u"abcdefghijkl", 30, {"abcd", "efgh", "ijkl"}},
        {"cut word then a blank", u"abcdefg hi", 30, {"abcd", "efg", "hi"}},
        {"zero width still ends", u"ab c", 0, {"a", "b", "c"}},
        {"code at the very end", u"ab\a", 200, {"ab"}},
    };
    for (const WrapCase& c : cases) {
        RichTextBox box(nullptr, &plain);
        box.SetWidth(c.width);
        box.SetText(String(c.text));
        EXPECT_EQ(Lines(box), c.lines) << c.what;
    }
}

// A code is \a and a digit. Naming another slot switches to it; naming the slot already in use
// goes back to slot 0, as the second \a2 does. An unknown digit keeps the slot but still starts a
// new run, hence five runs.
TEST_F(TextWidgets, StyleCodesSwitchSlotsAndReturnToSlotZero) {
    RichTextBox box(nullptr, &plain);
    box.SetStyle(1, &red);
    box.SetStyle(2, &red);
    box.SetText(String(u"a\a1b\a2c\a2d\a9e"));
    ASSERT_EQ(box.GetRunCount(), 5);
    const int expected[] = {0, 1, 2, 0, 0};  // digit 9 names no slot: unchanged
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(box.GetRun(i).uStyle, expected[i]) << i;
    EXPECT_EQ(Lines(box), (std::vector<std::string>{"a|b|c|d|e"}));
}

TEST_F(TextWidgets, TabJumpsToTheStopWhateverTheWidthBefore) {
    RichTextBox box(nullptr, &plain);
    box.SetTabStop(0, 24);
    box.SetTabStop(1, 30);
    box.SetText(String(u"a\tb\tc"));
    ASSERT_EQ(box.GetRunCount(), 3);
    // The offset is the stop less the width of the text before it. The second stop counts from the
    // first, not from the line start, so c lies at 24 + 30 = 54.
    EXPECT_EQ(box.GetRun(1).iTabOffset, 24 - 6);
    EXPECT_EQ(box.GetRun(2).iTabOffset, 30 - 6);
    EXPECT_EQ(box.GetLine(0).iWidth, 24 + 30 + 6);

    // Changed after the layout was made: the box reads the margin through its style pointer when
    // it draws.
    plain.margins.iLeft = 3;
    box.SetPosition(Point{10, 20});
    Canvas canvas(200, 60);
    DrawOnce(box, canvas);
    EXPECT_TRUE(IsWhiteInk(PixelAt(canvas, 10 + 3, 20)));       // a
    EXPECT_TRUE(IsWhiteInk(PixelAt(canvas, 10 + 3 + 24, 20)));  // b at the stop
    EXPECT_EQ(PixelAt(canvas, 10 + 3 + 23, 20), 0);
    EXPECT_TRUE(IsWhiteInk(PixelAt(canvas, 10 + 3 + 54, 20)));  // c one stop further
}

TEST_F(TextWidgets, StyledRunsDrawInTheirOwnColour) {
    RichTextBox box(nullptr, &plain);
    box.SetStyle(1, &red);
    box.SetText(String(u"a\a1b\a1c"));
    Canvas canvas(100, 20);
    DrawOnce(box, canvas);
    EXPECT_TRUE(IsWhiteInk(PixelAt(canvas, 0, 0)));
    EXPECT_TRUE(IsRedInk(PixelAt(canvas, 6, 0)));
    EXPECT_TRUE(IsWhiteInk(PixelAt(canvas, 12, 0)));
}

TEST_F(TextWidgets, PageBreakEndsThePageAndOnlyItIsShown) {
    RichTextBox box(nullptr, &plain);
    box.SetRect(Rect{0, 0, 100, 300});  // 30 lines per page
    box.SetText(String(u"a\nb\nc\fd\ne"));
    EXPECT_EQ(box.GetLinesPerPage(), 30);
    EXPECT_EQ(box.GetLineCount(), 5);
    ASSERT_EQ(box.GetPageCount(), 2);
    EXPECT_EQ(box.GetPage(0).iEndLine, 3);
    Canvas canvas(100, 300);
    DrawOnce(box, canvas);
    for (int32_t line = 0; line < 5; ++line) {
        EXPECT_EQ(CountNot(canvas, Rect{0, line * 10, 100, 10}, 0) > 0, line < 3) << line;
    }
}

TEST_F(TextWidgets, LinesPerPageAndScrolling) {
    RichTextBox low(nullptr, &plain);
    low.SetRect(Rect{0, 0, 100, 5});
    low.SetText(String(u"x"));
    // 5 / 10 gives no full line, but a page never holds fewer than one.
    EXPECT_EQ(low.GetLinesPerPage(), 1);

    RichTextBox box(nullptr, &plain);
    box.SetLinesPerPage(4);
    EXPECT_EQ(box.GetOwnRect().iHeight, 40);
    box.SetText(String(u"0\n1\n2\n3\n4\n5\n6\n7\n8\n9"));
    ASSERT_EQ(box.GetLineCount(), 10);
    // Scrolling is limited to line count less window, 10 - 4 = 6, and to 0 at the other end.
    box.ScrollToLine(100);
    EXPECT_EQ(box.GetFirstVisibleLine(), 6);  // the last full window
    box.ScrollToLine(3);
    EXPECT_EQ(box.GetFirstVisibleLine(), 3);
    box.ScrollToLine(-4);
    EXPECT_EQ(box.GetFirstVisibleLine(), 0);
    box.ScrollToLine(3);
    Canvas canvas(100, 60);
    DrawOnce(box, canvas);
    // Lines 3..6 are shown from the top.
    EXPECT_GT(CountNot(canvas, Rect{0, 30, 100, 10}, 0), 0);
    EXPECT_EQ(CountNot(canvas, Rect{0, 40, 100, 20}, 0), 0);

    RichTextBox single(nullptr, &plain);
    single.SetLinesPerPage(4);
    single.SetText(String(u"0\n1"));
    // With two lines in a window of four the limit would be negative, so the first line stays 0.
    single.ScrollToLine(1);
    EXPECT_EQ(single.GetFirstVisibleLine(), 0);
}

TEST_F(TextWidgets, EmptyTextLeavesNoLinesAndDrawsOnlyTheBackground) {
    TextStyle backed = plain;
    backed.pBackground = &kPaper;
    RichTextBox box(nullptr, &backed);
    box.SetRect(Rect{2, 2, 20, 10});
    box.SetText(String(u"abc"));
    // Text is laid out first, so emptying it has old lines and pages to clear away.
    box.SetText(String());
    EXPECT_EQ(box.GetLineCount(), 0);
    EXPECT_EQ(box.GetPageCount(), 0);
    Canvas canvas(30, 20);
    DrawOnce(box, canvas);
    EXPECT_EQ(CountNot(canvas, Rect{2, 2, 20, 10}, kPaper.ToRgb565()), 0);
    EXPECT_EQ(PixelAt(canvas, 1, 1), 0);
}

TEST_F(TextWidgets, RelayoutShrinksToTheLinesUsed) {
    RichTextBox box(nullptr, &plain);
    box.SetRect(Rect{0, 0, 200, 100});
    box.SetText(String(u"aa bb\ncccc\nd"));
    EXPECT_EQ(box.GetWidestLine(), 30);
    EXPECT_EQ(box.GetLineText(1), String(u"cccc"));
    EXPECT_TRUE(box.GetLineText(7).IsEmpty());
    box.Relayout();
    EXPECT_EQ(box.GetOwnRect().iHeight, 30);
    EXPECT_EQ(box.GetLinesPerPage(), 3);
    // "aa bb" is exactly 30 wide and would wrap in a box of 30, giving four lines. The width
    // therefore changes without a new layout.
    box.FitWidthToText();
    EXPECT_EQ(box.GetOwnRect().iWidth, 30);
    EXPECT_EQ(box.GetLineCount(), 3);  // no re-wrap
}

TEST_F(TextWidgets, BoxInvalidatesOnlyOnRealChanges) {
    RichTextBox box(nullptr, &plain);
    box.SetText(String(u"abc"));
    box.SetDirty(false);
    // The argument refers to the box's own text, so SetText has to cope with source and target
    // being the same.
    box.SetText(box.GetText());  // its own buffer
    box.SetRect(box.GetOwnRect());
    box.SetPosition(box.GetPosition());
    box.SetWidth(box.GetOwnRect().iWidth);
    EXPECT_FALSE(box.IsDirty());
    box.SetPosition(Point{1, 1});
    EXPECT_TRUE(box.IsDirty());
}

TEST_F(TextWidgets, LabelSizesToItsTextWithVerticalMarginsTwice) {
    TextStyle style = plain;
    style.iLineHeight = 12;
    style.margins = Margins{2, 2, 1, 1};
    Label label(nullptr, String(u"abc"), &style);
    // Width is 3 * 6 plus the side margins, 22. Height is 12 + 2 * (1 + 1) = 16, with the top and
    // bottom margins counted twice.
    EXPECT_EQ(label.GetSize(), (Point{18 + 4, 16}));
    label.SetText(String(u"abcdef"));
    EXPECT_EQ(label.GetSize().iX, 36 + 4);

    label.SetDirty(false);
    label.SetText(String(u"abcdef"));
    label.SetPosition(label.GetPosition());
    label.SetRect(label.GetOwnRect());
    EXPECT_FALSE(label.IsDirty());
    label.SetPosition(Point{3, 4});
    EXPECT_TRUE(label.IsDirty());
}

TEST_F(TextWidgets, LabelDrawsInsideItsMarginsWithAnUnderline) {
    TextStyle style = plain;
    style.margins = Margins{2, 2, 1, 1};
    style.bUnderline = 1;
    Label label(nullptr, String(u"ab"), &style);
    label.SetPosition(Point{10, 5});
    Canvas canvas(60, 30);
    DrawOnce(label, canvas);
    EXPECT_TRUE(IsWhiteInk(PixelAt(canvas, 12, 6)));
    EXPECT_EQ(PixelAt(canvas, 11, 6), 0);
    EXPECT_EQ(PixelAt(canvas, 12, 5), 0);
    EXPECT_EQ(CountNot(canvas, Rect{12, 6, 12, 8}, 0), 2 * 5 * 8);
    // Underline at top margin + font height + 1 - descent, across the label.
    EXPECT_EQ(CountNot(canvas, Rect{0, 5 + 1 + 8 + 1, 60, 1}, 0), label.GetSize().iX);
    // The underline is a solid line, not a blended glyph, so its pixel matches the ink colour
    // exactly.
    EXPECT_EQ(PixelAt(canvas, 12, 15), kInk.ToRgb565());

    // The style still asks for an underline, yet a label without text draws none.
    Label empty(nullptr, &style);
    Canvas blank(20, 20);
    DrawOnce(empty, blank);
    EXPECT_EQ(CountNot(blank, Rect{0, 0, 20, 20}, 0), 0);
}

}  // namespace
