/*
 * Drives the button widgets with scripted pen events, ticks and draws, then checks state, clicks,
 * sounds, geometry and single pixels. The fixture paints a three-cell strip that MakeSkin hands to
 * a ButtonSkin; the skin's pictures are built by BuildStateImages or BuildButtonSkins before a
 * test looks at them. Clicks land in a Clicks object through MakeMemberCallback, sounds in a
 * FakeChannel set as g_pEffectChannel. Objects refer to each other by address, so a test declares
 * the skin before the button and the button before its root.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/sound/sound.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/button.h"
#include "framework/widgets/label.h"
#include "framework/widgets/text_style.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

// Records the calls a click makes on the effect channel.
class FakeChannel : public SoundChannel {
public:
    void Play() override { calls.push_back("play"); }
    void Stop() override { calls.push_back("stop"); }
    bool IsPlaying() override { return false; }
    void SetPriority(int32_t) override {}
    int32_t GetPriority() override { return 0; }
    void SetFrequency(int32_t hz) override { calls.push_back("freq" + std::to_string(hz)); }
    int32_t GetFrequency() override { return 0; }
    void SetVolume(int32_t) override {}
    int32_t GetVolume() override { return 0; }
    void SetLooping(bool) override {}
    bool IsLooping() override { return false; }
    void SetPaused(bool) override {}
    bool IsPaused() override { return false; }
    void SetMuted(bool) override {}
    bool IsMuted() override { return false; }
    void AttachSample(SoundSampleRef* sample) override {
        attached.push_back(sample);
        calls.push_back("attach");
    }
    void SetOwner(SoundChannelRef*) override {}
    std::vector<std::string> calls;
    std::vector<SoundSampleRef*> attached;
};

struct Clicks {
    int count = 0;
    int32_t last = -1;
    void OnClick() { ++count; }
    // The comparison becomes the callback's int32_t result: 5 gives 0 and 12 gives 1, while 10
    // itself would still give 0.
    int32_t Accept(int32_t v) {
        last = v;
        return v > 10;
    }
};

// Counts its own destruction, to see who owns it.
struct CountedCallback : Callback {
    // The counter belongs to the test and must outlive the callback, since the destructor writes
    // through this pointer.
    explicit CountedCallback(int* deaths) : deaths(deaths) {}
    ~CountedCallback() override { ++*deaths; }
    int32_t Invoke(intptr_t) override { return 1; }
    int* deaths;
};

const Colour kBody(200, 0, 0), kRight(0, 200, 0), kBottom(0, 0, 200), kCorner(200, 200, 0);
const Colour kWhite(255, 255, 255);

// A strip of `states` stacked 20 x 10 pictures; in each the body is
// 15 x 6, the right strip 5 wide and the bottom strip 4 high.
void PaintStrip(Image& strip, int32_t states) {
    strip.Create(20, 10 * states, kImageFormatColour);
    for (int32_t y = 0; y < 10 * states; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            // The split repeats every 10 rows. Pixel (16, 17) is right of 15 and 17 % 10 = 7 is at
            // the bottom, so it gets kCorner, lowered by 17 / 10 = 1 for the second cell.
            const bool right = x >= 15, bottom = (y % 10) >= 6;
            const Colour& c = right ? (bottom ? kCorner : kRight) : (bottom ? kBottom : kBody);
            // Each later state a little darker, to tell the cells apart.
            *strip.ColourPixel(x, y) = static_cast<uint16_t>(c.ToRgb565() - (y / 10));
        }
}

// Owns what the skins point at: styles, strip and samples. A skin local to a test body is gone
// before these members are.
class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWidgetGlobals();
        // The other two styles are plain copies; tests tell them apart by address. The margins
        // read left 1, right 2, top 3, bottom 4, and the line height is 10, which the size checks
        // rely on.
        normal = TextStyle{&tf.font, &kWhite, &kColourNone, 255, 0, 0, 10, Margins{1, 2, 3, 4}, 0, 0};
        pressed = normal;
        disabled = normal;
        PaintStrip(strip, 3);
    }
    // Matters when a test leaves early: the FakeChannel is a local of the test body, so by now the
    // global would point at a dead object.
    void TearDown() override {
        g_pEffectChannel = nullptr;
        ResetWidgetGlobals();
    }
    // Each set bit of mask gives one state a cell in the strip: 13 = 1 + 4 + 8 is slots 0, 2 and 3
    // (normal, pressed, disabled), 5 = 1 + 4 is normal and pressed, 0 means no pictures. The style
    // and sound lists use the same slots but don't depend on the mask. The piece margins 4, 5, 3,
    // 4 and the insets 2, 3, 1, 1 feed the sums in the tests.
    ButtonSkin MakeSkin(int32_t mask, const Margins& outer = Margins{0, 0, 0, 0}, int32_t align = 0x11) {
        return ButtonSkin(&strip, mask, kLayoutVertical, Margins{4, 5, 3, 4}, &kColourMagenta, 0,
                          Margins{2, 3, 1, 1}, outer, {&normal, nullptr, &pressed, &disabled, nullptr},
                          {&clickNormal, nullptr, &clickPressed, &clickDisabled, nullptr}, align);
    }
    static void DrawOnce(Widget& w, Canvas& c) {
        c.PushState();
        w.Draw(c);
        c.PopState();
    }

    TestFont tf;
    TextStyle normal, pressed, disabled;
    Image strip;
    SoundSampleRef clickNormal, clickPressed, clickDisabled;
};

// The button is 20 x 19 at (10, 10): text 12 + insets 5 + style margins 3 across, 10 + 2 + 7 down.
// So (12, 12) and (13, 13) hit it, (200, 200) and (300, 200) miss.
TEST_F(Buttons, PressMoveOutMoveInReleaseClicksOnce) {
    ButtonSkin skin = MakeSkin(13);
    skin.BuildStateImages();
    Clicks clicks;
    CallbackButton button(nullptr, String(u"ok"), &skin);
    button.SetCallback(MakeMemberCallback(&clicks, &Clicks::OnClick));
    button.SetPosition(Point{10, 10});
    ChildList kids{&button};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;

    root.OnPenDown(Point{12, 12});
    EXPECT_EQ(button.GetState(), kButtonPressed);
    EXPECT_TRUE(button.HasPenCapture());
    EXPECT_TRUE(button.HasFocus());
    // Sent to g_pPenTarget, not root: capture made the button the target, which is how it hears of
    // a move outside its own area and drops back to normal.
    g_pPenTarget->OnPenMove(Point{200, 200});
    EXPECT_EQ(button.GetState(), kButtonNormal);
    g_pPenTarget->OnPenMove(Point{13, 13});
    EXPECT_EQ(button.GetState(), kButtonPressed);
    EXPECT_EQ(clicks.count, 0);
    g_pPenTarget->OnPenUp(Point{13, 13});
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(button.GetState(), kButtonNormal);
    EXPECT_EQ(g_pPenTarget, &root);

    // Released outside: no click, and not left pressed.
    root.OnPenDown(Point{12, 12});
    g_pPenTarget->OnPenUp(Point{300, 200});
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(button.GetState(), kButtonNormal);
    EXPECT_EQ(g_pPenTarget, &root);
}

TEST_F(Buttons, DisabledButtonOnlyClicksItsSound) {
    ButtonSkin skin = MakeSkin(13);
    FakeChannel channel;
    g_pEffectChannel = &channel;
    Clicks clicks;
    CallbackButton button(nullptr, String(u"x"), &skin);
    button.SetCallback(MakeMemberCallback(&clicks, &Clicks::OnClick));
    button.SetEnabled(false);
    EXPECT_EQ(button.GetState(), kButtonDisabled);
    button.OnPenDown(Point{1, 1});
    button.OnPenUp(Point{1, 1});
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(button.GetState(), kButtonDisabled);
    EXPECT_FALSE(button.HasPenCapture());
    EXPECT_EQ(channel.attached, std::vector<SoundSampleRef*>{&clickDisabled});
    // The order is part of the check: attach and rate come first, then stop directly before play,
    // so a sound still running is ended before the new one starts.
    EXPECT_EQ(channel.calls, (std::vector<std::string>{"attach", "freq22050", "stop", "play"}));

    button.SetEnabled(true);
    EXPECT_EQ(button.GetState(), kButtonNormal);
    channel.attached.clear();
    button.OnPenDown(Point{1, 1});
    EXPECT_EQ(button.GetState(), kButtonPressed);
    button.SetEnabled(false);  // pressed stays pressed
    EXPECT_EQ(button.GetState(), kButtonPressed);
    button.OnPenUp(Point{1, 1});
    // Down took the pressed sample and up the normal one. Disabling in mid-press left the state
    // alone, so the release still counts as a click.
    EXPECT_EQ(channel.attached, (std::vector<SoundSampleRef*>{&clickPressed, &clickNormal}));
    EXPECT_EQ(clicks.count, 1);

    g_pEffectChannel = nullptr;
    button.PlayClickSound();  // no channel: silent, no crash
}

TEST_F(Buttons, StatesPickTheirPictureAndStyle) {
    ButtonSkin skin = MakeSkin(13);  // normal, pressed, disabled pictures
    skin.BuildStateImages();
    Button button(nullptr, &skin);
    // Cells are packed: with mask 13 the slots 0, 2 and 3 use cells 0, 1 and 2, so a cell number
    // is not a slot number. A state without a bit falls back to cell 0, one with a null style to
    // the normal style.
    const struct {
        int32_t state;
        int32_t cell;
        const TextStyle* style;
    } cases[] = {
        {kButtonNormal, 0, &normal},
        {kButtonPressed, 1, &pressed},
        {kButtonDisabled, 2, &disabled},
        {kButtonHighlighted, 0, &normal},  // no picture of its own; null style slot
    };
    for (const auto& c : cases) {
        button.SetState(c.state);
        for (int32_t piece = 0; piece < 4; ++piece) {
            EXPECT_EQ(button.GetPiece(piece), skin.GetGrid(piece).GetCell(c.cell)) << c.state << " " << piece;
        }
        EXPECT_EQ(button.GetCurrentStyle(), c.style) << c.state;
    }

    // Picture and style fall back separately: mask 5 has no disabled cell, so cell 0 is shown, yet
    // the disabled style slot is filled and is used.
    ButtonSkin two = MakeSkin(5);  // normal and pressed only
    two.BuildStateImages();
    Button other(nullptr, &two);
    other.SetState(kButtonDisabled);
    EXPECT_EQ(other.GetPiece(kPieceBody), two.GetGrid(kPieceBody).GetCell(0));
    EXPECT_EQ(other.GetCurrentStyle(), &disabled);
    // Has to end the test on null, since the next line reads through the pointer.
    ASSERT_NE(skin.GetGrid(kPieceBody).GetCell(0), nullptr);
    EXPECT_EQ(skin.GetGrid(kPieceBody).GetCell(0)->GetSize(), (Point{15, 6}));
    EXPECT_EQ(skin.GetGrid(kPieceCorner).GetCell(2)->GetSize(), (Point{5, 4}));
}

TEST_F(Buttons, PiecesKeepToTheirEdgesAndAreNeverStretched) {
    ButtonSkin skin = MakeSkin(13);
    skin.BuildStateImages();
    Button button(nullptr, &skin);
    // At 30 x 20 the right strip starts at 30 - 5 = 25 and the bottom strip at 20 - 4 = 16, which
    // leaves gaps beside the 15 x 6 body.
    button.SetSize(Point{30, 20});
    button.SetPosition(Point{0, 0});
    Canvas canvas(40, 30);
    FillCanvasWith(canvas, 0x0001);
    DrawOnce(button, canvas);
    EXPECT_EQ(PixelAt(canvas, 0, 0), kBody.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, 14, 5), kBody.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, 15, 0), 0x0001);  // beyond the body picture: undrawn
    EXPECT_EQ(PixelAt(canvas, 25, 0), kRight.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, 25, 6), 0x0001);  // right strip is only 6 high
    EXPECT_EQ(PixelAt(canvas, 0, 16), kBottom.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, 29, 19), kCorner.ToRgb565());
    EXPECT_EQ(PixelAt(canvas, 30, 20), 0x0001);

    button.SetState(kButtonPressed);
    DrawOnce(button, canvas);
    EXPECT_EQ(PixelAt(canvas, 0, 0), kBody.ToRgb565() - 1);
}

TEST_F(Buttons, SizingRules) {
    ButtonSkin skin = MakeSkin(13, Margins{4, 4, 2, 2});
    Button button(nullptr, &skin);
    EXPECT_TRUE(button.IsAutoSize());
    // No caption: the smallest size of the pieces.
    EXPECT_EQ(button.GetSize(), (Point{9, 7}));
    button.SetWidth(10);
    button.SetHeight(10);
    // The width gains the outer margins, 10 + 4 + 4 = 18; the height is taken as given.
    EXPECT_EQ(button.GetSize(), (Point{18, 10}));
    EXPECT_FALSE(button.IsAutoSize());
    // Zero is not a size here: it drops the fixed value and returns to the automatic one.
    button.SetWidth(0);
    button.SetHeight(0);
    EXPECT_EQ(button.GetSize(), (Point{9, 7}));

    Button captioned(nullptr, String(u"abc"), &skin);
    // 18 text + insets 2 + 3 + style margins 1 + 2; line 10 + insets 1 + 1 + margins 3 + 4.
    EXPECT_EQ(captioned.GetSize(), (Point{26, 19}));
    // Two lines take the wider text, 5 x 6 = 30, and twice the line height, 20; the extra 8 and 9
    // are the same as for one line.
    captioned.SetCaptionLines(String(u"ab"), String(u"abcde"));
    EXPECT_EQ(captioned.GetSize(), (Point{30 + 8, 20 + 9}));

    // The visible area starts after the outer margin.
    captioned.SetPosition(Point{50, 60});
    EXPECT_EQ(captioned.GetPosition(), (Point{46, 58}));
    EXPECT_EQ(captioned.GetRect(), (Rect{50, 60, 38 - 8, 29 - 4}));
    EXPECT_TRUE(captioned.HitTest(Point{50, 60}));
    EXPECT_FALSE(captioned.HitTest(Point{47, 60}));
    EXPECT_FALSE(captioned.HitTest(Point{50 + 30, 60}));

    // A fixed width reports whether the caption fits.
    Button fixed(nullptr, &skin);
    fixed.SetWidth(20);  // 28 wide, 23 inside the insets
    EXPECT_TRUE(fixed.SetCaption(String(u"abc")));
    // Three characters need 18 of the 23 pixels, four need 24. A caption that doesn't fit is
    // reported, and the width stays at 28.
    EXPECT_FALSE(fixed.SetCaption(String(u"abcd")));
    EXPECT_EQ(fixed.GetSize().iX, 28);
}

TEST_F(Buttons, CaptionIsAlignedInsideTheInsets) {
    // Mask 0 leaves out the pictures, so the pixels counted below can come from nothing but the
    // text.
    ButtonSkin centred = MakeSkin(0, Margins{0, 0, 0, 0}, kAlignHCenter | kAlignVCenter);
    Button button(nullptr, String(u"a"), &centred);
    button.SetSize(Point{40, 30});
    Canvas canvas(50, 40);
    DrawOnce(button, canvas);
    // inner 35 x 28: x = (35 - 6) / 2 + 2 + 1 = 17, y = (28 - 8) / 2 + 1 + 3 = 14.
    EXPECT_NE(PixelAt(canvas, 17, 14), 0);
    EXPECT_EQ(PixelAt(canvas, 16, 14), 0);
    EXPECT_EQ(PixelAt(canvas, 17, 13), 0);
    EXPECT_EQ(CountNot(canvas, Rect{0, 0, 50, 40}, 0), 5 * 8);

    // The left and top insets and style margins are added after aligning, so text on the far side
    // is moved by 3 and 4 and the right and bottom style margins don't pull it in.
    ButtonSkin farSide = MakeSkin(0, Margins{0, 0, 0, 0}, kAlignRight | kAlignBottom);
    Button right(nullptr, String(u"a"), &farSide);
    right.SetSize(Point{40, 30});
    Canvas c2(50, 40);
    DrawOnce(right, c2);
    // x = 35 - 6 + 3 = 32, y = 28 - 8 + 4 = 24.
    EXPECT_NE(PixelAt(c2, 32, 24), 0);
    EXPECT_EQ(PixelAt(c2, 31, 24), 0);
}

TEST_F(Buttons, ACaptionWiderThanAFixedButtonIsClippedToIt) {
    ButtonSkin skin = MakeSkin(0, Margins{0, 0, 0, 0}, kAlignHCenter | kAlignVCenter);
    // 22 characters make 132 pixels against the button's 30, and centring makes them overhang on
    // both sides, where the canvas has free columns to show a spill.
    Button button(nullptr, String(u"a caption far too long"), &skin);
    button.SetWidth(30);
    button.SetHeight(20);
    button.SetPosition(Point{20, 10});
    Canvas canvas(100, 40);
    canvas.SetClipRect(Rect{0, 0, 100, 40});
    DrawOnce(button, canvas);
    EXPECT_GT(CountNot(canvas, Rect{20, 10, 30, 20}, 0), 0);
    EXPECT_EQ(CountNot(canvas, Rect{0, 0, 20, 40}, 0), 0);
    EXPECT_EQ(CountNot(canvas, Rect{50, 0, 50, 40}, 0), 0);
    // The clip the canvas had is given back.
    EXPECT_EQ(canvas.GetClipRect(), (Rect{0, 0, 100, 40}));
}

TEST_F(Buttons, HoldToRepeatSpeedsUp) {
    ButtonSkin skin = MakeSkin(13);
    Clicks clicks;
    CallbackButton arrow(nullptr, &skin);
    arrow.SetAutoRepeat(true);
    arrow.SetCallback(MakeMemberCallback(&clicks, &Clicks::OnClick));
    arrow.OnPenDown(Point{0, 0});
    int32_t held = 0;
    int at600 = -1, at3000 = -1;
    while (held < 4000) {
        held += 10;
        arrow.OnTick(10);
        if (held == 600) at600 = clicks.count;
        if (held == 3000) at3000 = clicks.count;
    }
    EXPECT_EQ(at600, 0);
    // 2390 ms of repeat time by 3 s: a click each time 50 is exceeded.
    EXPECT_EQ(at3000, 47);
    // Then 30 ms of repeat time per 10 ms tick: 3000 more over the last second.
    EXPECT_EQ(clicks.count, 107);
    // The release adds its own click to the repeated ones: 2390 + 3000 = 5390 ms at 50 each gives
    // 107, plus 1.
    arrow.OnPenUp(Point{0, 0});
    EXPECT_EQ(clicks.count, 108);

    // Without the option, holding gives nothing extra.
    CallbackButton plain(nullptr, &skin);
    plain.SetCallback(MakeMemberCallback(&clicks, &Clicks::OnClick));
    plain.OnPenDown(Point{0, 0});
    for (int i = 0; i < 100; ++i) plain.OnTick(10);
    EXPECT_EQ(clicks.count, 108);
}

TEST_F(Buttons, HoldersOwnTheirCallbacks) {
    ButtonSkin skin = MakeSkin(13);
    int deaths = 0;
    {
        CallbackButton button(nullptr, &skin);
        // The button takes ownership: a new callback or null deletes the old one, and the button's
        // destructor deletes the last. So a callback must come from new and must not be shared
        // between holders.
        button.SetCallback(new CountedCallback(&deaths));
        button.SetCallback(new CountedCallback(&deaths));
        EXPECT_EQ(deaths, 1);
        button.SetCallback(nullptr);
        EXPECT_EQ(deaths, 2);
        button.OnClick();  // none: nothing happens
        button.SetCallback(new CountedCallback(&deaths));
    }
    EXPECT_EQ(deaths, 3);

    Clicks target;
    Callback* veto = MakeMemberCallback(&target, &Clicks::Accept);
    ASSERT_NE(veto, nullptr);
    EXPECT_EQ(veto->Invoke(5), 0);
    EXPECT_EQ(veto->Invoke(12), 1);
    EXPECT_EQ(target.last, 12);
    delete veto;
}

struct FrameRecord {
    int32_t index;
};
// The virtual destructor and the data member give this base a size of its own. The 7 in padding is
// a marker, checked after the click to show that this part of the object was left alone.
struct OtherBase {
    virtual ~OtherBase() {}
    int32_t padding = 7;
};
// A second base moves the Clicks part away from the object's start.
struct Screen : OtherBase, Clicks {
    const FrameRecord* seen = nullptr;
    int32_t OnFrame(const FrameRecord* frame) {
        seen = frame;
        return frame->index;
    }
};

TEST_F(Buttons, MemberCallbacksPassPointersAndFindTheirTarget) {
    Screen screen;
    Callback* frame = MakeMemberCallback(&screen, &Screen::OnFrame);
    const FrameRecord record{42};
    EXPECT_EQ(frame->Invoke(reinterpret_cast<intptr_t>(&record)), 42);
    EXPECT_EQ(screen.seen, &record);
    delete frame;
    // A member of the second base, called through the derived object.
    Callback* click = MakeMemberCallback(static_cast<Clicks*>(&screen), &Clicks::OnClick);
    // The cast to Clicks* has already moved the address to that base, so OnClick raises the count
    // inside screen.
    click->Invoke();
    EXPECT_EQ(screen.count, 1);
    EXPECT_EQ(screen.padding, 7);
    delete click;
}

TEST_F(Buttons, ImageButtonPlacesItsImageByTheSkinAlignment) {
    ButtonSkin skin = MakeSkin(0, Margins{0, 0, 0, 0}, kAlignHCenter | kAlignVCenter);
    Image face;
    face.Create(4, 4, kImageFormatColour);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) *face.ColourPixel(x, y) = kRight.ToRgb565();
    Clicks clicks;
    ImageButton button(nullptr, &skin, &face);
    button.SetCallback(MakeMemberCallback(&clicks, &Clicks::OnClick));
    EXPECT_FALSE(button.IsAutoSize());
    // The image's 4 plus insets 1 + 1 would be 6 high, which the pieces raise to 7. The piece
    // margins count even with mask 0.
    EXPECT_EQ(button.GetSize(), (Point{4 + 5, 7}));  // at least the pieces' 3 + 4 high
    button.SetSize(Point{25, 12});
    button.SetPosition(Point{10, 10});
    // Inset area {12, 11, 20, 10}; centred 4 x 4.
    EXPECT_EQ(button.GetImageRect(), (Rect{12 + 8, 11 + 3, 4, 4}));
    Canvas canvas(40, 30);
    DrawOnce(button, canvas);
    EXPECT_EQ(CountNot(canvas, Rect{0, 0, 40, 30}, 0), 16);
    EXPECT_EQ(PixelAt(canvas, 20, 14), kRight.ToRgb565());
    button.OnPenDown(Point{15, 15});
    button.OnPenUp(Point{15, 15});
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(Buttons, LayoutButtonMovesItsFaceLayout) {
    ButtonSkin skin = MakeSkin(0);
    Label caption(nullptr, String(u"abc"), &normal);
    caption.SetIgnoresPen(true);
    BoxLayout face(kLayoutHorizontal);
    face.AddWidget(&caption);
    face.Arrange();
    LayoutButton button(nullptr, &skin);
    button.SetLayout(&face);
    EXPECT_EQ(button.GetSize(), (Point{caption.GetSize().iX + 5, caption.GetSize().iY + 2}));
    button.SetPosition(Point{30, 40});
    EXPECT_EQ(caption.GetPosition(), (Point{32, 41}));
    EXPECT_EQ(button.GetPosition(), (Point{30, 40}));

    // The caption is listed beside the button because it is the root's child; the button just
    // moves it through the layout. Both cover (33, 42).
    ChildList kids{&button, &caption};
    ProbeContainer root("root", kScreenRect, &kids);
    EXPECT_EQ(root.ChildAtPoint(Point{33, 42}), &button);  // the label lets the tap through
}

TEST_F(Buttons, SkinsRegisterAndLeaveTheRegistry) {
    const int32_t before = g_buttonSkinCount;
    {
        ButtonSkin a = MakeSkin(13);
        ButtonSkin b = MakeSkin(5);
        EXPECT_EQ(g_buttonSkinCount, before + 2);
        EXPECT_EQ(g_buttonSkins[before + 1], &b);
        // Builds the registered skins in one go, so neither needs BuildStateImages. Each then has
        // as many cells as its mask has set bits.
        BuildButtonSkins();
        EXPECT_EQ(a.GetGrid(kPieceBody).GetCellCount(), 3);
        EXPECT_EQ(b.GetGrid(kPieceRight).GetCellCount(), 2);
    }
    EXPECT_EQ(g_buttonSkinCount, before);

    // With null for strip, styles and sounds, the button still has to get through building, taking
    // a caption and drawing.
    ButtonSkin empty(nullptr, 0, 1, Margins{0, 0, 0, 0}, nullptr, 0, Margins{0, 0, 0, 0},
                     Margins{0, 0, 0, 0}, {nullptr, nullptr, nullptr, nullptr, nullptr},
                     {nullptr, nullptr, nullptr, nullptr, nullptr}, 0x11);
    empty.BuildStateImages();
    Button bare(nullptr, String(u"x"), &empty);
    EXPECT_EQ(bare.GetPiece(kPieceBody), nullptr);
    Canvas canvas(10, 10);
    DrawOnce(bare, canvas);  // no pictures, no style: nothing drawn
    EXPECT_EQ(CountNot(canvas, Rect{0, 0, 10, 10}, 0), 0);
}

}  // namespace
