// The profiles screen and its profile list over the built pack: refreshing
// from the save block when shown, the default profile's disabled buttons and
// empty statistics, the statistics lines, deleting only on confirmation,
// the eight-profile limit, the drop list (partner mode, picking, closing
// without a choice) and the screen's drawing.
#include "screens/profiles_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/widgets/button.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/text_entry.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "screens/drop_down.h"
#include "screens/portraits.h"
#include "screens/profile_editor.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "support/pack_fixture.h"
#include "support/text_util.h"
#include "support/widget_tree.h"

namespace {

using testtext::Wide;
using testtext::Narrow;
using testsupport::Centre;

// Expected texts come from the loaded pack's own table, so the assertions compare by text index
// and hold whatever wording the pack carries.
String T(int32_t index) { return g_pTexts->Get(index); }

// What the application root's overlay would show.
std::vector<Widget*> g_overlaid;
// Takes the place of the application root through SetOverlayPresenter. It must also make the
// widget visible, because the tests check IsVisible() on the drop list right after the tap that
// opens it. The log is a global that outlives a test, so SetUp clears it.
void RecordOverlay(Widget* w) {
    g_overlaid.push_back(w);
    w->SetVisible(true);
}

// The pen-down may hand g_pPenTarget to the widget that was hit, so the target is read again for
// the pen-up instead of reusing root. Afterwards it is set back, so the next tap starts from the
// root again.
void Tap(Widget& root, Point p) {
    g_pPenTarget = &root;
    root.OnPenDown(p);
    g_pPenTarget->OnPenUp(p);
    g_pPenTarget = &root;
}

// Records what a ProfileList reports without acting on it, so a test can tell a report from a
// change of the current profile.
struct Reports : ProfileListener {
    void OnProfilePicked(const String& name) override { log.push_back("picked " + Narrow(name)); }
    std::vector<std::string> log;
};

// The screen works through globals: the profile manager, the save block, the message box and the
// overlay presenter. The fixture owns the objects behind them, points the globals at them before
// building the screen, and clears them again afterwards. Tests change profiles through manager_,
// call Show() to make the screen read them again, then press buttons by calling their handlers or
// by sending pen events.
class ProfilesScreenTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    ProfilesScreenTest() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would run without a usable pack.
        if (HasFatalFailure()) return;
        BuildMenuSheets();

        // The block must exist before any profile is made: the index FindProfile returns is used
        // directly on g_pSaveBlock->profiles.
        CreateSaveBlock();
        SaveBlockToHostOrder();
        // Four null hooks: the manager runs here with no outside callbacks installed.
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        // Created first, so the default profile takes slot 0 and is already one of the eight when
        // a test adds its own.
        ASSERT_EQ(manager_->CreateProfile(T(kTextDefaultProfileName), 0, String(), String()), kProfileOk);
        manager_->SelectProfile(T(kTextDefaultProfileName));
        g_pProfileManager = manager_.get();

