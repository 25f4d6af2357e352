#include "framework/widgets/button_group.h"

#include "framework/widgets/radio_button.h"

ButtonGroup::ButtonGroup(int32_t mode)
    : BoxLayout(),
      ppButtons(nullptr),
      iButtonCount(0),
      iButtonCapacity(0),
      iSelected(0),
      iMode(mode),
      pCallback(nullptr) {}

// The buttons belong to their screen.
ButtonGroup::~ButtonGroup() {
    delete pCallback;
    delete[] ppButtons;
}

void ButtonGroup::SetCallback(Callback* callback) {
    if (callback == pCallback) return;
    delete pCallback;
    pCallback = callback;
}

void ButtonGroup::AddButton(RadioButton* button) {
    AddWidget(button);
    if (iButtonCount == iButtonCapacity) {
        const int32_t capacity = iButtonCapacity + kGroupButtonGrowth;
        RadioButton** grown = new RadioButton*[capacity];
        for (int32_t i = 0; i < iButtonCount; ++i) grown[i] = ppButtons[i];
        delete[] ppButtons;
        ppButtons = grown;
        iButtonCapacity = capacity;
    }
    ppButtons[iButtonCount++] = button;
}

RadioButton* ButtonGroup::ButtonAt(int32_t index) const {
    return index >= 0 && index < iButtonCount ? ppButtons[index] : nullptr;
}

void ButtonGroup::OnButtonClicked(RadioButton* button) {
    if (iMode == kGroupExclusive) {
        Select(button);
    } else if (iMode == kGroupCycle && iButtonCount > 0) {
        const int32_t next = iSelected + 1 < iButtonCount ? iSelected + 1 : 0;
        Select(ppButtons[next < 0 ? 0 : next]);
    }
}

void ButtonGroup::Select(RadioButton* button) {
    if (button == nullptr || pCallback == nullptr) return;
    if (pCallback->Invoke(button->GetValue()) == 0) return;
    DeselectAll();
    for (int32_t i = iButtonCount - 1; i >= 0; --i) {
        if (ppButtons[i] == button) {
            iSelected = i;
            break;
        }
    }
    if (iMode == kGroupExclusive) {
        button->ShowSelected(true);
    } else if (iMode == kGroupCycle) {
        button->SetVisible(true);
    }
}

void ButtonGroup::DeselectAll() {
    for (int32_t i = 0; i < iButtonCount; ++i) {
        if (iMode == kGroupExclusive) {
            ppButtons[i]->ShowSelected(false);
        } else if (iMode == kGroupCycle) {
            ppButtons[i]->SetVisible(false);
        }
    }
}

void ButtonGroup::SelectValue(int32_t value) {
    DeselectAll();
    for (int32_t i = 0; i < iButtonCount; ++i) {
        if (ppButtons[i]->GetValue() == value) Select(ppButtons[i]);
    }
}

void ButtonGroup::EqualizeWidths() {
    int32_t widest = 0;
    for (int32_t i = 0; i < iButtonCount; ++i) {
        RadioButton* b = ppButtons[i];
        // Fit to the caption whatever the auto-size option was.
        b->SetAutoSize(true);
        b->Relayout();
        const int32_t w = b->GetRect().iWidth;
        if (w > widest) widest = w;
    }
    for (int32_t i = 0; i < iButtonCount; ++i) ppButtons[i]->SetWidth(widest);
}

void ButtonGroup::Arrange() {
    if (iMode == kGroupExclusive) {
        BoxLayout::Arrange();
    } else if (iMode == kGroupCycle) {
        // The buttons overlap; only the selected one is visible.
        int32_t w = 0, h = 0;
        for (int32_t i = 0; i < iButtonCount; ++i) {
            ppButtons[i]->SetPosition(Point{rRect.iX, rRect.iY});
            const Rect r = ppButtons[i]->GetRect();
            if (r.iWidth > w) w = r.iWidth;
            if (r.iHeight > h) h = r.iHeight;
        }
        rRect.iWidth = w;
        rRect.iHeight = h;
    }
}

void ButtonGroup::Clear() {
    iButtonCount = 0;
    BoxLayout::Clear();
}
