/*
 * Drives a TextEntry through its input handlers and checks the text, cursor position, size, pixels
 * and callbacks that result. Input arrives as pen, character, key and tick calls; the entry must
 * hold focus first, or characters and keys are dropped. The fixture supplies a font whose
 * characters advance 6 pixels, a style with 10-pixel lines, a skin with insets and a green cursor
 * picture. Widget globals outlive a single test, so the fixture resets them before and after each
 * one.
 */
#include <gtest/gtest.h>

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/widgets/text_entry.h"
#include "framework/widgets/text_style.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

const Colour kWhite(255, 255, 255);
const Colour kCursorColour(0, 255, 0);

struct Calls {
    int focus = 0;
    int enter = 0;
    void OnFocus() { ++focus; }
    void OnEnter() { ++enter; }
};

class TextEntryTest : public ::testing::Test {
protected:
    // The outer margins add 2 pixels to the given width and the text inset {2, 3, 1, 1} takes 5
    // off again. A field of 35 is therefore 37 wide and leaves 32 for text.
    TextEntryTest()
        : style{&tf.font, &kWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0},
          skin(nullptr, 0, 2, Margins{2, 2, 2, 2}, nullptr, 0, Margins{2, 3, 1, 1}, Margins{1, 1, 1, 1},
               {&style, nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr, nullptr},
               0x10) {}
    void SetUp() override {
        ResetWidgetGlobals();
        cursor.Create(1, 8, kImageFormatColour);
        for (int32_t y = 0; y < 8; ++y) *cursor.ColourPixel(0, y) = kCursorColour.ToRgb565();
    }
    void TearDown() override { ResetWidgetGlobals(); }
    // Sends each character through OnChar, so typing meets the same focus, length and width checks
    // as real input.
    static void Type(TextEntry& e, const char16_t* s) {
        for (; *s != 0; ++s) e.OnChar(*s);
    }

    // The order matters: style points into tf and skin points at style, and members are built in
    // declaration order.
    TestFont tf;
    TextStyle style;
    ButtonSkin skin;
    Image cursor;
};

TEST_F(TextEntryTest, ConstructionFixesOneLineAndTheWidth) {
    TextEntry entry(nullptr, &skin, 32, 160, &cursor);
    EXPECT_EQ(entry.GetSize(), (Point{162, 10 + 2}));
    EXPECT_FALSE(entry.IsAutoSize());
    EXPECT_EQ(entry.GetLength(), 0);
    EXPECT_TRUE(entry.GetText().IsEmpty());
}

TEST_F(TextEntryTest, KeysAndCharactersOnlyWhileFocused) {
    TextEntry entry(nullptr, &skin, 32, 160, &cursor);
    Type(entry, u"ab");
    entry.OnKeyUp(kKeyLeft, 0);
    EXPECT_EQ(entry.GetLength(), 0);
    EXPECT_FALSE(entry.IsCursorShown());

    entry.OnPenDown(Point{0, 0});
    EXPECT_TRUE(entry.HasFocus());
    EXPECT_EQ(entry.GetState(), kButtonNormal);  // no pressed look
    EXPECT_FALSE(entry.HasPenCapture());
    Type(entry, u"ab");
    EXPECT_EQ(entry.GetText(), String(u"ab"));
    EXPECT_EQ(entry.GetCursor(), 2);
    EXPECT_EQ(entry.GetCaption(), String(u"ab"));
}

TEST_F(TextEntryTest, EditingAtTheCursor) {
    TextEntry entry(nullptr, &skin, 32, 160, &cursor);
    entry.SetFocus();
    Type(entry, u"acd");
    // Two steps left from 3 put the cursor at 1, so b goes in between a and c and the cursor moves
    // on to 2.
    entry.OnKeyUp(kKeyLeft, 0);
    entry.OnKeyUp(kKeyLeft, 0);
    Type(entry, u"b");
    EXPECT_EQ(entry.GetText(), String(u"abcd"));
    EXPECT_EQ(entry.GetCursor(), 2);
    // Code 8 is backspace: it removes the b before the cursor, which steps from 2 back to 1.
    entry.OnChar(8);
    EXPECT_EQ(entry.GetText(), String(u"acd"));
    EXPECT_EQ(entry.GetCursor(), 1);
    // More presses than there are characters, here and to the right below: the cursor stops at 0
    // and at the length, 3.
    for (int i = 0; i < 5; ++i) entry.OnKeyUp(kKeyLeft, 0);
    EXPECT_EQ(entry.GetCursor(), 0);
    entry.OnChar(8);  // at 0: nothing
    EXPECT_EQ(entry.GetText(), String(u"acd"));
    for (int i = 0; i < 5; ++i) entry.OnKeyUp(kKeyRight, 0);
    EXPECT_EQ(entry.GetCursor(), 3);
    entry.OnChar(7);  // not a typed character
    // Cut to eight bits, 300 would turn into 44, a comma, and show up in the text.
    entry.OnChar(300);
    EXPECT_EQ(entry.GetText(), String(u"acd"));
}

