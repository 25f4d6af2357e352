// Layout numbers shared by the menu pages, derived from the screen size, its
// margins, the page title style and the page frame skin.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"

constexpr int32_t kLayoutCopies = 3;

extern const Margins g_screenMargins;
extern const Point g_screenSize;
// Kept per page so a page can be given its own size later.
extern const Point g_pageScreenSizes[kLayoutCopies];
extern const Rect g_menuContentRect;
extern const Rect g_pageContentRects[kLayoutCopies];
// x = the content width, y = 0.
extern const Point g_contentWidth;
// Only the width is used.
extern const Rect g_sliderLength;
extern const Point g_profileEditorPanelSize;
extern const Point g_menuTileSize;
extern const Point g_textEntryOffset;

// Computes the menu content rectangle from its parts (what the static value
// is built from; tests change a part and see the result follow).
Rect MenuContentRect(const Point& screen, const Margins& screenMargins, int32_t titleLineHeight,
                     const Margins& titleMargins, const Margins& frameInsets);

// A three-word list head that nothing adds to; its nodes are freed at exit.
struct UiListNode {
    UiListNode* pNext;
};
struct UiListHead {
    UiListNode* pFirst;
    UiListNode* pLast;
    int32_t iCount;
    ~UiListHead();
};
extern UiListHead g_uiList;
