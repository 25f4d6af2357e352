/*
 * Clicks and SetValue both go through SetState, so flag and skin change together. The callback is
 * owned and deleted here; the skins are not.
 */
#include "framework/widgets/toggle_button.h"

ToggleButton::ToggleButton(Widget* owner, ButtonSkin* onSkin, ButtonSkin* offSkin)
    : Button(owner, offSkin), pOnSkin(onSkin), pOffSkin(offSkin), bOn(false), pCallback(nullptr), iOffValue(0),
      iOnValue(1) {}

ToggleButton::ToggleButton(Widget* owner, ButtonSkin* onSkin, ButtonSkin* offSkin, const String& caption)
    : Button(owner, caption, offSkin), pOnSkin(onSkin), pOffSkin(offSkin), bOn(false), pCallback(nullptr),
      iOffValue(0), iOnValue(1) {}

ToggleButton::~ToggleButton() { delete pCallback; }

void ToggleButton::OnClick() { SetState(!bOn); }

void ToggleButton::SetState(bool on) {
    if (pCallback == nullptr) return;
    // The callback gets the new value while IsOn still reports the old state; 0 means refusal.
    if (pCallback->Invoke(on ? iOnValue : iOffValue) == 0) return;
    bOn = on;
    SetSkin(on ? pOnSkin : pOffSkin);
}

// Any other value asks for off, and the callback then receives iOffValue.
void ToggleButton::SetValue(int32_t value) { SetState(value == iOnValue); }

void ToggleButton::SetCallback(Callback* callback) {
    // Setting the same callback again must not delete it.
    if (callback == pCallback) return;
    delete pCallback;
    pCallback = callback;
}
