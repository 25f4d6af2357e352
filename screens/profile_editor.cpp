/*
 * Lets the player create or edit a profile, with a name typed on a keyboard page and an icon
 * picked from a grid. Focus on the name field opens the page; each key changes the keyboard's
 * buffer, a callback copies that into the page's field, and the page's OK copies it on into the
 * editor. The editor's own OK saves through the profile manager and tells the list's listener, or
 * shows an error. Keyboard, page and editor each build their children in a Parts struct first,
 * because the base constructor needs the child list, and delete the struct once the pointers are
 * taken.
 */
#include "screens/profile_editor.h"

#include "framework/resources/asset_catalogue.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/scroll_view.h"
#include "framework/widgets/text_entry.h"
#include "game/profile_manager.h"
#include "screens/drop_down.h"
#include "screens/profile_list.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

// Each character is both the caption and the value of its key. The rows hold 11 + 10 + 9 + 7 = 37
// characters, and kKeyCount has to match, since the key arrays are filled without a bounds check.
const char16_t* const kKeyboardRows[4] = {u"1234567890<", u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"};

namespace {

constexpr int32_t kCursorImage = 45;
constexpr int32_t kOkText = 6;
constexpr int32_t kPanelGap = 3;
constexpr int32_t kSectionGap = 5;
constexpr int32_t kIconSpacing = 2;

String Text(int32_t index) { return g_pTexts != nullptr ? g_pTexts->Get(index) : String(); }

Image* CursorImage() { return g_pImages != nullptr ? g_pImages->Get(kCursorImage) : nullptr; }

}  // namespace

// Gives 0 for a code that has no text of its own; ShowError then sets no message.
int32_t ProfileErrorText(int32_t code) {
    switch (code) {
        case kProfileNoFreeSlot:
            return kTextNoFreeProfileSlot;
        case kProfileNameInUse:
            return kTextProfileNameInUse;
        case kProfileSecondNameInUse:
            return kTextProfileSecondNameInUse;
        case kProfileEmptyName:
            return kTextProfileEmptyName;
        default:
            return 0;
    }
}

// ---- OnScreenKeyboard

struct OnScreenKeyboard::Parts {
    Parts() {
        // Counts on through all rows, so "1" is key 0 and "q" is key 11. The keyboard's
        // constructor walks the rows in the same order to pair keys with characters.
        int32_t n = 0;
        for (const char16_t* row : kKeyboardRows) {
            for (const char16_t* c = row; *c != 0; ++c) {
                const char16_t caption[2] = {*c, 0};
                keys[n++] = new RadioButton(nullptr, &g_keySkin, &g_keySkin, String(caption));
            }
        }
        // An array of RadioButton pointers cannot be passed as an array of Widget pointers, so
        // they are copied one by one.
        Widget* all[kKeyCount];
        for (int32_t i = 0; i < kKeyCount; ++i) all[i] = keys[i];
        list.InitFromArray(all, kKeyCount);
    }
    RadioButton* keys[kKeyCount];
    ChildList list;
};

OnScreenKeyboard::OnScreenKeyboard(Widget* owner, int32_t keyWidth, int32_t keyHeight)
    : OnScreenKeyboard(owner, keyWidth, keyHeight, new Parts()) {}

OnScreenKeyboard::OnScreenKeyboard(Widget* owner, int32_t keyWidth, int32_t keyHeight, Parts* parts)
    : WidgetContainer(owner, kEmptyRect, &parts->list), pChange(nullptr), group(kGroupExclusive), iLength(0) {
    for (int32_t i = 0; i < kKeyCount; ++i) apKeys[i] = parts->keys[i];
    // Frees the struct alone; the keys live on and belong to the keyboard.
    delete parts;
    for (char16_t& c : achText) c = 0;

    group.SetCallback(MakeMemberCallback(this, &OnScreenKeyboard::OnKey));
    int32_t n = 0;
    BoxLayout rows[4] = {BoxLayout(kLayoutHorizontal), BoxLayout(kLayoutHorizontal), BoxLayout(kLayoutHorizontal),
                         BoxLayout(kLayoutHorizontal)};
    BoxLayout column(kLayoutVertical);
    column.iDefaultAlignment = kAlignHCenter;
    for (int32_t r = 0; r < 4; ++r) {
        for (const char16_t* c = kKeyboardRows[r]; *c != 0; ++c) {
            RadioButton* key = apKeys[n++];
            const char16_t caption[2] = {*c, 0};
            // The value is what the group's callback hands to OnKey, so a key press arrives as its
            // character.
            key->SetValueCaptionAndGroup(*c, String(caption), &group);
            key->SetWidth(keyWidth);
            // Both sizes are of the visible key, without the skin's outer margins.
            const Margins& out = g_keySkin.outerMargins;
            key->SetHeight(keyHeight + out.iTop + out.iBottom);
            rows[r].AddWidget(key);
        }
        // The column is arranged after the loop, in time for the spacer still to be added to the
        // last row.
        column.AddLayout(&rows[r]);
    }
    // The empty place after "m" shifts the last row half a key left.
    rows[3].AddSpacer(keyWidth);
    column.Arrange();
    Relayout();
}

OnScreenKeyboard::~OnScreenKeyboard() {
    // The group is cut off from the keyboard and emptied before the keys are deleted, so it holds
    // no pointer to a deleted key.
    group.SetCallback(nullptr);
    group.Clear();
    for (RadioButton* key : apKeys) delete key;
    delete pChange;
}

// The keyboard takes ownership of the callback. Setting the same one again must return early, or
// it would be deleted and then kept.
void OnScreenKeyboard::SetChangeCallback(Callback* callback) {
    if (callback == pChange) return;
    delete pChange;
    pChange = callback;
}

// Does not invoke the change callback, so whoever sets the text here has to set the page's field
// as well, as ProfileEditor::Open does.
void OnScreenKeyboard::SetText(const char16_t* text, int32_t count) {
    for (char16_t& c : achText) c = 0;
    // The buffer keeps its closing zero whatever the caller passes.
    const int32_t full = text != nullptr ? static_cast<int32_t>(WideLength(text)) : 0;
    // A count beyond the end of the text is cut to its length, and a negative one copies nothing.
    int32_t n = count < full ? count : full;
    if (n < 0) n = 0;
    if (n > kBufferChars - 1) n = kBufferChars - 1;
    for (int32_t i = 0; i < n; ++i) achText[i] = text[i];
    iLength = full < kBufferChars - 1 ? full : kBufferChars - 1;
}

String OnScreenKeyboard::GetText() const { return achText[0] == 0 ? String() : String(achText); }

// Keys hold the characters of kKeyboardRows, so a capital letter finds no key and gives null.
RadioButton* OnScreenKeyboard::FindKey(char16_t c) const {
    for (RadioButton* key : apKeys) {
        if (key->GetValue() == c) return key;
    }
    return nullptr;
}

// Edits the buffer at its end and then reports the change. Code 0 and a letter typed into a full
// text return early, without a report.
int32_t OnScreenKeyboard::OnKey(int32_t code) {
    if (code == 0) return 1;
    if (code == kBackspace) {
        // On an empty text backspace changes nothing, though the callback below still runs.
        if (iLength > 0) {
            --iLength;
            achText[iLength] = 0;
        }
    } else {
        // A longer text set from outside (a name typed elsewhere) is not
        // grown either.
        if (iLength >= kMaxTyped) return 1;
        char16_t c = static_cast<char16_t>(code);
        // The first letter becomes a capital: "a" is 97 and 97 - 32 = 65 is "A". This applies
        // again after the text has been deleted back to nothing, while digits stay as they are.
        if (iLength == 0 && c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        achText[iLength++] = c;
        // The zero can land at index kMaxTyped at the furthest, so that limit has to stay below
        // kBufferChars.
        achText[iLength] = 0;
    }
    if (pChange != nullptr) pChange->Invoke();
    return 1;
}

// ---- TextEntryScreen

struct TextEntryScreen::Parts {
    Parts() {
        // Despite its name, g_textEntryOffset supplies the width and height of the keys here.
        keyboard = new OnScreenKeyboard(nullptr, g_textEntryOffset.iX, g_textEntryOffset.iY);
        ok = new CallbackButton(nullptr, Text(kOkText), &g_backButtonSkin);
        entry = new TextEntry(nullptr, &g_entrySkin, kEntryChars, kEntryWidth, CursorImage());
        // The field and the keyboard are children of the inner panel; the page itself has just the
        // panel and OK as children.
        ChildList inner{entry, keyboard};
        panel = new PopupWindow(nullptr, Text(kTextKeyboardPanelTitle), &g_innerPanelFrameSkin, &inner);
        Widget* all[] = {panel, ok};
        list.InitFromArray(all, 2);
    }
    OnScreenKeyboard* keyboard;
    CallbackButton* ok;
    TextEntry* entry;
    PopupWindow* panel;
    ChildList list;
};

TextEntryScreen::TextEntryScreen(Widget* owner, TextEntry* target, ProfileEditor* editor)
    : TextEntryScreen(owner, target, editor, new Parts()) {}

// Takes over the widgets from the struct, connects them and lays the page out. The target field
// and the editor are kept as plain pointers and belong to others.
TextEntryScreen::TextEntryScreen(Widget* owner, TextEntry* target, ProfileEditor* editor, Parts* parts)
    : PopupWindow(owner, Text(kTextEntryTitle), &g_setupFrameSkin, &parts->list),
      pKeyboard(parts->keyboard),
      pOk(parts->ok),
      pEntry(parts->entry),
      pTarget(target),
      pPanel(parts->panel),
      pEditor(editor) {
    delete parts;
    pKeyboard->SetChangeCallback(MakeMemberCallback(this, &TextEntryScreen::OnKeyboardChange));
    pOk->SetCallback(MakeMemberCallback(this, &TextEntryScreen::OnOk));
    pOk->SetWidth(kOkWidth);
    pPanel->SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    pPanel->SetOpensWithParent(true);

    BoxLayout inner(kLayoutVertical);
    inner.iDefaultAlignment = kAlignHCenter;
    inner.AddWidget(pEntry);
    inner.AddSpacer(kPanelGap);
    inner.AddWidget(pKeyboard);
    // The layout goes from the inside out: the panel has to reach its final size before the page's
    // column below can stack OK under it.
    inner.Arrange();
    pPanel->pBody->Relayout();
    pPanel->Relayout();

    // Not of fixed size: with no height to spread over, a fixed column
    // would pull OK up over the keyboard's last row.
    BoxLayout okRow(Rect{0, 0, g_menuContentRect.iWidth, 0}, kLayoutHorizontal);
    okRow.AddWidgetAligned(pOk, kAlignRight);
    BoxLayout column(Point{g_menuContentRect.iX, g_menuContentRect.iY}, kLayoutVertical);
    column.AddWidget(pPanel);
    column.AddLayout(&okRow);
    column.Arrange();
    SetMinimumSize(g_screenSize.iX, g_screenSize.iY);
    pBody->Relayout();
    Relayout();
    pEntry->SetFocus();
}

// Deletes what Parts created, the panel before the widgets inside it. The target is left alone.
TextEntryScreen::~TextEntryScreen() {
    delete pPanel;
    delete pKeyboard;
    delete pEntry;
    delete pOk;
}

void TextEntryScreen::Open() {
    // A full page: inside the editor it would be clipped to the editor, so
    // it opens over everything, where the drop-down lists open.
    if (OverlayPresenter show = GetOverlayPresenter()) {
        show(this);
    } else {
        // With no presenter set, the page opens in its own place instead.
        SetVisible(true);
    }
    BringToFront();
    pEntry->SetFocus();
}

// A tap on a key takes the focus: give it back to the field, with the cursor
// after what the keys typed, so the player sees where the next letter goes.
void TextEntryScreen::OnKeyboardChange() {
    pEntry->SetText(pKeyboard->GetText().GetBuffer());
    // Follows SetText because the position refers to the new text: after three typed letters the
    // cursor stands at 3.
    pEntry->SetCursor(pKeyboard->GetLength());
    pEntry->SetFocus();
}

// Closes the page and passes the text on. It reads the page's field rather than the keyboard's
// buffer, so the field has the last word on what is handed over.
void TextEntryScreen::OnOk() {
    SetVisible(false);
    if (pTarget == nullptr) return;
    const String text = pEntry->GetText();
    pTarget->SetText(text.GetBuffer());
    // Comes after SetText so that the target submits the new text, not the old one.
    pTarget->Submit();
}

// ---- ProfileIconButton

ProfileIconButton::ProfileIconButton(Widget* owner, int32_t index)
    : ImageButton(owner, &g_iconNormalSkin, ProfileIconImage(index)), iIndex(index), pIndexCallback(nullptr) {}

ProfileIconButton::~ProfileIconButton() { delete pIndexCallback; }

// Takes ownership of the callback in the same way as the keyboard's SetChangeCallback.
void ProfileIconButton::SetIndexCallback(Callback* callback) {
    if (callback == pIndexCallback) return;
    delete pIndexCallback;
    pIndexCallback = callback;
}

void ProfileIconButton::OnClick() {
    // Passing the button's own index lets one handler, SelectIcon, serve the whole grid.
    if (pIndexCallback != nullptr) pIndexCallback->Invoke(iIndex);
}

// ---- ProfileEditor

struct ProfileEditor::Parts {
    Parts() {
        ok = new CallbackButton(nullptr, Text(kTextProfileOkCaption), &g_startButtonSkin);
        cancel = new CallbackButton(nullptr, Text(kTextCancelCaption), &g_backButtonSkin);
        nameCaption = new Label(nullptr, Text(kTextNameCaption), &kSetupLabelStyle);
        nameField = new TextEntry(nullptr, &g_entrySkin, kNameChars, kNameWidth, CursorImage());
        // The second name and country widgets are left out of panelList below, so they are not on
        // show. They must still exist, because Open fills them and Create and Update read them.
        secondCaption = new Label(nullptr, Text(kTextSecondNameCaption), &kSetupLabelStyle);
        secondField = new TextEntry(nullptr, &g_entrySkin, kNameChars, kNameWidth, CursorImage());
        countryCaption = new Label(nullptr, Text(kTextCountryCaption), &kSetupLabelStyle);
        countryList = new DropDownList(nullptr, &g_dropDownButtonSkin, &g_scrollBarLook, &kEntryTextStyle,
                                       &g_dropListFrameSkin);
        iconCaption = new Label(nullptr, Text(kTextIconCaption), &kSetupLabelStyle);
        Widget* iconWidgets[kIconCount];
        // Fills two arrays at once: one typed for the editor, one of plain widgets for the child
        // list.
        for (int32_t i = 0; i < kIconCount; ++i) iconWidgets[i] = icons[i] = new ProfileIconButton(nullptr, i);
        ChildList iconList;
        iconList.InitFromArray(iconWidgets, kIconCount);
        grid = new ScrollPanel(nullptr, nullptr, &g_scrollBarLook, &iconList);
        ChildList panelList{nameCaption, nameField, iconCaption, grid};
        panel = new PopupWindow(nullptr, Text(kTextIconPanelTitle), &g_innerPanelFrameSkin, &panelList);
    }
    CallbackButton* ok;
    CallbackButton* cancel;
    Label* nameCaption;
    TextEntry* nameField;
    Label* secondCaption;
    TextEntry* secondField;
    Label* countryCaption;
    DropDownList* countryList;
    Label* iconCaption;
    ProfileIconButton* icons[kIconCount];
    ScrollPanel* grid;
    PopupWindow* panel;
    TextEntryScreen* entryScreen = nullptr;
    ChildList list;
};

// The function in the argument runs before the base constructor, so the parts are complete when
// the private constructor starts.
ProfileEditor::ProfileEditor(Widget* owner, ProfileList* list, Point minimumSize, const Rect& rect)
    : ProfileEditor(owner, list, minimumSize, rect, [] {
          Parts* parts = new Parts();
          // The page needs the name field as its target, so it comes after the other parts. Its
          // editor is null for now, as the editor is not yet constructed.
          parts->entryScreen = new TextEntryScreen(nullptr, parts->nameField, nullptr);
          // The keyboard page is no child: it opens in the root's overlay.
          Widget* all[] = {parts->ok, parts->cancel, parts->panel};
          parts->list.InitFromArray(all, 3);
          return parts;
      }()) {}

ProfileEditor::ProfileEditor(Widget* owner, ProfileList* list, Point minimumSize, const Rect& rect, Parts* parts)
    : PopupWindow(owner, &g_setupFrameSkin, &parts->list),
      pOk(parts->ok),
      pCancel(parts->cancel),
      pNameCaption(parts->nameCaption),
      pNameField(parts->nameField),
      pSecondNameCaption(parts->secondCaption),
      pSecondNameField(parts->secondField),
      pCountryCaption(parts->countryCaption),
      pCountryList(parts->countryList),
      pIconCaption(parts->iconCaption),
      pIconGrid(parts->grid),
      pIconPanel(parts->panel),
      pList(list),
      pTextEntry(parts->entryScreen),
      iMode(kModeNew),
      iSelectedIcon(0) {
    for (int32_t i = 0; i < kIconCount; ++i) {
        apIcons[i] = parts->icons[i];
        // Every button gets a callback object of its own, since each deletes the one it holds; a
        // shared one would be deleted many times.
        apIcons[i]->SetIndexCallback(MakeMemberCallback(this, &ProfileEditor::SelectIcon));
    }
    delete parts;
    // The keyboard page reports to us; it was built before we were.
    pTextEntry->pEditor = this;

    SetPlacement(kAlignHCenter | kAlignVCenter);
    SetTitle(Text(kTextNewProfileTitle));
    pOk->SetCallback(MakeMemberCallback(this, &ProfileEditor::OnOk));
    pOk->SetWidth(kButtonWidth);
    pCancel->SetCallback(MakeMemberCallback(this, &ProfileEditor::OnCancel));
    pCancel->SetWidth(kButtonWidth);
    pNameField->SetFocusCallback(MakeMemberCallback(this, &ProfileEditor::OnNameFocus));
    pCountryList->SetVisibleLines(kCountryLines);
    pCountryList->SetItems(Text(kTextCountries), true);
    // The caption doubles as the value: saving stores whatever the list shows as the country.
    pCountryList->SetCaption(Text(kTextNoCountry));
    pIconPanel->SetMinimumSize(g_contentWidth.iX, g_contentWidth.iY);
    pIconPanel->SetOpensWithParent(true);
    // The keyboard page opens only from the name field.
    pTextEntry->SetOpensWithParent(false);
    // A size of 0 by 0 means that none is asked for, and no minimum is set.
    if (minimumSize.iX > 0 || minimumSize.iY > 0) SetMinimumSize(minimumSize.iX, minimumSize.iY);

    // The icon grid: six rows of five.
    BoxLayout gridRows[kIconCount / kIconColumns];
    BoxLayout grid(kLayoutVertical);
    grid.iSpacing = kIconSpacing;
    for (int32_t r = 0; r < kIconCount / kIconColumns; ++r) {
        gridRows[r].iDirection = kLayoutHorizontal;
        gridRows[r].iSpacing = kIconSpacing;
        // Icon numbers run along the rows: row 2, column 3 holds icon 2 * 5 + 3 = 13.
        for (int32_t c = 0; c < kIconColumns; ++c) gridRows[r].AddWidget(apIcons[r * kIconColumns + c]);
        grid.AddLayout(&gridRows[r]);
    }
    grid.Arrange();
    // The grid gets a fixed size instead of growing with its icons; those that do not fit are
    // reached by scrolling.
    pIconGrid->SetRect(Rect{0, 0, g_profileEditorPanelSize.iX, g_profileEditorPanelSize.iY});

    // Laid out like the name row, though nothing shows them.
    BoxLayout secondRow(kLayoutHorizontal);
    secondRow.AddWidgetAlignedMin(pSecondNameCaption, kAlignVCenter, kCaptionWidth, 0);
    secondRow.AddWidgetAligned(pSecondNameField, kAlignVCenter);
    secondRow.Arrange();
    BoxLayout countryRow(kLayoutHorizontal);
    countryRow.AddWidgetAlignedMin(pCountryCaption, kAlignVCenter, kCaptionWidth, 0);
    countryRow.AddWidgetAligned(pCountryList, kAlignVCenter);
    countryRow.Arrange();

    BoxLayout nameRow(kLayoutHorizontal);
    nameRow.AddWidgetAlignedMin(pNameCaption, kAlignVCenter, kCaptionWidth, 0);
    nameRow.AddWidgetAligned(pNameField, kAlignVCenter);
    BoxLayout iconRow(kLayoutHorizontal);
    // Aligned to the top, so the caption stands beside the first icons rather than halfway down
    // the grid.
    iconRow.AddWidgetAlignedMin(pIconCaption, kAlignTop, kCaptionWidth, 0);
    iconRow.AddWidget(pIconGrid);
    BoxLayout panel(kLayoutVertical);
    panel.AddLayout(&nameRow);
    panel.AddSpacer(kPanelGap);
    panel.AddLayout(&iconRow);
    panel.Arrange();
    // The inner panel is finished first, as its size decides where the buttons go in the column
    // below.
    pIconPanel->pBody->Relayout();
    pIconPanel->Relayout();

    BoxLayout buttons(Rect{0, 0, rect.iWidth, 0}, kLayoutHorizontal);
    buttons.AddWidget(pCancel);
    buttons.AddSpacer(1);
    buttons.AddWidget(pOk);
    // Below the title; a full-screen editor keeps the screens' left margin.
    BoxLayout column(Point{minimumSize.iX > 0 ? g_menuContentRect.iX : 0, g_menuContentRect.iY}, kLayoutVertical);
    column.AddWidget(pIconPanel);
    column.AddSpacer(kSectionGap);
    column.AddLayout(&buttons);
    column.Arrange();
    pTextEntry->ShowImmediately(false);
    pBody->Relayout();
    Relayout();
    // With a parent the window is left to the centred placement set above; rect gives the position
    // just for one without.
    if (pParent == nullptr) SetPosition(Point{rect.iX, rect.iY});

    pIconPanel->ShowImmediately(false);
    // Shown by Open, which shows the icon panel with it.
    ShowImmediately(false);
}

// Deletes the keyboard page first, while the name field it points to still exists, and containers
// ahead of their contents. The profile list is not owned and stays.
ProfileEditor::~ProfileEditor() {
    delete pTextEntry;
    delete pIconPanel;
    delete pIconGrid;
    for (ProfileIconButton* icon : apIcons) delete icon;
    delete pIconCaption;
    delete pCountryList;
    delete pCountryCaption;
    delete pSecondNameField;
    delete pSecondNameCaption;
    delete pNameField;
    delete pNameCaption;
    delete pCancel;
    delete pOk;
}

// Shows the editor and fills it anew, so nothing from an earlier visit remains. The name goes to
// three places that must agree: the editor's field, the keyboard's buffer and the page's field.
void ProfileEditor::Open(int32_t mode) {
    iMode = mode;
    SetVisible(true);
    BringToFront();
    ProfileManager* manager = ScreenProfileManager();
    int32_t icon = 0;
    // Without a manager there is no profile to read, so an edit also starts with empty fields.
    if (mode == kModeNew || manager == nullptr) {
        SetTitle(Text(kTextNewProfileTitle));
        pNameField->SetText(u"");
        pTextEntry->pKeyboard->SetText(u"", 0);
        pTextEntry->pEntry->SetText(u"");
        pSecondNameField->SetText(u"");
        pCountryList->SetCaption(Text(kTextNoCountry));
    } else {
        SetTitle(Text(kTextEditProfileTitle));
        const String name = manager->GetName();
        pNameField->SetText(name.GetBuffer());
        // Gives the keyboard the current name, so that typing goes on at its end and backspace
        // removes its last letter.
        pTextEntry->pKeyboard->SetText(name.GetBuffer(), name.GetLength());
        pTextEntry->pEntry->SetText(name.GetBuffer());
        const String second = manager->GetSecondName();
        pSecondNameField->SetText(second.GetBuffer());
        pCountryList->SetCaption(manager->GetCountry());
        icon = manager->GetIconId();
    }
    SelectIcon(icon);
}

void ProfileEditor::SelectIcon(int32_t icon) {
    // A damaged save block may hold any number.
    if (icon < 0 || icon >= kIconCount) icon = 0;
    // Resetting the whole grid first means the earlier choice need not be looked up, and one icon
    // at most is marked.
    for (ProfileIconButton* button : apIcons) button->SetSkin(&g_iconNormalSkin);
    apIcons[icon]->SetSkin(&g_iconSelectedSkin);
    // This number is what Create and Update save; the skins are for show.
    iSelectedIcon = icon;
}

void ProfileEditor::OnNameFocus() { pTextEntry->Open(); }

// Nothing has been saved up to here, and the next Open refills the fields, so hiding is enough.
void ProfileEditor::OnCancel() { SetVisible(false); }

void ProfileEditor::OnOk() {
    if (iMode == kModeNew) {
        Create();
    } else {
        Update();
    }
}

// Saves the fields as a new profile. The manager judges the name, and its return code decides
// whether the editor closes.
void ProfileEditor::Create() {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr) return;
    const String name = pNameField->GetText();
    const int32_t code =
        manager->CreateProfile(name, iSelectedIcon, pCountryList->GetCaption(), pSecondNameField->GetText());
    if (code != kProfileOk) {
        ShowError(code);
        // The editor stays open with its entries, so the player can correct them and press OK
        // again.
        return;
    }
    SetVisible(false);
    // The list and its listener are both optional. The listener is told after the editor has been
    // hidden.
    if (pList != nullptr && pList->GetListener() != nullptr) pList->GetListener()->OnProfileCreated(name);
}

// Writes the fields to the existing profile through the manager, then closes the editor and tells
// the listener under the new name.
void ProfileEditor::Update() {
    ProfileManager* manager = ScreenProfileManager();
    if (manager == nullptr) return;
    const String name = pNameField->GetText();
    int32_t code = manager->RenameProfile(name);
    // Renaming comes first, so a refused name leaves the country, second name and icon untouched.
    if (code != kProfileOk) return ShowError(code);
    manager->SetCountry(pCountryList->GetCaption());
    code = manager->SetSecondName(pSecondNameField->GetText());
    if (code != kProfileOk) return ShowError(code);
    manager->SetIconId(iSelectedIcon);
    SetVisible(false);
    if (pList != nullptr && pList->GetListener() != nullptr) pList->GetListener()->OnProfileEdited(name);
}

void ProfileEditor::ShowError(int32_t code) {
    if (g_pMessageBox == nullptr) return;
    // The box is one global object used again for each error, so it is reset before the new title,
    // text and button go in.
    g_pMessageBox->Reset();
    g_pMessageBox->SetTitle(Text(kTextProfileErrorTitle));
    const int32_t text = ProfileErrorText(code);
    // A code without a text of its own still opens the box, with the title and the OK button.
    if (text != 0) g_pMessageBox->SetText(Text(text));
    g_pMessageBox->SetConfirmButton(Text(kOkText), nullptr);
    g_pMessageBox->Open();
}
