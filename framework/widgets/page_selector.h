// Up to 16 page widgets, at most one of them visible.
#pragma once

#include <cstdint>

class Widget;

constexpr int32_t kMaxPages = 16;

class PageSelector {
public:
    PageSelector();
    virtual ~PageSelector();

    // False when all slots are taken (or for a null page).
    bool AddPage(Widget* page);
    // Hides the current page and shows page index; -1 shows none. data is
    // for derived selectors. An index with no page changes nothing.
    virtual void Select(int32_t index, int32_t data);
    // Null when no page is selected.
    Widget* CurrentPage() const;

    Widget* GetPage(int32_t index) const {
        return index >= 0 && index < iCount ? apPages[index] : nullptr;
    }
    int32_t GetPageCount() const { return iCount; }
    int32_t GetCurrentIndex() const { return iCurrent; }
    int32_t GetPreviousIndex() const { return iPrevious; }

protected:
    Widget* apPages[kMaxPages];
    int32_t iCount;
    int32_t iCurrent;
    int32_t iPrevious;

private:
    PageSelector(const PageSelector&) = delete;
    PageSelector& operator=(const PageSelector&) = delete;
};
