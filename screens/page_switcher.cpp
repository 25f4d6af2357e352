/*
 * Select switches at once if the current page hides; otherwise it records the index, and Update
 * finishes the switch when that page has gone.
 */
#include "screens/page_switcher.h"

#include "framework/widgets/widget.h"

PageSwitcher* g_pPageSwitcher = nullptr;

// pHook is never null, since noHook stands in, so calls through it need no check.
PageSwitcher::PageSwitcher() : pHook(&noHook), bPending(0), iPendingIndex(0) {}

PageSwitcher::~PageSwitcher() {
    if (g_pPageSwitcher == this) g_pPageSwitcher = nullptr;
}

void PageSwitcher::SetPageChangedHook(PageChangedHook* hook) { pHook = hook != nullptr ? hook : &noHook; }

void PageSwitcher::Select(int32_t index, int32_t /*data*/) {
    if (index == iCurrent) return;
    if (GetPage(index) == nullptr) return;
    Widget* current = CurrentPage();
    if (current == nullptr) {
        pHook->OnPageChanged(index);
        GetPage(index)->SetVisible(true);
        iPrevious = iCurrent;
        iCurrent = index;
        return;
    }
    current->SetVisible(false);
    if (current->IsVisible()) {
        // A child refused; a second selection before the page goes replaces
        // the index.
        bPending = 1;
        iPendingIndex = index;
        return;
    }
    // A switch that went through at once supersedes an older deferred one.
    bPending = 0;
    ShowPage(index);
}

void PageSwitcher::Update() {
    if (!bPending) return;
    Widget* current = CurrentPage();
    if (current != nullptr && current->IsVisible()) return;
    bPending = 0;
    ShowPage(iPendingIndex);
}

void PageSwitcher::ShowPage(int32_t index) {
    // Focus is released before the new page appears, so it does not stay with the old one.
    if (g_pFocusWidget != nullptr) g_pFocusWidget->ReleaseFocus();
    pHook->OnPageChanged(index);
    if (Widget* page = GetPage(index)) page->SetVisible(true);
    // Saved before iCurrent is overwritten: going from 0 to 1 leaves iPrevious at 0.
    iPrevious = iCurrent;
    iCurrent = index;
}
