// A layout of radio buttons that decides which one is selected. Every
// selection is put to the owner's callback (with the button's value) first.
#pragma once

#include <cstdint>

#include "framework/widgets/box_layout.h"
#include "framework/widgets/callback.h"

class RadioButton;

enum ButtonGroupMode : int32_t {
    kGroupExclusive = 0,  // radio behaviour
    kGroupInert = 1,      // only a layout
    kGroupCycle = 2,      // one button visible at a time; a click shows the next
};

// The button array grows by this many entries.
constexpr int32_t kGroupButtonGrowth = 32;

class ButtonGroup : public BoxLayout {
public:
    explicit ButtonGroup(int32_t mode);
    ~ButtonGroup() override;

    void Arrange() override;
    void Clear() override;

    void AddButton(RadioButton* button);
    void OnButtonClicked(RadioButton* button);
    void Select(RadioButton* button);
    void SelectValue(int32_t value);
    void DeselectAll();
    void EqualizeWidths();
    void SetCallback(Callback* callback);
    RadioButton* ButtonAt(int32_t index) const;
    int32_t GetButtonCount() const { return iButtonCount; }
    int32_t GetSelectedIndex() const { return iSelected; }
    int32_t GetMode() const { return iMode; }

private:
    RadioButton** ppButtons;
    int32_t iButtonCount;
    int32_t iButtonCapacity;
    int32_t iSelected;
    int32_t iMode;
    Callback* pCallback;
};
