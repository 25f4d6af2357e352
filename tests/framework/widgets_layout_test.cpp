/*
 * Checks the positions and sizes BoxLayout works out for rows, columns, spacers and nested
 * layouts, using widgets of known size. Each test builds a layout, adds items, calls Arrange and
 * then reads the results back from the widgets and the layout. Nothing is placed until Arrange
 * runs, or until SetOrigin moves the layout to a new origin. The fixture owns the widgets, and the
 * layouts are locals of the test bodies, so a layout is gone before the widgets it refers to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/widgets/box_layout.h"
#include "widgets_probe.h"

namespace {

// Starts at (-1, -1), a position the layouts here do not produce, so finding it afterwards proves
// the widget was left alone.
class Sized : public Probe {
public:
    Sized(int32_t w, int32_t h) : Probe("sized", Rect{-1, -1, w, h}) {}
    void Relayout() override { ++relayouts; }
    int relayouts = 0;
};

class BoxLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ResetWidgetGlobals(); }
    void TearDown() override { ResetWidgetGlobals(); }
    Sized& Make(int32_t w, int32_t h) {
        // The vector may reallocate as it grows, but it moves the unique_ptrs and not the widgets,
        // so references handed out earlier stay valid.
        owned.emplace_back(new Sized(w, h));
        return *owned.back();
    }
    std::vector<std::unique_ptr<Sized>> owned;
};

// The items take 180 of 240 pixels, and the spare 60 makes two gaps of 30: b at 50 + 30 = 80, c at
// 80 + 60 + 30 = 170. The height given as 0 becomes that of the tallest item, 30.
TEST_F(BoxLayoutTest, FixedRowSpreadsTheSpareWidthEvenly) {
    BoxLayout row(Rect{0, 0, 240, 0}, kLayoutHorizontal);
    Sized &a = Make(50, 10), &b = Make(60, 20), &c = Make(70, 30);
    row.AddWidget(&a);
    row.AddWidget(&b);
    row.AddWidget(&c);
    row.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{0, 0}));
    EXPECT_EQ(b.GetPosition(), (Point{80, 0}));
    EXPECT_EQ(c.GetPosition(), (Point{170, 0}));
    EXPECT_EQ(row.GetSize(), (Point{240, 30}));
    EXPECT_EQ(a.relayouts, 1);  // auto-sized before measuring
}

// Centring uses a cell as wide as the widest item (30), while the row advances by each item's own
// width. So a sits at 100 + (30 - 10) / 2 = 110, and b, whose turn starts at 115, at 115 + 5 =
// 120.
TEST_F(BoxLayoutTest, CentredItemsUseTheCellOfTheWholeLayout) {
    BoxLayout row(Point{100, 50}, kLayoutHorizontal);
    row.iSpacing = 5;
    row.iDefaultAlignment = kAlignHCenter | kAlignVCenter;
    Sized &a = Make(10, 10), &b = Make(20, 30), &c = Make(30, 20);
    row.AddWidget(&a);
    row.AddWidget(&b);
    row.AddWidget(&c);
    row.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{110, 60}));
    EXPECT_EQ(b.GetPosition(), (Point{120, 50}));
    EXPECT_EQ(c.GetPosition(), (Point{140, 55}));
    EXPECT_EQ(row.GetSize(), (Point{70, 30}));
}

TEST_F(BoxLayoutTest, ColumnWithFarSideAlignmentsAndMinimumSizes) {
    BoxLayout column(kLayoutVertical);
    column.iSpacing = 3;
    Sized &a = Make(10, 10), &b = Make(40, 5), &c = Make(20, 8);
    column.AddWidgetAligned(&a, kAlignRight);
    column.AddWidgetMin(&b, 0, 12);              // takes 12 rows
    column.AddWidgetAlignedMin(&c, kAlignBottom | kAlignHCenter, 0, 0);
    column.AddSpacer(4);
    column.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{30, 0}));
    EXPECT_EQ(b.GetPosition(), (Point{0, 13}));
    // Bottom within the tallest cell (12), centred within the widest (40).
    EXPECT_EQ(c.GetPosition(), (Point{10, 28 + 12 - 8}));
    // 10 + 3 + 12 + 3 + 8 + 3 + 4, no spacing after the last item.
    EXPECT_EQ(column.GetSize(), (Point{40, 43}));
}

// The spare 60 is divided by two gaps, the hidden item's included, but that item adds neither
// width nor gap. So c lands at 20 + 30 = 50 and the row stops short of its right edge.
TEST_F(BoxLayoutTest, HiddenWidgetTakesNoRoomButCountsInTheGaps) {
    BoxLayout row(Rect{0, 0, 100, 0}, kLayoutHorizontal);
    Sized &a = Make(20, 5), &hidden = Make(20, 5), &c = Make(20, 5);
    hidden.SetVisible(false);
    row.AddWidget(&a);
    row.AddWidget(&hidden);
    row.AddWidget(&c);
    row.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{0, 0}));
    EXPECT_EQ(c.GetPosition(), (Point{50, 0}));
    EXPECT_EQ(hidden.GetPosition(), (Point{-1, -1}));
    EXPECT_EQ(hidden.relayouts, 0);
}

TEST_F(BoxLayoutTest, MessageBoxRowPutsTheButtonsAtBothEdges) {
    BoxLayout row(Rect{10, 100, 201, 0}, kLayoutHorizontal);
    Sized &cancel = Make(60, 20), &confirm = Make(50, 20);
    row.AddWidget(&cancel);
    // The spacer makes a second gap: 201 - 111 = 90 gives two gaps of 45, and confirm starts at 10
    // + 60 + 45 + 1 + 45 = 161 and ends at 210.
    row.AddSpacer(1);
    row.AddWidget(&confirm);
    row.Arrange();
    EXPECT_EQ(cancel.GetPosition(), (Point{10, 100}));
    EXPECT_EQ(RectRight(confirm.GetOwnRect()), 10 + 201 - 1);
}

// The results match a length of 30, the tallest item's height: 30 - 60 = -30 makes two gaps of
// -15, so b is at 30 - 15 = 15 and c at 15 + 10 - 15 = 10.
TEST_F(BoxLayoutTest, FixedColumnWithoutHeightOverlapsItsItems) {
    BoxLayout column(Rect{0, 0, 0, 0}, kLayoutVertical);
    Sized &a = Make(5, 30), &b = Make(5, 10), &c = Make(5, 20);
    column.AddWidget(&a);
    column.AddWidget(&b);
    column.AddWidget(&c);
    column.Arrange();
    EXPECT_EQ(a.GetPosition().iY, 0);
    EXPECT_EQ(b.GetPosition().iY, 15);
    EXPECT_EQ(c.GetPosition().iY, 10);
}

TEST_F(BoxLayoutTest, EmptyLayoutsAndTheSingleItemAlignmentTool) {
    BoxLayout empty;
    empty.Arrange();
    EXPECT_EQ(empty.GetSize(), (Point{0, 0}));
    EXPECT_EQ(empty.iDirection, kLayoutVertical);
    EXPECT_EQ(empty.iDefaultAlignment, 0x11);
    BoxLayout fixed(Rect{0, 0, 30, 40}, kLayoutHorizontal);
    fixed.Arrange();
    EXPECT_EQ(fixed.GetSize(), (Point{30, 40}));

    BoxLayout place(Rect{10, 10, 100, 50}, kLayoutHorizontal);
    Sized& w = Make(20, 10);
    // A lone item is aligned within the whole fixed rectangle: 10 + (100 - 20) / 2 = 50 across and
    // 10 + (50 - 10) / 2 = 30 down.
    place.AddWidgetAligned(&w, kAlignHCenter | kAlignVCenter);
    place.Arrange();
    EXPECT_EQ(w.GetPosition(), (Point{50, 30}));
    BoxLayout inner(Rect{0, 0, 20, 10}, kLayoutHorizontal);
    BoxLayout place2(Rect{10, 10, 100, 50}, kLayoutHorizontal);
    place2.AddLayoutAligned(&inner, kAlignRight | kAlignBottom);
    place2.Arrange();
    EXPECT_EQ(inner.GetRect(), (Rect{90, 50, 20, 10}));
}

TEST_F(BoxLayoutTest, NestedLayoutMovesWithItsParent) {
    BoxLayout row(Point{0, 0}, kLayoutHorizontal);
    BoxLayout column(kLayoutVertical);
    Sized &a = Make(10, 10), &b = Make(10, 10), &c = Make(15, 5);
    column.AddWidget(&a);
    column.AddWidget(&b);
    row.AddWidget(&c);
    row.AddLayout(&column);
    row.Arrange();
    EXPECT_EQ(a.GetPosition(), (Point{15, 0}));
    EXPECT_EQ(b.GetPosition(), (Point{15, 10}));
    EXPECT_EQ(row.GetSize(), (Point{25, 20}));

    // The same origin again changes nothing; a new one rearranges.
    a.SetPosition(Point{0, 0});
    // The widget was just moved by hand as a marker; a rearrangement would have put it back at
    // (15, 0).
    row.SetOrigin(Point{0, 0});
    EXPECT_EQ(a.GetPosition(), (Point{0, 0}));
    row.SetOrigin(Point{5, 7});
    EXPECT_EQ(a.GetPosition(), (Point{20, 7}));
    EXPECT_EQ(c.GetPosition(), (Point{5, 7}));
}

TEST_F(BoxLayoutTest, ManyItemsGrowTheArrayAndClearFreesSpacers) {
    BoxLayout column(kLayoutVertical);
    std::vector<Sized*> items;
    for (int32_t i = 0; i < 40; ++i) {
        items.push_back(&Make(1, 1));
        column.AddWidget(items.back());
    }
    EXPECT_EQ(column.GetItemCount(), 40);
    EXPECT_EQ(column.iItemCapacity, 64);
    column.Arrange();
    for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(items[i]->GetPosition().iY, i);
    EXPECT_EQ(column.GetItem(0).pItem, items[0]);
    // Clear has to leave the widgets themselves alive, because the fixture's unique_ptrs delete
    // them later.
    column.Clear();
    EXPECT_EQ(column.GetItemCount(), 0);
    column.AddSpacer(3);
    column.AddSpacer(4);
    column.Clear();
    column.AddSpacer(5);
    // The cleared spacers of 3 and 4 must not count any more. The remaining one measures 5 in both
    // directions, hence (5, 5).
    column.Arrange();
    EXPECT_EQ(column.GetSize(), (Point{5, 5}));
}

}  // namespace
