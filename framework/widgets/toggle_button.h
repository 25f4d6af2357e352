// A button that switches between an on skin and an off skin. Every switch
// is put to the owner's callback (with the on or off value) first; without a
// callback, or on a refusal, nothing changes.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/button.h"
#include "framework/widgets/callback.h"

class ToggleButton : public Button {
public:
    ToggleButton(Widget* owner, ButtonSkin* onSkin, ButtonSkin* offSkin);
    ToggleButton(Widget* owner, ButtonSkin* onSkin, ButtonSkin* offSkin, const String& caption);
    ~ToggleButton() override;

    void OnClick() override;

    // The toggle's own state (the button's pen state is Button::SetState).
    void SetState(bool on);
    // On exactly when value is the on value.
    void SetValue(int32_t value);
    void SetCallback(Callback* callback);
    bool IsOn() const { return bOn; }
    void SetOnValue(int32_t value) { iOnValue = value; }
    void SetOffValue(int32_t value) { iOffValue = value; }
    int32_t GetOnValue() const { return iOnValue; }
    int32_t GetOffValue() const { return iOffValue; }
    ButtonSkin* GetOnSkin() const { return pOnSkin; }
    ButtonSkin* GetOffSkin() const { return pOffSkin; }

private:
    ButtonSkin* pOnSkin;
    ButtonSkin* pOffSkin;
    bool bOn;
    Callback* pCallback;
    int32_t iOffValue;
    int32_t iOnValue;
};
