// Creating a profile or editing the current one: its name and a grid of the
// 30 profile icons. Names are typed on a full-screen page with a 37-key
// keyboard of digits and lower-case letters that capitalises the first
// letter and stops at 12 characters.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/button_group.h"
#include "framework/widgets/popup_window.h"

class DropDownList;
class Label;
class ProfileEditor;
class ProfileList;
class RadioButton;
class ScrollPanel;
class TextEntry;

// Text numbers of the editor and its keyboard page.
enum : int32_t {
    kTextEditProfileTitle = 61,
    kTextProfileEmptyName = 62,
    kTextProfileNameInUse = 63,
    kTextNewProfileTitle = 64,
    kTextProfileSecondNameInUse = 67,
    kTextNoCountry = 71,
    kTextProfileOkCaption = 352,
    kTextCancelCaption = 195,
    kTextCountries = 218,
    kTextCountryCaption = 222,
    kTextIconCaption = 226,
    kTextIconPanelTitle = 227,
    kTextNameCaption = 230,
    kTextSecondNameCaption = 231,
    kTextEntryTitle = 237,
    kTextKeyboardPanelTitle = 788,
};

class OnScreenKeyboard : public WidgetContainer {
public:
    static constexpr int32_t kKeyCount = 37;
    static constexpr int32_t kMaxTyped = 12;
    static constexpr int32_t kBufferChars = 200;
    static constexpr char16_t kBackspace = u'<';

    OnScreenKeyboard(Widget* owner, int32_t keyWidth, int32_t keyHeight);
    ~OnScreenKeyboard() override;

    // Owned; runs after every change of the text.
    void SetChangeCallback(Callback* callback);
    void SetText(const char16_t* text, int32_t count);
    String GetText() const;
    int32_t GetLength() const { return iLength; }
    // The group's answer to a key (its character code); always accepts.
    int32_t OnKey(int32_t code);

    RadioButton* GetKey(int32_t i) const { return i >= 0 && i < kKeyCount ? apKeys[i] : nullptr; }
    // The key of a character, null when there is none.
    RadioButton* FindKey(char16_t c) const;

private:
    struct Parts;
    OnScreenKeyboard(Widget* owner, int32_t keyWidth, int32_t keyHeight, Parts* parts);

    Callback* pChange;
    RadioButton* apKeys[kKeyCount];
    ButtonGroup group;
    char16_t achText[kBufferChars];
    int32_t iLength;
};

// The keys row by row; the last row ends in an empty space one key wide.
extern const char16_t* const kKeyboardRows[4];

class TextEntryScreen : public PopupWindow {
public:
    static constexpr int32_t kEntryChars = 19;
    static constexpr int32_t kEntryWidth = 200;
    static constexpr int32_t kOkWidth = 100;

    TextEntryScreen(Widget* owner, TextEntry* target, ProfileEditor* editor);
    ~TextEntryScreen() override;

    // Shows the page with the entry field focused.
    void Open();
    void OnKeyboardChange();
    void OnOk();

    OnScreenKeyboard* const pKeyboard;
    CallbackButton* const pOk;
    TextEntry* const pEntry;
    TextEntry* const pTarget;
    PopupWindow* const pPanel;
    ProfileEditor* pEditor;

private:
    struct Parts;
    TextEntryScreen(Widget* owner, TextEntry* target, ProfileEditor* editor, Parts* parts);
};

class ProfileIconButton : public ImageButton {
public:
    ProfileIconButton(Widget* owner, int32_t index);
    ~ProfileIconButton() override;
    void OnClick() override;
    // Owned; hears the icon's index.
    void SetIndexCallback(Callback* callback);
    int32_t GetIndex() const { return iIndex; }

private:
    int32_t iIndex;
    Callback* pIndexCallback;
};

class ProfileEditor : public PopupWindow {
public:
    static constexpr int32_t kModeEdit = 0;
    static constexpr int32_t kModeNew = 1;
    static constexpr int32_t kIconCount = 30;
    static constexpr int32_t kIconColumns = 5;
    static constexpr int32_t kNameChars = 32;
    static constexpr int32_t kNameWidth = 160;
    static constexpr int32_t kButtonWidth = 100;
    static constexpr int32_t kCaptionWidth = 70;
    static constexpr int32_t kCountryLines = 15;

    // minimumSize {0, 0}: none.
    ProfileEditor(Widget* owner, ProfileList* list, Point minimumSize, const Rect& rect);
    ~ProfileEditor() override;

    void OnVisibilityChanged() override {}

    void Open(int32_t mode);
    void SelectIcon(int32_t icon);
    void OnOk();
    void OnCancel();
    void OnNameFocus();

    int32_t GetMode() const { return iMode; }
    int32_t GetSelectedIcon() const { return iSelectedIcon; }

    CallbackButton* const pOk;
    CallbackButton* const pCancel;
    Label* const pNameCaption;
    TextEntry* const pNameField;
    Label* const pSecondNameCaption;
    TextEntry* const pSecondNameField;
    Label* const pCountryCaption;
    DropDownList* const pCountryList;
    Label* const pIconCaption;
    ProfileIconButton* apIcons[kIconCount];
    ScrollPanel* const pIconGrid;
    PopupWindow* const pIconPanel;
    ProfileList* const pList;
    TextEntryScreen* const pTextEntry;

private:
    struct Parts;
    ProfileEditor(Widget* owner, ProfileList* list, Point minimumSize, const Rect& rect, Parts* parts);
    void Create();
    void Update();
    void ShowError(int32_t code);

    int32_t iMode;
    int32_t iSelectedIcon;
};

// The message-box text of a profile result code (0 for none).
int32_t ProfileErrorText(int32_t code);
