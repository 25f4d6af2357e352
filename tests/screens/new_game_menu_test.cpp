// The local setup screens inside the main menu: the strength slider, bar and
// rating against the stored opponent, the tabs, start and back, and the
// vs-human partner page with its profile list and editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/resources/layout.h"
#include "game/opponent.h"
#include "main_menu_fixture.h"

namespace {

using namespace menutest;

// Each test works in the same way: it puts values into the profile manager's records, taps through
// the menu as a player would, then compares the widgets with the records. The fixture stops at the
// local game page with neither setup screen opened by it, so a test can still change a record
// before the tile tap that makes a screen read it. Back leads to that page again, which lets one
// test open a screen several times or go from one screen to the other. States entered by taps
// collect in entered_, which has to be cleared before the tap under test.
class SetupScreenTest : public MainMenuTest {
protected:
    // The base set-up has to come first, because the taps go through menu_.
    void SetUp() override {
        MainMenuTest::SetUp();
        Tap(menu_->MenuButton(2));
        Tap(&menu_->NewGame().LocalGameTile());
        // Drops whatever the two taps above recorded, so a test starts with an empty list.
        entered_.clear();
    }

public:
    LocalGameMenu& Local() { return menu_->NewGame().LocalGame(); }
    VsComputerSetupScreen& Computer() { return Local().VsComputerSetup(); }
    VsHumanSetupScreen& Human() { return Local().VsHumanSetup(); }
    // Reads the mode's whole record and writes it back with one field changed, so its other
    // settings survive. The value is narrowed to 16 bits.
    void StoreOpponent(int32_t mode, int32_t opponent) {
        ModeSettings s = manager_->GetModeSettings(mode);
        s.iOpponent = static_cast<int16_t>(opponent);
        manager_->SetModeSettings(mode, s);
    }
    int32_t StoredOpponent(int32_t mode) { return manager_->GetModeSettings(mode).iOpponent; }
    // A failed load takes the fallback record, so there is a rating to compare with in either
    // case.
    static int32_t Rating(int32_t opponent) {
        LoadedOpponent o;
        if (!LoadedOpponent::Load(&o, opponent)) LoadedOpponent::SetFallback(&o);
        return o.record.iRating;
    }

protected:
    // Returns the indices of the visible pages in ascending order. Comparing the result with {0}
    // therefore proves both that page 0 is open and that pages 1 and 2 are closed.
    std::vector<int32_t> VisiblePages(PopupWindow& (*page)(SetupScreenTest*, int32_t)) {
        std::vector<int32_t> open;
        for (int32_t i = 0; i < 3; ++i)
            if (page(this, i).IsVisible()) open.push_back(i);
        return open;
    }
};

// Declared ahead of the tests because they take these functions' addresses, while the bodies stand
// at the end. Both share one signature, so either fits the page parameter of VisiblePages.
PopupWindow& ComputerPage(SetupScreenTest* t, int32_t i);
PopupWindow& HumanPage(SetupScreenTest* t, int32_t i);

TEST_F(SetupScreenTest, OpeningShowsTheStoredStrengthInSliderBarAndRating) {
    ImageWidget& picture = Computer().BarPicture();
    const int32_t full = picture.GetOwnRect().iWidth;
    // With a width of zero all three expected widths would be zero too, and the comparison would
    // prove nothing.
    ASSERT_GT(full, 0);
    struct Case {
        int32_t stored;
        int32_t width;
    };
    // The expected width is (stored + 1) * full / 45 in whole pixels, so the weakest opponent
    // still has a sliver of bar and 44 fills it. A picture 90 pixels wide would give 2, 22 and 90.
    const Case cases[] = {{0, full / 45}, {10, 11 * full / 45}, {44, full}};
    for (const Case& c : cases) {
        StoreOpponent(kGameModeVsComputer, c.stored);
        // 3 differs from all three cases, so mixing up the two modes' records would show.
        StoreOpponent(kGameModeVsHuman, 3);
        Tap(&Local().VsComputerTile());
        ASSERT_TRUE(Computer().IsVisible());
        EXPECT_EQ(Computer().Slider().GetValue(), c.stored);
        EXPECT_EQ(Computer().StrengthBar().GetOwnRect().iWidth, c.width) << c.stored;
        EXPECT_EQ(Narrow(Computer().RatingLabel().GetText()), std::to_string(Rating(c.stored)));
        // Only mode 0's record is read and written.
        EXPECT_EQ(StoredOpponent(kGameModeVsHuman), 3);
        // Closes the screen so that the next round's tile tap opens it afresh and reads the new
        // record.
        Tap(&Computer().BackButton());
    }
    // The club's opponents grow stronger along the slider.
    EXPECT_LT(Rating(0), Rating(44));
}

TEST_F(SetupScreenTest, StrengthLabelsAreCentredInTheirLayoutRectangles) {
    // -1 marks the label whose text is not compared; its position is still checked.
    const int32_t texts[5] = {kTextStrengthWeaker, kTextStrengthCaption, kTextStrengthRatingCaption, -1,
                              kTextStrengthStronger};
    for (int32_t i = 0; i < 5; ++i) {
        // Each label takes four consecutive layout values: x, y, width and height. Label 2 thus
        // starts 8 after the first.
        const int32_t v = kStrengthLabelRectValue + 4 * i;
        const Rect area{GetLayoutValue(v), GetLayoutValue(v + 1), GetLayoutValue(v + 2), GetLayoutValue(v + 3)};
        ASSERT_GT(area.iWidth, 0) << i;
        const Rect r = Computer().StrengthLabel(i).GetRect();
        // Compares doubled centres, which avoids halves. The tolerance of 1 is half a pixel,
        // needed when the widths differ in parity: an area at x 10, 101 wide, gives 121, and a
        // label 40 wide centred at x 40 gives 120.
        EXPECT_LE(std::abs(2 * r.iX + r.iWidth - (2 * area.iX + area.iWidth)), 1) << i;
        EXPECT_LE(std::abs(2 * r.iY + r.iHeight - (2 * area.iY + area.iHeight)), 1) << i;
        if (texts[i] >= 0) {
            EXPECT_EQ(Narrow(Computer().StrengthLabel(i).GetText()), T(texts[i])) << i;
        }
    }
    // The labels lie below the slider.
    const Rect slider = Computer().Slider().GetRect();
    EXPECT_GE(Computer().StrengthLabel(0).GetRect().iY, slider.iY + slider.iHeight);
}

TEST_F(SetupScreenTest, MovingTheSliderStoresTheStrengthAtOnce) {
    StoreOpponent(kGameModeVsComputer, 5);
    Tap(&Local().VsComputerTile());
    Computer().Slider().SetValue(30);
    EXPECT_EQ(StoredOpponent(kGameModeVsComputer), 30);
    Tap(Computer().Slider().GetNextArrow());
    EXPECT_EQ(StoredOpponent(kGameModeVsComputer), 31);
    // Backing out keeps it, and the next opening shows it.
    Tap(&Computer().BackButton());
    EXPECT_EQ(StoredOpponent(kGameModeVsComputer), 31);
    Tap(&Local().VsComputerTile());
    EXPECT_EQ(Computer().Slider().GetValue(), 31);
}

TEST_F(SetupScreenTest, TabsShowOnePageAndOpeningReturnsToTheFirst) {
    // Pages and tabs are reached through plain function pointers, so the lambdas below capture
    // nothing and receive the test as an argument.
    struct Case {
        PopupWindow* screen;
        LayoutButton* tile;
        PopupWindow& (*page)(SetupScreenTest*, int32_t);
        ButtonGroup* group;
        RadioButton* (*tab)(SetupScreenTest*, int32_t);
        CallbackButton* back;
    };
    const Case cases[] = {
        {&Computer(), &Local().VsComputerTile(), &ComputerPage, &Computer().TabGroup(),
         [](SetupScreenTest* t, int32_t i) { return &t->Computer().Tab(i); }, &Computer().BackButton()},
        {&Human(), &Local().VsHumanTile(), &HumanPage, &Human().TabGroup(),
         [](SetupScreenTest* t, int32_t i) { return &t->Human().Tab(i); }, &Human().BackButton()},
    };
    for (const Case& c : cases) {
        Tap(c.tile);
        EXPECT_EQ(VisiblePages(c.page), std::vector<int32_t>({0}));
        // The round ends on page 2, so the reopening below has to switch back to page 0 rather
        // than find it still showing.
        for (int32_t i : {2, 1, 0, 2}) {
            Tap(c.tab(this, i));
            EXPECT_EQ(VisiblePages(c.page), std::vector<int32_t>({i}));
        }
        // The pages hang one pixel into the tab row.
        const Rect tab = c.tab(this, 0)->GetRect();
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(c.page(this, i).GetRect().iX, tab.iX);
            // A tab at y 50 and 20 high puts its page at y 69, not 70.
            EXPECT_EQ(c.page(this, i).GetRect().iY, tab.iY + tab.iHeight - 1);
        }
        Tap(c.back);
        Tap(c.tile);
        EXPECT_EQ(VisiblePages(c.page), std::vector<int32_t>({0}));
        Tap(c.back);
    }
}