        box_.reset(new MessageBoxWindow(nullptr, &g_browserFrameSkin, &kValueStyle, &g_backButtonSkin,
                                        &g_startButtonSkin));
        // Hidden from the start, so a visible box in a test means that the screen opened it.
        box_->ShowImmediately(false);
        g_pMessageBox = box_.get();
        g_overlaid.clear();
        SetOverlayPresenter(&RecordOverlay);
        // Built last, once every global it may reach for is in place. It has no parent; tests that
        // draw it or measure absolute positions put it in a container of their own.
        screen_.reset(new ProfilesScreen(nullptr));
    }
    // Undone in reverse: the screen goes first, while the manager and the box it uses still exist,
    // and each global is cleared before its owner is reset, so none is left pointing at a deleted
    // object.
    void TearDown() override {
        screen_.reset();
        SetOverlayPresenter(nullptr);
        g_pMessageBox = nullptr;
        box_.reset();
        g_pProfileManager = nullptr;
        manager_.reset();
        ReleaseMenuSheets();
        PackFixture::TearDown();
    }

    // Creates the profile without selecting it; a test that wants it current must call
    // SelectProfile. The totals are written straight into the record and narrowed to 16 bits, so
    // counts must stay below 32768. A failed ASSERT here ends only this helper, and the calling
    // test carries on.
    void Add(const char16_t* name, int32_t icon, int32_t won = 0, int32_t lost = 0, int32_t drawn = 0) {
        ASSERT_EQ(manager_->CreateProfile(String(name), icon, String(), String()), kProfileOk);
        ProfileRecord& p = g_pSaveBlock->profiles[manager_->FindProfile(String(name))];
        // Spread over two modes: the screen shows the sum of all.
        p.totals[0].iWon = static_cast<int16_t>(won);
        // With Add(u"Ada", 1, 7, 3, 2), mode 0 holds the 7 wins and mode 1 the 3 losses and 2
        // draws, so a screen reading a single mode would show zeros.
        p.totals[1].iLost = static_cast<int16_t>(lost);
        p.totals[1].iTied = static_cast<int16_t>(drawn);
    }
    void Show() {
        // Hiding first makes the next call a real change from hidden to shown, even when the
        // screen is already up. The refresh hangs on that change.
        screen_->SetVisible(false);
        screen_->SetVisible(true);
    }
    // Asks the manager, not the screen, so tests can check the stored choice and the displayed one
    // separately.
    std::string Current() { return Narrow(manager_->GetName()); }

    std::unique_ptr<ProfileManager> manager_;
    std::unique_ptr<MessageBoxWindow> box_;
    std::unique_ptr<ProfilesScreen> screen_;
};

}  // namespace

TEST_F(ProfilesScreenTest, BuiltHiddenAndRefreshedFromTheSaveBlockWhenShown) {
    EXPECT_FALSE(screen_->IsVisible());
    EXPECT_FALSE(screen_->pEditor->IsVisible());
    Add(u"Ada", 5);
    // The rating is written directly into the save block, since Add has no parameter for it.
    g_pSaveBlock->profiles[manager_->FindProfile(String(u"Ada"))].iRating = 1432;
    manager_->SelectProfile(String(u"Ada"));
    // Nothing changes on screen until it is shown.
    EXPECT_NE(Narrow(screen_->pList->pTopName->GetText()), "Ada");
    screen_->SetVisible(true);
    EXPECT_TRUE(screen_->pListPanel->IsVisible());
    EXPECT_TRUE(screen_->pStatsPanel->IsVisible());
    EXPECT_EQ(Narrow(screen_->pList->pTopName->GetText()), "Ada");
    EXPECT_EQ(Narrow(screen_->pList->pTopRating->GetText()), "1432");
    EXPECT_EQ(screen_->pList->pTopIcon->GetImage(), ProfileIconImage(5));
    // Compared against the disabled state only, because an enabled button may be in more than one
    // other state.
    EXPECT_NE(screen_->pEdit->GetState(), kButtonDisabled);
    EXPECT_NE(screen_->pDelete->GetState(), kButtonDisabled);

    // Changed behind its back: shown again, it follows.
    manager_->SelectProfile(T(kTextDefaultProfileName));
    Show();
    EXPECT_EQ(screen_->pList->pTopName->GetText(), T(kTextDefaultProfileName));
    screen_->OnBack();
    EXPECT_FALSE(screen_->IsVisible());
}

TEST_F(ProfilesScreenTest, TheDefaultProfileCanBeNeitherEditedNorDeletedAndHasNoStatistics) {
    // Ada has games to her name but is not selected. The empty text below therefore shows that the
    // panel follows the current profile and not just any record with results.
    Add(u"Ada", 1, 4, 4, 4);
    Show();
    EXPECT_EQ(screen_->pEdit->GetState(), kButtonDisabled);
    EXPECT_EQ(screen_->pDelete->GetState(), kButtonDisabled);
    EXPECT_TRUE(screen_->pStats->GetText().IsEmpty());
}

