/*
 * Hands clicks to a group and swaps between two skins when told to. A click alone changes nothing
 * here: OnClick passes the button to its group, and the look changes only through ShowSelected.
 */
#include "framework/widgets/radio_button.h"

#include "framework/widgets/button_group.h"

RadioButton::RadioButton(Widget* owner, ButtonSkin* selectedSkin, ButtonSkin* normalSkin)
    : Button(owner, normalSkin), pGroup(nullptr), pSelectedSkin(selectedSkin), pNormalSkin(normalSkin), iValue(0) {}

RadioButton::RadioButton(Widget* owner, ButtonSkin* selectedSkin, ButtonSkin* normalSkin, const String& caption)
    : Button(owner, caption, normalSkin),
      pGroup(nullptr),
      pSelectedSkin(selectedSkin),
      pNormalSkin(normalSkin),
      iValue(0) {}

RadioButton::~RadioButton() {}

void RadioButton::OnClick() {
    if (pGroup != nullptr) pGroup->OnButtonClicked(this);
}

// A null group just clears the pointer; a button without a group ignores clicks.
void RadioButton::SetGroup(ButtonGroup* group) {
    pGroup = group;
    if (group != nullptr) group->AddButton(this);
}

// The value is stored before joining, so it is already in place when the group's AddButton runs.
void RadioButton::SetValueAndGroup(int32_t value, ButtonGroup* group) {
    iValue = value;
    SetGroup(group);
}

void RadioButton::SetValueCaptionAndGroup(int32_t value, const String& caption, ButtonGroup* group) {
    iValue = value;
    SetCaption(caption);
    SetGroup(group);
}

void RadioButton::ShowSelected(bool selected) { SetSkin(selected ? pSelectedSkin : pNormalSkin); }