TEST_F(SetupScreenTest, StartEntersTheStartStateAndTheScreenStaysOpen) {
    Tap(&Local().VsComputerTile());
    // Opening the screen may have entered states too; the exact comparison below must see only
    // those of the start tap.
    entered_.clear();
    Tap(&Computer().StartButton());
    EXPECT_EQ(entered_, std::vector<int32_t>({kGameStateStartNewGameLocalVSComputer}));
    EXPECT_TRUE(Computer().IsVisible());
    Tap(&Computer().BackButton());

    Tap(&Local().VsHumanTile());
    entered_.clear();
    Tap(&Human().StartButton());
    EXPECT_EQ(entered_, std::vector<int32_t>({kGameStateStartNewGameLocalVSHuman}));
    EXPECT_TRUE(Human().IsVisible());
}

TEST_F(SetupScreenTest, CommentaryLevelsOnlyAgainstTheComputer) {
    // Two people at one device choose no commentary level, but keep both
    // display switches.
    auto disabled = [](Button& b) { return b.GetState() == kButtonDisabled; };
    // The cast is unchecked, so page 2 of both screens has to remain a CommentaryPage.
    CommentaryPage& computer = static_cast<CommentaryPage&>(ComputerPage(this, 2));
    CommentaryPage& human = static_cast<CommentaryPage&>(HumanPage(this, 2));
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(disabled(computer.LevelButton(i))) << i;
        EXPECT_TRUE(disabled(human.LevelButton(i))) << i;
    }
    EXPECT_FALSE(disabled(human.LastMoveSwitch()));
    EXPECT_FALSE(disabled(human.LegalTargetsSwitch()));
}