TEST_F(ProfilesScreenTest, StatisticsShowWonLostDrawnAndTheirSum) {
    Add(u"Ada", 1, 7, 3, 2);
    manager_->SelectProfile(String(u"Ada"));
    Show();
    RichTextBox* stats = screen_->pStats;
    ASSERT_EQ(stats->GetLineCount(), 4);
    // The order of the captions is the order of the lines, and numbers[] runs parallel to it. The
    // last entry is the sum: 7 + 3 + 2 = 12.
    const int32_t captions[4] = {kTextStatsWon, kTextStatsLost, kTextStatsDrawn, kTextStatsTotal};
    const char* numbers[4] = {"7", "3", "2", "12"};
    for (int32_t i = 0; i < 4; ++i) {
        // Caption in style 1, then the number in style 0 at the tab stop.
        EXPECT_EQ(stats->GetLineText(i), T(captions[i]));
        const TextLine& line = stats->GetLine(i);
        // iEndRun is one past the last run, so a difference of 2 means exactly a caption and a
        // number. This has to hold before GetRun(iFirstRun + 1) is read below.
        ASSERT_EQ(line.iEndRun - line.iFirstRun, 2) << i;
        const TextRun& caption = stats->GetRun(line.iFirstRun);
        const TextRun& number = stats->GetRun(line.iFirstRun + 1);
        EXPECT_EQ(caption.uStyle, 1);
        EXPECT_EQ(number.uStyle, 0);
        // A run's start and length index the complete text, style codes included, so the number is
        // cut out of the whole buffer and not out of GetLineText().
        const std::u16string all(stats->GetText().GetBuffer());
        EXPECT_EQ(Narrow(String(all.substr(number.iStart, number.iLength).c_str())), numbers[i]);
        // A run's tab offset counts from the end of the run before it. If the stop were at 100 and
        // a caption were 40 wide from 0, the number's offset would be 60. The sum is the same on
        // every line, so the numbers form one column however wide the captions are.
        EXPECT_EQ(caption.iTabOffset + caption.iWidth + number.iTabOffset, ProfilesScreen::kStatsTab) << i;
    }
    // The codes: style 1, caption, style 0, tab, number; lines joined by 10.
    const String expected = ProfileStatisticsText(7, 3, 2);
    EXPECT_EQ(stats->GetText(), expected);
    const std::u16string raw(expected.GetBuffer());
    // "\a1" is two characters, the control character 7 followed by the digit 1. For 7 wins the
    // line is therefore: 7, '1', the caption, 7, '0', a tab, '7' and a line feed.
    const std::u16string first = u"\a1" + std::u16string(T(kTextStatsWon).GetBuffer()) + u"\a0\t7\n";
    EXPECT_EQ(raw.substr(0, first.size()), first);
}

TEST_F(ProfilesScreenTest, DeletingAsksFirstAndRemovesTheProfileOnlyOnConfirm) {
    Add(u"Ada", 1);
    Add(u"Bob", 2);
    // Ada must be current before Show(), since deletion applies to the current profile and its
    // button is disabled for the default one.
    manager_->SelectProfile(String(u"Ada"));
    Show();
    screen_->pDelete->OnClick();
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(box_->GetTitle()->GetText(), T(kTextDeleteTitle));
    EXPECT_EQ(box_->GetTextBox()->GetText(), String(T(kTextDeleteQuestion), String(u"Ada")));
    // The comparison above would also pass if the name were never filled in on either side, so the
    // quoted name is looked for on its own.
    EXPECT_NE(Narrow(box_->GetTextBox()->GetText()).find("\"Ada\""), std::string::npos);
    EXPECT_EQ(box_->GetConfirmButton()->GetCaption(), T(kTextDeleteConfirm));
    EXPECT_EQ(box_->GetCancelButton()->GetCaption(), T(kTextDeleteCancel));
    // Asking alone must change nothing: the profile is still there while the question is open.
    EXPECT_GE(manager_->FindProfile(String(u"Ada")), 0);

    box_->OnCancelClicked();
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_GE(manager_->FindProfile(String(u"Ada")), 0);
    EXPECT_EQ(Current(), "Ada");

    // Cancelling ended the first question, so it has to be asked again before it can be confirmed.
    screen_->pDelete->OnClick();
    box_->OnConfirmClicked();
    EXPECT_FALSE(box_->IsVisible());
    EXPECT_LT(manager_->FindProfile(String(u"Ada")), 0);
    EXPECT_GE(manager_->FindProfile(String(u"Bob")), 0);
    // The default profile is current and the screen shows it.
    EXPECT_EQ(manager_->GetName(), T(kTextDefaultProfileName));
    EXPECT_EQ(screen_->pList->pTopName->GetText(), T(kTextDefaultProfileName));
    // The button is disabled once more, since the default profile has become the current one.
    EXPECT_EQ(screen_->pDelete->GetState(), kButtonDisabled);
}

