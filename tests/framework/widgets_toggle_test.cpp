#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/widgets/button.h"
#include "framework/widgets/button_group.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/text_style.h"
#include "framework/widgets/toggle_button.h"
#include "widgets_fonts.h"
#include "widgets_probe.h"

namespace {

const Colour kOnColour(250, 0, 0), kOffColour(0, 0, 250), kWhite(255, 255, 255), kBackdrop(40, 40, 40);

// Records every value it is asked about and refuses the ones listed.
struct Owner {
    std::vector<int32_t> asked;
    std::vector<int32_t> refused;
    int32_t Ask(int32_t v) {
        asked.push_back(v);
        for (int32_t r : refused)
            if (r == v) return 0;
        return 1;
    }
};

struct CountedCallback : Callback {
    explicit CountedCallback(int* deaths) : deaths(deaths) {}
    ~CountedCallback() override { ++*deaths; }
    int32_t Invoke(intptr_t) override { return 1; }
    int* deaths;
};

class Choices : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWidgetGlobals();
        style = TextStyle{&tf.font, &kWhite, &kColourNone, 255, 0, 0, 10, Margins{0, 0, 0, 0}, 0, 0};
        Fill(onStrip, kOnColour);
        Fill(offStrip, kOffColour);
        onSkin.BuildStateImages();
        offSkin.BuildStateImages();
    }
    void TearDown() override { ResetWidgetGlobals(); }
    static void Fill(Image& image, const Colour& c) {
        image.Create(20, 12, kImageFormatColour);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 20; ++x) *image.ColourPixel(x, y) = c.ToRgb565();
    }
    ButtonSkin Skin(Image* strip) {
        return ButtonSkin(strip, kButtonNormal, kLayoutVertical, Margins{6, 2, 4, 2}, &kColourMagenta, 0,
                          Margins{2, 2, 1, 1}, Margins{0, 0, 0, 0}, {&style, nullptr, nullptr, nullptr, nullptr},
                          {nullptr, nullptr, nullptr, nullptr, nullptr}, 0);
    }
    static void Click(Button& b) {
        const Rect r = b.GetRect();
        const Point at = b.GetAbsolutePosition() + Point{r.iWidth / 2, r.iHeight / 2};
        b.OnPenDown(at);
        b.OnPenUp(at);
    }

    TestFont tf;
    TextStyle style;
    Image onStrip, offStrip;
    ButtonSkin onSkin = Skin(&onStrip), offSkin = Skin(&offStrip);
};

TEST_F(Choices, ToggleSwitchesOnlyWithTheOwnersConsent) {
    ToggleButton toggle(nullptr, &onSkin, &offSkin, String(u"Sound"));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(toggle.GetSkin(), &offSkin);

    Click(toggle);  // no callback: no change
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(toggle.GetSkin(), &offSkin);

    Owner owner;
    toggle.SetCallback(MakeMemberCallback(&owner, &Owner::Ask));
    Click(toggle);
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_EQ(toggle.GetSkin(), &onSkin);
    Click(toggle);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(owner.asked, (std::vector<int32_t>{1, 0}));

    // Refused: state and skin stay.
    owner.refused = {1};
    Click(toggle);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(toggle.GetSkin(), &offSkin);
    owner.refused.clear();

    // SetValue compares with the on value.
    toggle.SetValue(1);
    EXPECT_TRUE(toggle.IsOn());
    toggle.SetValue(7);
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_EQ(owner.asked.back(), 0);
}

TEST_F(Choices, ToggleShowsItsSkinOnScreen) {
    SolidPanel backdrop(nullptr, kScreenRect, kColourNone, kBackdrop);
    ToggleButton toggle(nullptr, &onSkin, &offSkin);
    Owner owner;
    toggle.SetCallback(MakeMemberCallback(&owner, &Owner::Ask));
    toggle.SetPosition(Point{50, 60});
    ChildList kids{&backdrop, &toggle};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    EXPECT_EQ(PixelAt(screen, 51, 61), kOffColour.ToRgb565());
    EXPECT_EQ(PixelAt(screen, 49, 61), kBackdrop.ToRgb565());

    root.OnPenDown(Point{51, 61});
    g_pPenTarget->OnPenUp(Point{51, 61});
    RenderFrame(canvas, screen);
    EXPECT_EQ(PixelAt(screen, 51, 61), kOnColour.ToRgb565());

    owner.refused = {0};
    root.OnPenDown(Point{51, 61});
    g_pPenTarget->OnPenUp(Point{51, 61});
    RenderFrame(canvas, screen);
    EXPECT_EQ(PixelAt(screen, 51, 61), kOnColour.ToRgb565());
    ResetWidgetGlobals();
}

