/*
 * Arranges a list of widgets, spacers and nested layouts in a row or column, in two passes over
 * the list. The Add calls merely append entries; nothing moves until Arrange runs. Its first pass
 * refreshes and measures the visible items, the second aligns and moves each one and advances the
 * running position. Nested layouts recurse through Arrange and SetOrigin, and the size left in
 * rRect is what a parent layout measures.
 */
#include "framework/widgets/box_layout.h"

#include "framework/widgets/widget.h"

BoxLayout::BoxLayout() : BoxLayout(Point{0, 0}, kLayoutVertical) {}

BoxLayout::BoxLayout(int32_t direction) : BoxLayout(Point{0, 0}, direction) {}

BoxLayout::BoxLayout(Point origin, int32_t direction)
    : rRect{origin.iX, origin.iY, 0, 0},
      iDirection(direction),
      pItems(nullptr),
      iItemCount(0),
      iItemCapacity(0),
      bFixedSize(0),
      iDefaultAlignment(kAlignTop | kAlignLeft),
      iSpacing(0),
      bAutoSizeItems(1) {}

BoxLayout::BoxLayout(const Rect& rect, int32_t direction)
    : BoxLayout(Point{rect.iX, rect.iY}, direction) {
    rRect.iWidth = rect.iWidth;
    rRect.iHeight = rect.iHeight;
    bFixedSize = 1;
}

BoxLayout::~BoxLayout() {
    FreeSpacers();
    delete[] pItems;
}

// Spacer cells are the one kind of item the layout owns. Widgets and nested layouts are just
// forgotten, so their owner must keep them alive while they are listed and delete them itself.
void BoxLayout::FreeSpacers() {
    for (int32_t i = 0; i < iItemCount; ++i) {
        if (pItems[i].iKind == LayoutItem::kSpacer) delete static_cast<int32_t*>(pItems[i].pItem);
        pItems[i].pItem = nullptr;
    }
}

// The spacer cells go with the list, so clearing and refilling leaks nothing.
void BoxLayout::Clear() {
    FreeSpacers();
    // The array and its capacity stay for the next filling.
    iItemCount = 0;
}

void BoxLayout::Append(int32_t kind, void* item, int32_t alignment, int32_t minWidth,
                       int32_t minHeight) {
    if (iItemCount == iItemCapacity) {
        const int32_t capacity = iItemCapacity + kLayoutItemGrowth;
        LayoutItem* grown = new LayoutItem[capacity];
        // Entries are copied with their pointers, so a spacer's cell passes to the new array and
        // must not be freed here. References from GetItem die with the old array.
        for (int32_t i = 0; i < iItemCount; ++i) grown[i] = pItems[i];
        delete[] pItems;
        pItems = grown;
        iItemCapacity = capacity;
    }
    pItems[iItemCount++] = LayoutItem{kind, item, alignment, minWidth, minHeight};
}

void BoxLayout::AddWidget(Widget* widget) { Append(LayoutItem::kWidget, widget, 0, 0, 0); }
void BoxLayout::AddWidgetAligned(Widget* widget, int32_t alignment) {
    Append(LayoutItem::kWidget, widget, alignment, 0, 0);
}
void BoxLayout::AddWidgetMin(Widget* widget, int32_t minWidth, int32_t minHeight) {
    Append(LayoutItem::kWidget, widget, 0, minWidth, minHeight);
}
void BoxLayout::AddWidgetAlignedMin(Widget* widget, int32_t alignment, int32_t minWidth,
                                    int32_t minHeight) {
    Append(LayoutItem::kWidget, widget, alignment, minWidth, minHeight);
}
void BoxLayout::AddLayout(BoxLayout* layout) { Append(LayoutItem::kLayout, layout, 0, 0, 0); }
void BoxLayout::AddLayoutAligned(BoxLayout* layout, int32_t alignment) {
    Append(LayoutItem::kLayout, layout, alignment, 0, 0);
}
void BoxLayout::AddLayoutAlignedMin(BoxLayout* layout, int32_t alignment, int32_t minWidth,
                                    int32_t minHeight) {
    Append(LayoutItem::kLayout, layout, alignment, minWidth, minHeight);
}
void BoxLayout::AddSpacer(int32_t n) { Append(LayoutItem::kSpacer, new int32_t(n), 0, 0, 0); }

void BoxLayout::SetFixedSize(int32_t width, int32_t height) {
    rRect.iWidth = width;
    rRect.iHeight = height;
    bFixedSize = 1;
}

void BoxLayout::SetOrigin(Point p) {
    // An unchanged point skips Arrange, so after adding items or changing spacing call Arrange
    // directly.
    if (p.iX == rRect.iX && p.iY == rRect.iY) return;
    rRect.iX = p.iX;
    rRect.iY = p.iY;
    Arrange();
}

bool BoxLayout::ItemVisible(const LayoutItem& item) {
    // Spacers and nested layouts take part even when each widget inside a nested layout is hidden.
    if (item.iKind != LayoutItem::kWidget) return true;
    return item.pItem != nullptr && static_cast<Widget*>(item.pItem)->IsVisible();
}