TEST_F(ProfilesScreenTest, NewProfileOpensTheEditorUntilEightProfilesExist) {
    Show();
    screen_->pList->pNewButton->OnClick();
    EXPECT_TRUE(screen_->pEditor->IsVisible());
    EXPECT_EQ(screen_->pEditor->GetMode(), ProfileEditor::kModeNew);
    EXPECT_FALSE(box_->IsVisible());
    // Closes the editor, so that finding it hidden further down means the second click did not
    // open it.
    screen_->pEditor->OnCancel();

    // Seven names and the default profile from SetUp make eight, which uses up the last slot.
    const char16_t* names[] = {u"B", u"C", u"D", u"E", u"F", u"G", u"H"};
    for (const char16_t* n : names) Add(n, 0);
    // Confirms that the setup filled every slot; otherwise the click below would take the ordinary
    // path into the editor.
    ASSERT_FALSE(manager_->HasFreeSlot());
    screen_->pList->pNewButton->OnClick();
    EXPECT_FALSE(screen_->pEditor->IsVisible());
    ASSERT_TRUE(box_->IsVisible());
    EXPECT_EQ(box_->GetTitle()->GetText(), T(kTextProfileErrorTitle));
    EXPECT_EQ(box_->GetTextBox()->GetText(), T(kTextNoFreeProfileSlot));
    EXPECT_EQ(box_->GetConfirmButton()->GetCaption(), T(6));
}

TEST_F(ProfilesScreenTest, AProfileCreatedInTheEditorBecomesCurrent) {
    Show();
    screen_->pList->pNewButton->OnClick();
    // The screen keeps one editor for both new and edited profiles, so this reference stays good
    // through both halves of the test.
    ProfileEditor& editor = *screen_->pEditor;
    editor.pNameField->SetText(u"Grace");
    editor.SelectIcon(3);
    // Accepting closes the editor, stores the profile, selects it and refreshes the screen, all
    // before OnOk returns; no Show() is needed in between.
    editor.OnOk();
    EXPECT_FALSE(editor.IsVisible());
    EXPECT_EQ(Current(), "Grace");
    EXPECT_EQ(Narrow(screen_->pList->pTopName->GetText()), "Grace");
    EXPECT_EQ(screen_->pList->pTopIcon->GetImage(), ProfileIconImage(3));
    EXPECT_NE(screen_->pEdit->GetState(), kButtonDisabled);

    // Edited, the new name is current and shown.
    screen_->pEdit->OnClick();
    EXPECT_EQ(editor.GetMode(), ProfileEditor::kModeEdit);
    editor.pNameField->SetText(u"Gracie");
    editor.OnOk();
    EXPECT_EQ(Current(), "Gracie");
    EXPECT_EQ(Narrow(screen_->pList->pTopName->GetText()), "Gracie");
}

