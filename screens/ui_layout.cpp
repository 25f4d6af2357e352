#include "screens/ui_layout.h"

#include "screens/ui_skins.h"
#include "screens/ui_styles.h"

Rect MenuContentRect(const Point& screen, const Margins& m, int32_t titleLineHeight, const Margins& title,
                     const Margins& insets) {
    return Rect{m.iLeft, 21, screen.iX - m.iLeft - m.iRight,
                screen.iY - m.iTop - m.iBottom - (titleLineHeight + title.iTop + title.iBottom) -
                    (insets.iTop + insets.iBottom)};
}

// Built in this order, later values from earlier ones. The title style and
// the frame skin live in other files whose initialisers may run later, so
// their metrics come from the constants they are built from.
const Margins g_screenMargins{5, 7, 0, 2};
const Point g_screenSize{320, 240};
const Point g_pageScreenSizes[kLayoutCopies] = {g_screenSize, g_screenSize, g_screenSize};
const Rect g_menuContentRect = MenuContentRect(g_screenSize, g_screenMargins, kPageTitleLineHeight,
                                               kPageTitleMargins, kPageFrameInsets);
const Rect g_pageContentRects[kLayoutCopies] = {g_menuContentRect, g_menuContentRect, g_menuContentRect};
const Point g_contentWidth{g_screenSize.iX - g_screenMargins.iLeft - g_screenMargins.iRight, 0};
const Rect g_sliderLength{0, 0, g_contentWidth.iX - g_screenMargins.iLeft - g_screenMargins.iRight, 0};
const Point g_profileEditorPanelSize{195, 100};
const Point g_menuTileSize{270, 200};
const Point g_textEntryOffset{25, 30};

UiListHead::~UiListHead() {
    UiListNode* node = pFirst;
    while (node != nullptr) {
        UiListNode* next = node->pNext;
        delete node;
        node = next;
    }
    pFirst = pLast = nullptr;
    iCount = 0;
}

UiListHead g_uiList = {nullptr, nullptr, 0};