void BoxLayout::AutoSizeItem(const LayoutItem& item) {
    if (item.pItem == nullptr) return;
    // Runs before measuring, because Relayout or a nested Arrange can change the size that
    // ItemRect then reads.
    if (item.iKind == LayoutItem::kWidget) static_cast<Widget*>(item.pItem)->Relayout();
    if (item.iKind == LayoutItem::kLayout) static_cast<BoxLayout*>(item.pItem)->Arrange();
}

Rect BoxLayout::ItemRect(const LayoutItem& item) {
    Rect r{0, 0, 0, 0};
    if (item.pItem != nullptr) {
        switch (item.iKind) {
            case LayoutItem::kWidget: r = static_cast<Widget*>(item.pItem)->GetRect(); break;
            case LayoutItem::kSpacer: {
                const int32_t n = *static_cast<int32_t*>(item.pItem);
                r = Rect{0, 0, n, n};
                break;
            }
            case LayoutItem::kLayout: r = static_cast<BoxLayout*>(item.pItem)->rRect; break;
            default: break;
        }
    }
    // A minimum enlarges only the space reserved for the item; the item itself is not resized.
    if (r.iWidth < item.iMinWidth) r.iWidth = item.iMinWidth;
    if (r.iHeight < item.iMinHeight) r.iHeight = item.iMinHeight;
    return r;
}

void BoxLayout::MoveItem(const LayoutItem& item, int32_t x, int32_t y) {
    if (item.pItem == nullptr) return;
    if (item.iKind == LayoutItem::kWidget) static_cast<Widget*>(item.pItem)->SetPosition(Point{x, y});
    if (item.iKind == LayoutItem::kLayout) static_cast<BoxLayout*>(item.pItem)->SetOrigin(Point{x, y});
}

void BoxLayout::Arrange() {
    int32_t cw = 0;
    int32_t ch = 0;
    int32_t sumW = 0;
    int32_t sumH = 0;
    for (int32_t i = 0; i < iItemCount; ++i) {
        const LayoutItem& item = pItems[i];
        if (!ItemVisible(item)) continue;
        if (bAutoSizeItems) AutoSizeItem(item);
        const Rect r = ItemRect(item);
        // cw and ch become the largest item's width and height, the box that items are aligned in
        // unless a fixed size replaces it below.
        if (r.iWidth > cw) cw = r.iWidth;
        if (r.iHeight > ch) ch = r.iHeight;
        sumW += r.iWidth;
        sumH += r.iHeight;
    }

    int32_t gapX = 0;
    int32_t gapY = 0;
    if (bFixedSize) {
        // A fixed side of 0 or less counts as not given, and the largest item decides.
        if (rRect.iWidth > 0) cw = rRect.iWidth;
        if (rRect.iHeight > 0) ch = rRect.iHeight;
        // Hidden items count here too, so the gaps do not jump when one hides.
        const int32_t n = iItemCount;
        // Shares the room left over among the gaps between items. Width 100, three items of 20 and
        // spacing 5 give (100 - 10 - 60) / 2 = 15, so the items start at 0, 40 and 80 and the last
        // ends at 100. Content too large for the target gives a negative gap, which draws the
        // items together.
        if (n > 1 && iDirection == kLayoutHorizontal) gapX = (cw - (n - 1) * iSpacing - sumW) / (n - 1);
        if (n > 1 && iDirection == kLayoutVertical) gapY = (ch - (n - 1) * iSpacing - sumH) / (n - 1);
    }

    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 0; i < iItemCount; ++i) {
        const LayoutItem& item = pItems[i];
        if (!ItemVisible(item)) continue;
        const int32_t a = item.iAlignment != 0 ? item.iAlignment : iDefaultAlignment;
        Rect r = ItemRect(item);
        int32_t dx = 0;
        int32_t dy = 0;
        // Alignment works on both axes, including the one the items run along. With a single item
        // in a fixed rectangle this places it anywhere in the box, which ImageButton::GetImageRect
        // relies on.
        if (a & kAlignHCenter) {
            dx = (cw - r.iWidth) / 2;
        } else if (a & kAlignRight) {
            dx = cw - r.iWidth;
        }
        if (a & kAlignVCenter) {
            dy = (ch - r.iHeight) / 2;
        } else if (a & kAlignBottom) {
            dy = ch - r.iHeight;
        }
        MoveItem(item, rRect.iX + x + dx, rRect.iY + y + dy);
        // Measured again because moving a nested layout rearranges it and may change its size.
        r = ItemRect(item);
        if (iDirection == kLayoutHorizontal) {
            x += r.iWidth;
            // The test goes by list position, not visibility, so spacing also follows an item that
            // has only hidden ones behind it.
            if (i + 1 < iItemCount) x += iSpacing;
        } else if (iDirection == kLayoutVertical) {
            y += r.iHeight;
            if (i + 1 < iItemCount) y += iSpacing;
        } else {
            continue;
        }
        if (i + 1 < iItemCount) {
            x += gapX;
            y += gapY;
        }
    }
    // In a column without fixed size this gives the widest item's width and the summed height;
    // contents that outgrow a fixed size enlarge the rectangle.
    rRect.iWidth = x > cw ? x : cw;
    rRect.iHeight = y > ch ? y : ch;
}
