/*
 * Runs the profiles screen, where the current profile is shown with its game totals and can be
 * changed, edited or deleted. Picks, edits and new profiles come in through the listener calls and
 * meet in MakeCurrent, which selects the name in the profile manager and redraws. Deleting goes
 * through a message box, whose confirm button leads to the actual removal and the choice of a
 * successor. The profile manager holds the current profile; the screen reads it again in Refresh
 * instead of keeping its own copy.
 */
#include "screens/profiles_screen.h"

#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/button.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/rich_text_box.h"
#include "screens/profile_editor.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

namespace {

constexpr int32_t kBackText = 195;
constexpr int32_t kGap = 3;
constexpr int32_t kSectionGap = 5;

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

// Style 1, the caption, style 0, a tab and the number.
void AddStatLine(String& out, int32_t caption, int32_t value) {
    // The arrays end in 0 because they are appended as terminated text. Style 1 and the first tab
    // stop are set on the text box in the screen's constructor; without them the caption's look
    // and the number column would be missing.
    const char16_t style1[3] = {kRichTextStyleCode, u'1', 0};
    const char16_t style0[3] = {kRichTextStyleCode, u'0', 0};
    const char16_t tab[2] = {kRichTextTabCode, 0};
    out += style1;
    out += Text(caption);
    out += style0;
    out += tab;
    out += String(value);
}

}  // namespace

// The total is worked out here: 5 won, 3 lost and 2 drawn give 10. Line codes stand only between
// the entries, so the text has exactly four lines.
String ProfileStatisticsText(int32_t won, int32_t lost, int32_t drawn) {
    const char16_t line[2] = {kRichTextLineCode, 0};
    String out;
    AddStatLine(out, kTextStatsWon, won);
    out += line;
    AddStatLine(out, kTextStatsLost, lost);
    out += line;
    AddStatLine(out, kTextStatsDrawn, drawn);
    out += line;
    AddStatLine(out, kTextStatsTotal, won + lost + drawn);
    return out;
}

struct ProfilesScreen::Parts {
    // Makes the widgets that do not need the screen itself. The list, its panel and the editor are
    // added by the constructor below, because the list takes the screen as its listener.
    Parts() {
        back = new CallbackButton(nullptr, Text(kBackText), &g_backButtonSkin);
        edit = new CallbackButton(nullptr, Text(kTextEditButton), &g_backButtonSkin);
        del = new CallbackButton(nullptr, Text(kTextDeleteButton), &g_backButtonSkin);
        stats = new RichTextBox(nullptr, &kValueStyle);
        ChildList statsList{stats};
        statsPanel = new PopupWindow(nullptr, Text(kTextStatisticsTitle), &g_innerPanelFrameSkin, &statsList);
    }
    CallbackButton* back;
    CallbackButton* edit;
    CallbackButton* del;
    RichTextBox* stats;
    PopupWindow* statsPanel;
    ProfileEditor* editor = nullptr;
    ProfileList* list = nullptr;
    PopupWindow* listPanel = nullptr;
    ChildList children;
};

ProfilesScreen::ProfilesScreen(Widget* owner) : ProfilesScreen(owner, [this] {
          Parts* parts = new Parts();
          // The list and the editor know each other; the editor comes second.
          parts->list = new ProfileList(nullptr, nullptr, this);
          // At the screen's top, so its own title shows and it stays on the view.
          parts->editor = new ProfileEditor(
              nullptr, parts->list, Point{0, 0},
              Rect{g_menuContentRect.iX, 0, g_menuContentRect.iWidth, g_menuContentRect.iHeight});
          // Closes the circle between the two; without it the list's new-profile button would do
          // nothing, as OnNewProfile skips a null editor.
          parts->list->SetEditor(parts->editor);
          ChildList listChildren{parts->list, parts->del, parts->edit};
          parts->listPanel =
              new PopupWindow(nullptr, Text(kTextProfileListTitle), &g_innerPanelFrameSkin, &listChildren);
          // The editor comes last, after the panels and the back button that it covers when open.
          Widget* all[] = {parts->listPanel, parts->statsPanel, parts->back, parts->editor};
          parts->children.InitFromArray(all, 4);
          return parts;
      }()) {}