TEST_F(ProfilesScreenTest, TheDropListListsTheProfilesAndPickingOneMakesItCurrent) {
    Add(u"Ada", 1);
    Add(u"Bob", 2);
    Show();
    ProfileList& list = *screen_->pList;
    // The list does not show its drop list itself but passes it to the overlay presenter, which is
    // RecordOverlay here.
    list.pTopRow->OnClick();
    ASSERT_EQ(g_overlaid.size(), 1u);
    EXPECT_EQ(g_overlaid[0], list.pDropList);
    EXPECT_TRUE(list.pDropList->IsVisible());
    EXPECT_TRUE(list.pDropList->HasFocus());
    ASSERT_EQ(list.GetListedCount(), 3);
    // Entry 0 is left null because the default profile's name comes from the text table; it is
    // compared separately below, and the loop starts at 1.
    const char* order[3] = {nullptr, "Ada", "Bob"};
    for (int32_t i = 1; i < 3; ++i) EXPECT_EQ(Narrow(list.apRows[i]->sName), order[i]);
    EXPECT_EQ(list.apRows[0]->sName, T(kTextDefaultProfileName));
    // There are always kProfileListRows row widgets. Filling the list shows as many as there are
    // profiles and hides the rest, names included.
    for (int32_t i = 0; i < kProfileListRows; ++i) {
        EXPECT_EQ(list.apRows[i]->IsVisible(), i < 3) << i;
        EXPECT_EQ(list.apNames[i]->IsVisible(), i < 3) << i;
    }
    EXPECT_EQ(list.apIcons[2]->GetImage(), ProfileIconImage(2));
    // Placed right below the top row.
    const Rect top = list.pTopRow->GetRect();
    // The top row's rectangle need not start at its position, so the difference is added to the
    // absolute position before the height. With an absolute y of 100, a position of 40, a
    // rectangle starting at 38 and a height of 20, the drop list belongs at 100 - 2 + 20 = 118.
    EXPECT_EQ(list.pDropList->GetRect().iY, list.pTopRow->GetAbsolutePosition().iY + (top.iY - list.pTopRow->GetPosition().iY) + top.iHeight);

    // A tap on Bob's row, as the overlay delivers it.
    ChildList kids{list.pDropList};
    ProbeContainer overlay("overlay", kScreenRect, &kids);
    // Row 2 is Bob, after the default profile and Ada. The tap passes through the container so
    // that hit testing and pen capture are exercised too, unlike a direct call to the row's
    // handler.
    Tap(overlay, Centre(list.apRows[2]));
    EXPECT_FALSE(list.pDropList->IsVisible());
    // The choice travels from the row through the list to the screen, which selects the profile
    // and refreshes both the top row and the buttons.
    EXPECT_EQ(Current(), "Bob");
    EXPECT_EQ(Narrow(list.pTopName->GetText()), "Bob");
    EXPECT_NE(screen_->pDelete->GetState(), kButtonDisabled);
}

TEST_F(ProfilesScreenTest, ATapOutsideTheRowsClosesTheDropListWithoutAChoice) {
    Add(u"Ada", 1);
    Show();
    ProfileList& list = *screen_->pList;
    list.pTopRow->OnClick();
    ASSERT_TRUE(list.pDropList->IsVisible());
    ChildList kids{list.pDropList};
    ProbeContainer overlay("overlay", kScreenRect, &kids);
    // Below the two rows, still inside the list.
    const Rect drop = list.pDropList->GetRect();
    const Rect last = list.apRows[1]->GetRect();
    // The y is the list's absolute position plus the bottom of row 1, the last row in use, plus
    // 10. A row starting at 30 with a height of 20 puts the tap 60 below the top of the list.
    const Point below{drop.iX + 20, list.pDropList->GetAbsolutePosition().iY + last.iY + last.iHeight + 10};
    // Keeps the tap inside the drop list. Further down it would miss the list altogether and test
    // something else.
    ASSERT_LT(below.iY, drop.iY + drop.iHeight);
    Tap(overlay, below);
    EXPECT_FALSE(list.pDropList->IsVisible());
    EXPECT_EQ(manager_->GetName(), T(kTextDefaultProfileName));
}