TEST_F(Choices, ExclusiveGroupSelectsThroughItsCallback) {
    RadioButton a(nullptr, &onSkin, &offSkin), b(nullptr, &onSkin, &offSkin), c(nullptr, &onSkin, &offSkin);
    ButtonGroup group(kGroupExclusive);
    a.SetValueCaptionAndGroup(10, String(u"Easy"), &group);
    b.SetValueCaptionAndGroup(20, String(u"Normal"), &group);
    c.SetValueAndGroup(30, &group);
    EXPECT_EQ(group.GetButtonCount(), 3);
    EXPECT_EQ(group.GetItemCount(), 3);
    EXPECT_EQ(group.ButtonAt(1), &b);
    EXPECT_EQ(group.ButtonAt(3), nullptr);
    EXPECT_EQ(a.GetGroup(), &group);
    EXPECT_EQ(a.GetCaption(), u"Easy");

    // Without a callback nothing is selected.
    Click(b);
    EXPECT_EQ(b.GetSkin(), &offSkin);

    Owner owner;
    owner.refused = {30};
    group.SetCallback(MakeMemberCallback(&owner, &Owner::Ask));
    Click(b);
    EXPECT_EQ(group.GetSelectedIndex(), 1);
    EXPECT_EQ(a.GetSkin(), &offSkin);
    EXPECT_EQ(b.GetSkin(), &onSkin);
    EXPECT_EQ(c.GetSkin(), &offSkin);
    // A refused choice keeps the old one.
    Click(c);
    EXPECT_EQ(owner.asked, (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(group.GetSelectedIndex(), 1);
    EXPECT_EQ(b.GetSkin(), &onSkin);
    EXPECT_EQ(c.GetSkin(), &offSkin);

    group.SelectValue(10);
    EXPECT_EQ(group.GetSelectedIndex(), 0);
    EXPECT_EQ(a.GetSkin(), &onSkin);
    EXPECT_EQ(b.GetSkin(), &offSkin);
    // No button has the value, or the owner refuses it: none stays selected.
    for (int32_t v : {99, 30}) {
        group.SelectValue(10);
        group.SelectValue(v);
        EXPECT_EQ(a.GetSkin(), &offSkin) << v;
        EXPECT_EQ(b.GetSkin(), &offSkin) << v;
        EXPECT_EQ(c.GetSkin(), &offSkin) << v;
    }

    // Laid out as a column.
    group.rRect.iX = 5;
    group.rRect.iY = 6;
    group.iSpacing = 3;
    group.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{5, 6}));
    EXPECT_EQ(b.GetPosition(), (Point{5, 6 + 12 + 3}));
    EXPECT_EQ(c.GetPosition(), (Point{5, 6 + 2 * (12 + 3)}));
}