ProfilesScreen::ProfilesScreen(Widget* owner, Parts* parts)
    : PopupWindow(owner, Text(kTextProfilesTitle), &g_setupFrameSkin, &parts->children),
      pBack(parts->back),
      pEditor(parts->editor),
      pEdit(parts->edit),
      pDelete(parts->del),
      pStats(parts->stats),
      pStatsPanel(parts->statsPanel),
      pList(parts->list),
      pListPanel(parts->listPanel) {
    // Only the carrier goes; the widgets are now held by the members and freed in the destructor.
    delete parts;
    pBack->SetCallback(MakeMemberCallback(this, &ProfilesScreen::OnBack));
    pBack->SetWidth(kBackWidth);
    pEdit->SetCallback(MakeMemberCallback(this, &ProfilesScreen::OnEdit));
    pEdit->SetWidth(kEditWidth);
    pDelete->SetCallback(MakeMemberCallback(this, &ProfilesScreen::OnDelete));
    pDelete->SetWidth(kEditWidth);
    // The list needs its final width before the panel around it is measured further down.
    pList->SetWidth(kListWidth);

    pStats->SetWidth(kStatsWidth);
    pStats->SetLinesPerPage(kStatsLines);
    pStats->SetTabStop(0, kStatsTab);
    pStats->SetStyle(1, &kSecondTextViewStyle);
    // Zeros stand in for real totals so that the panel is measured with all four lines; the
    // minimum height below is taken from that.
    pStats->SetText(ProfileStatisticsText(0, 0, 0));
    pStats->Relayout();
    pStatsPanel->SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    // The panel is at least kStatsPanelWidth wide, or wider when the general content width asks
    // for more.
    if (pStatsPanel->GetMinimumWidth() < kStatsPanelWidth) pStatsPanel->SetMinimumWidth(kStatsPanelWidth);
    pStatsPanel->SetOpensWithParent(true);
    pStatsPanel->pBody->Relayout();
    pStatsPanel->Relayout();
    // It keeps the height of its four lines when the text is empty.
    pStatsPanel->SetMinimumHeight(pStatsPanel->GetRect().iHeight);
    pListPanel->SetOpensWithParent(true);

    // Sizes are settled from the inside out: buttons and list, then the panel's body, then the
    // panel, and only then the column that stacks the panels.
    BoxLayout buttons(kLayoutHorizontal);
    buttons.AddWidget(pEdit);
    buttons.AddSpacer(kGap);
    buttons.AddWidget(pDelete);
    BoxLayout inner(kLayoutVertical);
    inner.AddWidget(pList);
    inner.AddSpacer(kSectionGap);
    inner.AddLayout(&buttons);
    inner.Arrange();
    pListPanel->pBody->Relayout();
    pListPanel->Relayout();

    BoxLayout column(Point{g_menuContentRect.iX, g_menuContentRect.iY}, kLayoutVertical);
    column.AddWidget(pListPanel);
    column.AddSpacer(kSectionGap);
    column.AddWidget(pStatsPanel);
    column.AddSpacer(kSectionGap);
    column.AddWidget(pBack);
    column.Arrange();

    // The whole view, as the other menu screens: a shorter screen sits at
    // the bottom of the menu row, with its back button under the view's edge.
    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    SetOpensWithParent(false);
    SetClosesWithParent(false);
    pBody->Relayout();
    // The screen's height must be settled here, because the editor takes it as its own minimum
    // height next.
    Relayout();

    // The editor reaches down over the screen's back button, so the screen
    // cannot be closed under an open editor.
    pEditor->SetMinimumSize(0, GetRect().iHeight);
    pEditor->Relayout();
    pEditor->SetPosition(Point{g_menuContentRect.iX, 0});
    // Everything starts hidden; the statistics panel comes up again with the screen because it
    // opens with its parent.
    pStatsPanel->ShowImmediately(false);
    pEditor->ShowImmediately(false);
    ShowImmediately(false);
}