TEST_F(ProfilesScreenTest, PartnerModeWithOneProfileOpensNothing) {
    Reports reports;
    // Stands alone with its own listener, so no screen is there to turn a pick into a selection.
    ProfileList list(nullptr, nullptr, &reports);
    list.Fill(true);
    // The only profile is the current one, which leaves nobody to offer as a partner.
    EXPECT_EQ(list.GetListedCount(), 0);
    list.OnTopRowTapped();
    EXPECT_TRUE(g_overlaid.empty());
    EXPECT_FALSE(list.pDropList->IsVisible());

    // A second profile is listed alone; the current one is left out.
    Add(u"Ada", 1);
    // Ada was added after Fill(true) and is listed all the same: a tap on the top row fills the
    // list afresh and keeps the partner mode set earlier.
    list.OnTopRowTapped();
    ASSERT_EQ(list.GetListedCount(), 1);
    EXPECT_EQ(Narrow(list.apRows[0]->sName), "Ada");
    ASSERT_EQ(g_overlaid.size(), 1u);
    // Takes an index into the listed rows, not a save block slot: row 0 is Ada here, although slot
    // 0 holds the default profile.
    list.OnRowTapped(0);
    EXPECT_EQ(reports.log, std::vector<std::string>{"picked Ada"});
    EXPECT_FALSE(list.pDropList->IsVisible());
    // The list only reports: the current profile stays.
    EXPECT_EQ(manager_->GetName(), T(kTextDefaultProfileName));
}

TEST_F(ProfilesScreenTest, WidthSetsTheRowsAndTheDropList) {
    ProfileList& list = *screen_->pList;
    // The new-profile button and the gap are taken off the list's width first; the top row gets
    // what is left.
    const int32_t row = ProfilesScreen::kListWidth - (list.pNewButton->GetRect().iWidth + ProfileList::kGap);
    EXPECT_EQ(list.pTopRow->GetRect().iWidth, row);
    // Covers the rows that are hidden at the moment too, as any of them may come into use when the
    // list is next filled.
    for (ProfileDropRow* r : list.apRows) EXPECT_EQ(r->GetRect().iWidth, row);
    EXPECT_EQ(list.pDropList->GetRect().iWidth, row + 12);
    EXPECT_EQ(list.pDropList->GetRect().iHeight, ProfileList::kDropListSetHeight);
    EXPECT_EQ(list.pNewButton->GetOwnRect().iHeight, list.pTopRow->GetOwnRect().iHeight);
    EXPECT_EQ(list.pNewButton->GetCaption(), T(kTextNewProfileLine1));
    // New-profile button right of the top row, 3 pixels apart.
    EXPECT_EQ(list.pNewButton->GetRect().iX, list.pTopRow->GetRect().iX + row + ProfileList::kGap);
}

TEST_F(ProfilesScreenTest, DrawsTheListAndTheStatisticsPanel) {
    const uint16_t iconColour = 0xF800;
    Image icons, portraits;
    icons.Create(5 * 20, 6 * 20, kImageFormatColour);
    portraits.Create(5 * 24, 9 * 24, kImageFormatColour);
    // Every pixel gets the same colour, so whichever part of the sheet becomes icon 4, the
    // expected result is known.
    for (int32_t y = 0; y < icons.GetPixelHeight(); ++y)
        for (int32_t x = 0; x < icons.GetPixelWidth(); ++x) *icons.ColourPixel(x, y) = iconColour;
    // Replaces the sheets made in SetUp. It has to come before the screen is shown, because that
    // is when the top row picks up its icon.
    BuildMenuSheetsFrom(&icons, &portraits);
    Add(u"Ada", 4, 1, 2, 3);
    manager_->SelectProfile(String(u"Ada"));

    ChildList kids{screen_.get()};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    screen_->SetVisible(true);
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    // A marker colour: any pixel that still has it after rendering counts as not drawn on.
    const uint16_t backdrop = 0x1234;
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    // Without the request the frame might redraw only the areas marked as changed, leaving
    // backdrop where the test expects a panel.
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    for (PopupWindow* panel : {screen_->pListPanel, screen_->pStatsPanel}) {
        // A panel's rectangle is relative to its parent's content, so the parent's origin is added
        // to get screen coordinates for the pixel count.
        const Point at = panel->GetParent()->GetContentOrigin();
        Rect r = panel->GetRect();
        r.iX += at.iX;
        r.iY += at.iY;
        // More than half of the panel's pixels must have changed, which allows for gaps or corners
        // that let the backdrop through.
        EXPECT_GT(CountNot(screen, r, backdrop), r.iWidth * r.iHeight / 2);
    }
    // The top row's icon shows the sheet's colour.
    ImageWidget* icon = screen_->pList->pTopIcon;
    ASSERT_EQ(icon->GetImage(), ProfileIconImage(4));
    const Point at = icon->GetParent()->GetContentOrigin() + icon->GetPosition();
    // Zero deviating pixels: the icon is drawn whole, at this place, with nothing on top.
    EXPECT_EQ(CountNot(screen, Rect{at.iX, at.iY, icon->GetSize().iX, icon->GetSize().iY}, iconColour), 0);
    // Statistics text is drawn: its box holds ink other than the panel.
    RichTextBox* stats = screen_->pStats;
    const Point s = stats->GetParent()->GetContentOrigin() + stats->GetPosition();
    const Rect box{s.iX, s.iY, stats->GetSize().iX, stats->GetSize().iY};
    // The box's top right pixel serves as the sample of plain panel. The count is above zero as
    // soon as one pixel in the box differs from it.
    EXPECT_GT(CountNot(screen, box, PixelAt(screen, box.iX + box.iWidth - 1, box.iY)), 0);
    // The images and the container are locals, so the screen and the sheets are let go while these
    // still exist. TearDown repeats both calls.
    screen_.reset();
    ReleaseMenuSheets();
}

