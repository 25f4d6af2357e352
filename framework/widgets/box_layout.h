// Rows and columns of widgets, spacers and nested layouts. A layout draws
// nothing; it moves what it lists and reports the size it arranged.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"

class Widget;

// Alignment bits shared by layouts, skins and popup placement. Only the
// centre and far-side bits are tested.
constexpr int32_t kAlignTop = 0x01;
constexpr int32_t kAlignVCenter = 0x02;
constexpr int32_t kAlignBottom = 0x04;
constexpr int32_t kAlignLeft = 0x10;
constexpr int32_t kAlignHCenter = 0x20;
constexpr int32_t kAlignRight = 0x40;

constexpr int32_t kLayoutHorizontal = 1;
constexpr int32_t kLayoutVertical = 2;

// The item array grows by this many entries.
constexpr int32_t kLayoutItemGrowth = 32;

class BoxLayout;

struct LayoutItem {
    enum Kind : int32_t { kWidget = 0, kSpacer = 1, kLayout = 2 };
    int32_t iKind;
    // The widget, an owned cell holding the spacer's size, or the layout.
    void* pItem;
    int32_t iAlignment;  // 0: the layout's default
    int32_t iMinWidth;
    int32_t iMinHeight;
};

class BoxLayout {
public:
    BoxLayout();  // vertical, origin (0, 0)
    explicit BoxLayout(int32_t direction);
    BoxLayout(Point origin, int32_t direction);
    // Fixed size: the rectangle's size is the target.
    BoxLayout(const Rect& rect, int32_t direction);
    virtual ~BoxLayout();

    virtual void Arrange();
    // Rearranges only when the point differs.
    virtual void SetOrigin(Point p);
    virtual void Clear();

    void AddWidget(Widget* widget);
    void AddWidgetAligned(Widget* widget, int32_t alignment);
    void AddWidgetMin(Widget* widget, int32_t minWidth, int32_t minHeight);
    void AddWidgetAlignedMin(Widget* widget, int32_t alignment, int32_t minWidth, int32_t minHeight);
    void AddLayout(BoxLayout* layout);
    void AddLayoutAligned(BoxLayout* layout, int32_t alignment);
    void AddLayoutAlignedMin(BoxLayout* layout, int32_t alignment, int32_t minWidth, int32_t minHeight);
    // A square spacer of n x n pixels.
    void AddSpacer(int32_t n);

    void SetFixedSize(int32_t width, int32_t height);
    Rect GetRect() const { return rRect; }
    Point GetSize() const { return Point{rRect.iWidth, rRect.iHeight}; }
    int32_t GetItemCount() const { return iItemCount; }
    const LayoutItem& GetItem(int32_t i) const { return pItems[i]; }

    // Public: screens set some of these directly.
    Rect rRect;
    int32_t iDirection;
    LayoutItem* pItems;
    int32_t iItemCount;
    int32_t iItemCapacity;
    uint8_t bFixedSize;
    int32_t iDefaultAlignment;
    int32_t iSpacing;
    uint8_t bAutoSizeItems;

private:
    BoxLayout(const BoxLayout&) = delete;
    BoxLayout& operator=(const BoxLayout&) = delete;
    void Append(int32_t kind, void* item, int32_t alignment, int32_t minWidth, int32_t minHeight);
    void FreeSpacers();
    static bool ItemVisible(const LayoutItem& item);
    static void AutoSizeItem(const LayoutItem& item);
    static Rect ItemRect(const LayoutItem& item);
    static void MoveItem(const LayoutItem& item, int32_t x, int32_t y);
};