TEST_F(TextEntryTest, LengthIsBoundedByTheMaximumAndTheFieldWidth) {
    TextEntry entry(nullptr, &skin, 32, 400, &cursor);
    entry.SetFocus();
    // 400 + 2 - 5 = 397 pixels would hold 66 characters, so here the maximum of 32 is the limit
    // that is met first.
    for (int i = 0; i < 40; ++i) entry.OnChar(u'x');
    EXPECT_EQ(entry.GetLength(), 32);

    entry.SetText(u"0123456789012345678901234567890123456789");
    EXPECT_EQ(entry.GetText(), String(u"01234567890123456789012345678901"));

    // 35 + 2 outer wide, 32 inside the insets: five 6-pixel characters.
    TextEntry narrow(nullptr, &skin, 32, 35, &cursor);
    narrow.SetFocus();
    Type(narrow, u"abcde");
    EXPECT_EQ(narrow.GetText(), String(u"abcde"));
    Type(narrow, u"f");
    EXPECT_EQ(narrow.GetText(), String(u"abcde"));
    // The cursor goes from 5 to 2. X makes the text abXcde with the cursor at 3, which is 36
    // pixels in a space of 32, so the X before the cursor is taken out and the cursor returns to
    // 2.
    narrow.OnKeyUp(kKeyLeft, 0);
    narrow.OnKeyUp(kKeyLeft, 0);
    narrow.OnKeyUp(kKeyLeft, 0);
    Type(narrow, u"X");  // removed again: the character before the cursor
    EXPECT_EQ(narrow.GetText(), String(u"abcde"));
    EXPECT_EQ(narrow.GetCursor(), 2);

    // Too wide with the cursor at the start still ends, keeping the front.
    TextEntry fresh(nullptr, &skin, 32, 35, &cursor);
    fresh.SetText(u"abcdefghij");
    EXPECT_EQ(fresh.GetText(), String(u"abcde"));
}

TEST_F(TextEntryTest, CursorBlinksAndKeysShowIt) {
    TextEntry entry(nullptr, &skin, 32, 160, &cursor);
    entry.SetFocus();
    entry.OnTick(499);
    EXPECT_FALSE(entry.IsCursorShown());
    entry.OnTick(1);
    EXPECT_TRUE(entry.IsCursorShown());
    // 1000 ms hold two blink periods of 500 ms, so both toggles must happen within one call.
    entry.OnTick(1000);
    EXPECT_TRUE(entry.IsCursorShown());  // toggled twice
    entry.OnTick(500);
    EXPECT_FALSE(entry.IsCursorShown());
    entry.OnKeyUp(kKeyRight, 0);
    EXPECT_TRUE(entry.IsCursorShown());
    entry.OnTick(499);
    EXPECT_TRUE(entry.IsCursorShown());  // the timer restarted
}

TEST_F(TextEntryTest, CursorIsDrawnAfterTheCharactersBeforeIt) {
    TextEntry entry(nullptr, &skin, 32, 160, &cursor);
    entry.SetPosition(Point{10, 10});
    entry.SetFocus();
    Type(entry, u"abc");
    entry.OnKeyUp(kKeyLeft, 0);  // shows the cursor, at 2
    Canvas canvas(200, 40);
    canvas.PushState();
    entry.Draw(canvas);
    canvas.PopState();
    // Rect x = 10 - 1 (outer); + inset 2 - 1 + "ab" (12).
    const int32_t x = 9 + 2 - 1 + 12;
    const int32_t y = 9 + 1 - 1;
    EXPECT_EQ(PixelAt(canvas, x, y), kCursorColour.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, x, y + 7), kCursorColour.ToRgb565());
    // Three glyphs of 5 by 8 ink pixels plus the 1 by 8 cursor. The cursor stands in column 22 and
    // c starts at 23, so the two do not overlap and the counts simply add up.
    EXPECT_EQ(CountNot(canvas, Rect{0, 0, 200, 40}, 0) - 3 * 5 * 8, 8);

    entry.SetMasked(true);
    EXPECT_EQ(entry.GetCaption(), String(u"***"));
    EXPECT_EQ(entry.GetText(), String(u"abc"));
}

TEST_F(TextEntryTest, FocusAndEnterCallbacks) {
    Calls calls;
    TextEntry entry(nullptr, &skin, 32, 160, &cursor);
    entry.SetFocusCallback(MakeMemberCallback(&calls, &Calls::OnFocus));
    entry.SetEnterCallback(MakeMemberCallback(&calls, &Calls::OnEnter));
    entry.OnPenDown(Point{0, 0});
    // The entry already has focus, so the second press must not run the focus callback again.
    entry.OnPenDown(Point{0, 0});
    EXPECT_EQ(calls.focus, 1);
    entry.OnChar(13);
    EXPECT_EQ(calls.enter, 1);
    EXPECT_TRUE(entry.GetText().IsEmpty());
    // Set by hand so that losing the focus to another widget has a state to reset.
    entry.SetState(kButtonPressed);
    Probe other("other", Rect{0, 0, 1, 1});
    other.SetFocus();
    EXPECT_EQ(entry.GetState(), kButtonNormal);
    entry.OnChar(13);  // no focus: ignored
    EXPECT_EQ(calls.enter, 1);
}

}  // namespace