// The default profile sits in slot 0, and a partner of 0 means none: it is
// never offered as a partner, so choosing it can never silently do nothing.
TEST_F(ProfilesScreenTest, PartnerModeNeverOffersTheDefaultProfile) {
    Add(u"Ada", 1);
    Add(u"Bob", 2);
    manager_->SelectProfile(String(u"Ada"));
    Reports reports;
    ProfileList list(nullptr, nullptr, &reports);
    // This list has not been put in partner mode, so the tap lists every profile, the current one
    // included.
    list.OnTopRowTapped();
    EXPECT_FALSE(list.IsPartnerMode());
    EXPECT_EQ(list.GetListedCount(), 3);  // the profiles screen lists them all
    list.Fill(true);
    // Of three profiles, the default one and the current one, Ada, drop out, which leaves Bob.
    ASSERT_EQ(list.GetListedCount(), 1);
    EXPECT_EQ(Narrow(list.apRows[0]->sName), "Bob");
    // This row was in use for the full list a moment ago, so filling must also hide rows that are
    // no longer needed.
    EXPECT_FALSE(list.apRows[1]->IsVisible());
    // With the default profile current, every other profile is offered.
    manager_->SelectProfile(T(kTextDefaultProfileName));
    list.Fill(true);
    // The default and the current profile are now the same one, so only one of the three drops
    // out.
    EXPECT_EQ(list.GetListedCount(), 2);
}

TEST_F(ProfilesScreenTest, NoPartnerShowsWhatTheRowIsForInsteadOfABlankName) {
    Reports reports;
    ProfileList list(nullptr, nullptr, &reports);
    // A default-constructed summary stands for "no partner chosen".
    list.ShowSummary(ProfileSummary());
    EXPECT_EQ(list.pTopName->GetText(), T(kTextNoPartner));
    // Otherwise two empty strings would satisfy the comparison above.
    EXPECT_FALSE(T(kTextNoPartner).IsEmpty());
    EXPECT_TRUE(list.pTopRating->GetText().IsEmpty());
    Add(u"Ada", 4);
    list.ShowSummary(manager_->GetSummary(manager_->FindProfile(String(u"Ada"))));
    EXPECT_EQ(Narrow(list.pTopName->GetText()), "Ada");
    // Add sets no rating, so the expected value is whatever the manager gives a new profile, not a
    // fixed number.
    EXPECT_EQ(Narrow(list.pTopRating->GetText()),
              std::to_string(manager_->GetSummary(manager_->FindProfile(String(u"Ada"))).iRating));
}

