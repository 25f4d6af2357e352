// The three top-level pages (menus 0, game 1, intro 2), one shown at a time.
// A page may refuse to hide while a child is still closing; the switch is
// then completed by a later Update.
#pragma once

#include <cstdint>

#include "framework/widgets/page_selector.h"

enum PageIndex : int32_t {
    kPageMenus = 0,
    kPageGame = 1,
    kPageIntro = 2,
};

// Told the index of every page about to be shown.
class PageChangedHook {
public:
    virtual ~PageChangedHook() {}
    virtual void OnPageChanged(int32_t index) = 0;
};

class PageSwitcher : public PageSelector {
public:
    PageSwitcher();
    ~PageSwitcher() override;

    // False when the page is null or all 16 slots are taken.
    bool AddPage(Widget* page) { return PageSelector::AddPage(page); }
    // An index with no page changes nothing.
    void Select(int32_t index, int32_t data) override;
    void Select(int32_t index) { Select(index, 0); }
    // Once per frame before the page's tick: completes a deferred switch as
    // soon as the old page has gone.
    void Update();

    // Not owned; null restores the hook that does nothing.
    void SetPageChangedHook(PageChangedHook* hook);
    bool IsPending() const { return bPending != 0; }
    int32_t GetPendingIndex() const { return iPendingIndex; }

private:
    class NoHook : public PageChangedHook {
    public:
        void OnPageChanged(int32_t) override {}
    };

    void ShowPage(int32_t index);

    NoHook noHook;
    PageChangedHook* pHook;
    uint8_t bPending;
    int32_t iPendingIndex;
};

// Created by the application root.
extern PageSwitcher* g_pPageSwitcher;
