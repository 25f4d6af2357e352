/*
 * Keeps a fixed array of borrowed page widgets and switches between them, hiding the current page
 * before the new one is shown.
 */
#include "framework/widgets/page_selector.h"

#include "framework/widgets/widget.h"

PageSelector::PageSelector() : apPages(), iCount(0), iCurrent(-1), iPrevious(-1) {}

PageSelector::~PageSelector() {}

bool PageSelector::AddPage(Widget* page) {
    if (page == nullptr || iCount >= kMaxPages) return false;
    apPages[iCount++] = page;
    return true;
}

void PageSelector::Select(int32_t index, int32_t /*data*/) {
    if (index < -1 || index >= iCount) return;
    // Recorded before the test for an unchanged index, so selecting the current page again makes
    // both indices equal.
    iPrevious = iCurrent;
    if (index == iCurrent) return;
    if (Widget* current = CurrentPage()) current->SetVisible(false);
    iCurrent = index;
    if (Widget* page = CurrentPage()) page->SetVisible(true);
}

Widget* PageSelector::CurrentPage() const { return GetPage(iCurrent); }