TEST_F(Choices, CycleGroupShowsOneButtonAndAClickShowsTheNext) {
    RadioButton a(nullptr, &onSkin, &offSkin, String(u"Off")), b(nullptr, &onSkin, &offSkin, String(u"Low")),
        c(nullptr, &onSkin, &offSkin, String(u"Highest"));
    ButtonGroup group(kGroupCycle);
    a.SetValueAndGroup(0, &group);
    b.SetValueAndGroup(1, &group);
    c.SetValueAndGroup(2, &group);
    Owner owner;
    group.SetCallback(MakeMemberCallback(&owner, &Owner::Ask));

    group.SelectValue(2);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());
    EXPECT_TRUE(c.IsVisible());
    EXPECT_EQ(group.GetSelectedIndex(), 2);
    Click(c);  // the last: back to the first
    EXPECT_EQ(owner.asked.back(), 0);
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(c.IsVisible());
    EXPECT_EQ(group.GetSelectedIndex(), 0);
    Click(a);
    EXPECT_TRUE(b.IsVisible());
    EXPECT_FALSE(a.IsVisible());
    // Skins do not change in this mode.
    EXPECT_EQ(b.GetSkin(), &offSkin);

    // Refused: the current one stays shown.
    owner.refused = {2};
    Click(b);
    EXPECT_TRUE(b.IsVisible());
    EXPECT_EQ(group.GetSelectedIndex(), 1);
    group.SelectValue(2);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_FALSE(b.IsVisible());
    EXPECT_FALSE(c.IsVisible());

    // All at the origin, the group as large as the largest.
    group.rRect.iX = 30;
    group.rRect.iY = 40;
    group.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{30, 40}));
    EXPECT_EQ(c.GetPosition(), (Point{30, 40}));
    EXPECT_EQ(group.GetSize(), (Point{c.GetRect().iWidth, 12}));
    EXPECT_GT(c.GetRect().iWidth, a.GetRect().iWidth);
}

TEST_F(Choices, InertGroupOnlyHoldsItsButtons) {
    RadioButton a(nullptr, &onSkin, &offSkin), b(nullptr, &onSkin, &offSkin);
    ButtonGroup group(kGroupInert);
    a.SetValueAndGroup(1, &group);
    b.SetValueAndGroup(2, &group);
    Owner owner;
    group.SetCallback(MakeMemberCallback(&owner, &Owner::Ask));
    a.SetPosition(Point{3, 4});
    Click(b);
    EXPECT_TRUE(owner.asked.empty());
    group.DeselectAll();
    EXPECT_TRUE(a.IsVisible());
    EXPECT_TRUE(b.IsVisible());
    group.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{3, 4}));
    // Selecting directly still asks the owner.
    group.Select(&b);
    EXPECT_EQ(owner.asked, (std::vector<int32_t>{2}));
    EXPECT_EQ(group.GetSelectedIndex(), 1);
    EXPECT_EQ(b.GetSkin(), &offSkin);
}

TEST_F(Choices, EqualizeWidthsFitsEveryButtonToTheLongestCaption) {
    RadioButton shortOne(nullptr, &onSkin, &offSkin, String(u"No")),
        longOne(nullptr, &onSkin, &offSkin, String(u"Sometimes"));
    ButtonGroup group(kGroupExclusive);
    shortOne.SetValueAndGroup(0, &group);
    longOne.SetValueAndGroup(1, &group);
    longOne.SetWidth(200);  // whatever it was before: fitted again
    group.EqualizeWidths();
    const int32_t fitted = 9 * 6 + 2 + 2;
    EXPECT_EQ(shortOne.GetRect().iWidth, fitted);
    EXPECT_EQ(longOne.GetRect().iWidth, fitted);
    EXPECT_FALSE(shortOne.IsAutoSize());
    EXPECT_FALSE(longOne.IsAutoSize());
}

TEST_F(Choices, GroupGrowsClearsAndFreesItsCallback) {
    std::vector<RadioButton*> buttons;
    int deaths = 0;
    {
        ButtonGroup group(kGroupExclusive);
        for (int i = 0; i < 40; ++i) {
            buttons.push_back(new RadioButton(nullptr, &onSkin, &offSkin));
            buttons.back()->SetValueAndGroup(i, &group);
        }
        EXPECT_EQ(group.GetButtonCount(), 40);
        EXPECT_EQ(group.ButtonAt(0), buttons[0]);
        EXPECT_EQ(group.ButtonAt(39), buttons[39]);
        group.SetCallback(new CountedCallback(&deaths));
        group.SetCallback(new CountedCallback(&deaths));
        EXPECT_EQ(deaths, 1);
        group.SelectValue(35);
        EXPECT_EQ(group.GetSelectedIndex(), 35);
        EXPECT_EQ(buttons[35]->GetSkin(), &onSkin);
        group.Clear();
        EXPECT_EQ(group.GetButtonCount(), 0);
        EXPECT_EQ(group.GetItemCount(), 0);
    }
    EXPECT_EQ(deaths, 2);
    // The buttons outlive their group.
    for (RadioButton* b : buttons) delete b;
}

}  // namespace