// Each panel is deleted before the widgets inside it, and the editor after the list that points to
// it.
ProfilesScreen::~ProfilesScreen() {
    delete pListPanel;
    delete pList;
    delete pEditor;
    delete pStatsPanel;
    delete pStats;
    delete pDelete;
    delete pEdit;
    delete pBack;
}

void ProfilesScreen::OnVisibilityChanged() {
    // Showing the screen redraws it, so changes made to the profiles while it was hidden appear.
    if (IsVisible()) Refresh();
}

void ProfilesScreen::Refresh() {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr) return;
    pList->ShowSummary(manager->GetCurrentSummary());
    const String name = manager->GetName();
    // The default profile is known by its name alone, compared with the catalogue's text. It can
    // be neither edited nor deleted, and its statistics stay blank.
    const bool own = name != Text(kTextDefaultProfileName);
    pEdit->SetEnabled(own);
    pDelete->SetEnabled(own);
    // An empty text shrinks the box to no lines; give the four back first,
    // or a profile's numbers would never show after the default profile's.
    pStats->SetLinesPerPage(kStatsLines);
    if (!own) {
        pStats->SetText(String());
    } else {
        const GameTotals t = manager->GetTotalsByName(name);
        pStats->SetText(ProfileStatisticsText(t.iWon, t.iLost, t.iTied));
    }
    // The order matters: the text box takes its new height first, then the body around it, then
    // the panel around that.
    pStats->Relayout();
    // The panel's body clips the box: it must grow with the lines.
    pStatsPanel->pBody->Relayout();
    pStatsPanel->Relayout();
}

void ProfilesScreen::OnBack() { SetVisible(false); }

void ProfilesScreen::OnEdit() { pEditor->Open(ProfileEditor::kModeEdit); }

void ProfilesScreen::OnDelete() {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr || g_pMessageBox == nullptr) return;
    const String question = Text(kTextDeleteQuestion);
    const String name = manager->GetName();
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextDeleteTitle));
    // The profile's name is put into the question. It is not kept for later: OnDeleteConfirmed
    // asks the manager again and deletes whichever profile is current then.
    g_pMessageBox->SetText(String(question, name));
    g_pMessageBox->SetConfirmButton(Text(kTextDeleteConfirm),
                                    MakeMemberCallback(this, &ProfilesScreen::OnDeleteConfirmed));
    // Cancelling has no callback, so the profile stays as it is.
    g_pMessageBox->SetCancelButton(Text(kTextDeleteCancel), nullptr);
    g_pMessageBox->Open();
}

void ProfilesScreen::OnDeleteConfirmed() {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr) return;
    manager->DeleteProfile(manager->GetName());
    const String fallback = Text(kTextDefaultProfileName);
    // The result is judged below by looking at the current record, which must exist and be in use.
    manager->SelectProfile(fallback);
    // A damaged file may hold no default profile: never stay on the emptied
    // record. Take the first profile left, or make the default one again.
    ProfileRecord* current = manager->Current();
    if (current == nullptr || !current->IsUsed()) {
        ProfileSummaryArray left(32);
        manager->ListProfiles(&left, false);
        // Any remaining profile is preferred; the default one is created only when the list is
        // empty, and selected only if creating it worked.
        if (left.Count() > 0) {
            manager->SelectProfile(left[0].name);
        } else if (manager->CreateProfile(fallback, 0, String(), String()) == kProfileOk) {
            manager->SelectProfile(fallback);
        }
    }
    // The current profile has changed, so the row, the buttons and the statistics are drawn for
    // the new one.
    Refresh();
}

// Selecting comes first, since both the summary and Refresh read the manager's current profile.
// Without a manager nothing changes on the screen.
void ProfilesScreen::MakeCurrent(const String& name) {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr) return;
    manager->SelectProfile(name);
    pList->ShowSummary(manager->GetCurrentSummary());
    Refresh();
}

// A picked, edited or new profile becomes the current one in the same way. After an edit the
// profile is selected again by the name the editor reports.
void ProfilesScreen::OnProfilePicked(const String& name) { MakeCurrent(name); }
void ProfilesScreen::OnProfileEdited(const String& name) { MakeCurrent(name); }
void ProfilesScreen::OnProfileCreated(const String& name) { MakeCurrent(name); }