TEST_F(SetupScreenTest, PartnerPageTakesPickedAndCreatedProfilesButNotEdits) {
    ASSERT_EQ(manager_->CreateProfile(String(u"Bob"), 2, String(), String()), kProfileOk);
    ASSERT_EQ(manager_->CreateProfile(String(u"Cy"), 3, String(), String()), kProfileOk);
    manager_->SelectProfile(String(u"Ada"));
    manager_->SetPartner(String(u"Bob"));
    Tap(&Local().VsHumanTile());
    ASSERT_TRUE(Human().IsVisible());
    EXPECT_EQ(Narrow(Human().List().pTopName->GetText()), "Bob");
    // The current profile is never offered.
    EXPECT_TRUE(Human().List().IsPartnerMode());
    // The two are Bob and Cy; Ada is current and so left out.
    EXPECT_EQ(Human().List().GetListedCount(), 2);

    ProfileListener* listener = Human().List().GetListener();
    ASSERT_EQ(listener, static_cast<ProfileListener*>(&Human()));
    // The callbacks are called directly instead of tapping rows, which is why the listener is
    // first checked to be the screen itself.
    listener->OnProfilePicked(String(u"Cy"));
    EXPECT_EQ(Narrow(manager_->GetPartnerSummary().name), "Cy");
    EXPECT_EQ(Narrow(Human().List().pTopName->GetText()), "Cy");
    // Bob is not the partner at this point, so an edit wrongly treated as a pick would change the
    // name from Cy.
    listener->OnProfileEdited(String(u"Bob"));
    EXPECT_EQ(Narrow(manager_->GetPartnerSummary().name), "Cy");
    ASSERT_EQ(manager_->CreateProfile(String(u"Dee"), 4, String(), String()), kProfileOk);
    // Makes sure Ada is the current profile before Dee is reported as created, since the current
    // one is not offered as a partner.
    manager_->SelectProfile(String(u"Ada"));
    listener->OnProfileCreated(String(u"Dee"));
    EXPECT_EQ(Narrow(manager_->GetPartnerSummary().name), "Dee");
    EXPECT_EQ(Narrow(Human().List().pTopName->GetText()), "Dee");
    EXPECT_FALSE(Human().Editor().IsVisible());
}

TEST_F(SetupScreenTest, PartnerPageNewButtonOpensTheScreensEditor) {
    Tap(&Local().VsHumanTile());
    ASSERT_FALSE(Human().Editor().IsVisible());
    Tap(Human().List().pNewButton);
    EXPECT_TRUE(Human().Editor().IsVisible());
    EXPECT_EQ(Human().Editor().GetMode(), ProfileEditor::kModeNew);
    EXPECT_EQ(Human().Editor().GetParent(), Human().pBody);
}

PopupWindow& ComputerPage(SetupScreenTest* t, int32_t i) { return t->Computer().Page(i); }
PopupWindow& HumanPage(SetupScreenTest* t, int32_t i) { return t->Human().Page(i); }

}  // namespace
