// A button carrying an int value; its group decides whether it is selected.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"

class ButtonGroup;

class RadioButton : public Button {
public:
    RadioButton(Widget* owner, ButtonSkin* selectedSkin, ButtonSkin* normalSkin);
    RadioButton(Widget* owner, ButtonSkin* selectedSkin, ButtonSkin* normalSkin, const String& caption);
    ~RadioButton() override;

    // Hands the click to the group.
    void OnClick() override;

    // Joins the group (which lays the button out and counts it).
    void SetGroup(ButtonGroup* group);
    void SetValueAndGroup(int32_t value, ButtonGroup* group);
    void SetValueCaptionAndGroup(int32_t value, const String& caption, ButtonGroup* group);
    void ShowSelected(bool selected);
    int32_t GetValue() const { return iValue; }
    void SetValue(int32_t value) { iValue = value; }
    ButtonGroup* GetGroup() const { return pGroup; }
    ButtonSkin* GetSelectedSkin() const { return pSelectedSkin; }
    ButtonSkin* GetNormalSkin() const { return pNormalSkin; }

private:
    ButtonGroup* pGroup;
    ButtonSkin* pSelectedSkin;
    ButtonSkin* pNormalSkin;
    int32_t iValue;
};