// A damaged file without the default profile: deleting never leaves the
// current slot on the emptied record.
TEST_F(ProfilesScreenTest, DeletingWithoutADefaultProfileSelectsWhatRemains) {
    Add(u"Ada", 1);
    Add(u"Bob", 2);
    manager_->DeleteProfile(T(kTextDefaultProfileName));
    struct Case {
        const char16_t* remove;
        const char* current;  // afterwards
    };
    // The cases build on each other and must keep this order: removing Ada leaves Bob, and
    // removing Bob then leaves nothing.
    for (const Case& c : {Case{u"Ada", "Bob"}, Case{u"Bob", nullptr}}) {
        SCOPED_TRACE(Narrow(String(c.remove)));
        manager_->SelectProfile(String(c.remove));
        Show();
        screen_->pDelete->OnClick();
        box_->OnConfirmClicked();
        // The record is checked as well as the name, since an emptied slot could still be
        // selected.
        ProfileRecord* current = manager_->Current();
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->IsUsed());
        // The last one gone: a new default profile is made and current.
        const std::string expected = c.current != nullptr ? c.current : Narrow(T(kTextDefaultProfileName));
        EXPECT_EQ(Current(), expected);
        EXPECT_EQ(Narrow(screen_->pList->pTopName->GetText()), expected);
        // Rules out that the screen and the manager agree only because both names are blank.
        EXPECT_FALSE(Narrow(screen_->pList->pTopName->GetText()).empty());
    }
}

// The four lines come back after the default profile's empty text.
TEST_F(ProfilesScreenTest, StatisticsShowAfterTheDefaultProfilesEmptyPanel) {
    Add(u"Ada", 1, 5, 1, 0);
    Show();  // the default profile: no statistics
    EXPECT_TRUE(screen_->pStats->GetText().IsEmpty());
    manager_->SelectProfile(String(u"Ada"));
    Show();
    // Ada has no draws, yet that line is still present: a count of zero is shown, not skipped.
    EXPECT_EQ(screen_->pStats->GetLineCount(), 4);
    EXPECT_EQ(screen_->pStats->GetLinesPerPage(), 4);
    // The box is resized to exactly the lines it holds; a height left over from the empty text
    // would cut them off.
    EXPECT_EQ(screen_->pStats->GetRect().iHeight, 4 * screen_->pStats->GetLineHeight());
}

// The screen covers the view as the other menu screens do (a shorter one
// sat low, its back button below the view's edge), and the panel's body
// grows with the lines, since it clips what it holds.
TEST_F(ProfilesScreenTest, TheScreenCoversTheViewAndTheStatisticsLinesLieInTheirPanel) {
    Add(u"Ada", 1, 5, 1, 0);
    ChildList kids{screen_.get()};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    Show();  // the default profile: an empty text first
    manager_->SelectProfile(String(u"Ada"));
    Show();
    EXPECT_EQ(screen_->GetRect(), kScreenRect);
    // The casts give the braced list a single element type, which the loop needs because the three
    // members are of different classes.
    for (Widget* w : {static_cast<Widget*>(screen_->pBack), static_cast<Widget*>(screen_->pStatsPanel),
                      static_cast<Widget*>(screen_->pListPanel)}) {
        const Point a = w->GetAbsolutePosition();
        const Rect r = w->GetRect();
        EXPECT_GE(a.iY, 0);
        EXPECT_LE(a.iY + r.iHeight, kScreenHeight);
        EXPECT_LE(a.iX + r.iWidth, kScreenWidth);
    }
    // The statistics box is measured in its parent's coordinates, so its far edges are compared
    // with the body's width and height, not with its position.
    const Rect body = screen_->pStatsPanel->pBody->GetOwnRect();
    const Rect stats = screen_->pStats->GetOwnRect();
    // A box without height would pass the two checks below while showing nothing.
    EXPECT_GT(stats.iHeight, 0);
    EXPECT_LE(stats.iY + stats.iHeight, body.iHeight);
    EXPECT_LE(stats.iX + stats.iWidth, body.iWidth);
    // Destroyed before the container that refers to it goes out of scope.
    screen_.reset();
}
