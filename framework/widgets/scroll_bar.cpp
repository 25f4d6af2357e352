/*
 * Turns pen input on the arrows, the track and the thumb into proposed values that all pass
 * through SetValue, which clamps them, asks the callback and moves the thumb on acceptance.
 * OnPenDown records the pen and the value before the buttons see the press, and DragThumb and
 * PageTowardPen measure from that record. ValueToPixel and PixelToValue convert over the room
 * GetTravel works out, so the thumb is placed again after the track is resized. A range may run
 * backwards, with the minimum above the maximum.
 */
#include "framework/widgets/scroll_bar.h"

#include "framework/widgets/box_layout.h"
#include "framework/widgets/render_frame.h"

namespace {

// The pen capture lets only one bar be dragged at a time, so the drag
// origin is shared.
Point s_dragPen{0, 0};
// Value held when the pen went down. A drag adds the whole pen offset to it, so rounding does not
// build up from move to move.
int32_t s_dragValue = 0;

constexpr Margins kNoMargins{0, 0, 0, 0};

// Used as a temporary in the constructor's initializer, so the list is gone once the base
// constructor returns.
struct BarChildren {
    BarChildren(Widget* track, Widget* prev, Widget* thumb, Widget* next) : list{track, prev, thumb, next} {}
    const ChildList* Get() const { return &list; }
    ChildList list;
};

ButtonSkin* TrackSkin(const ScrollBarLook* look) { return look != nullptr ? look->pTrackSkin : nullptr; }
ButtonSkin* PrevSkin(const ScrollBarLook* look) { return look != nullptr ? look->pPrevArrowSkin : nullptr; }
ButtonSkin* NextSkin(const ScrollBarLook* look) { return look != nullptr ? look->pNextArrowSkin : nullptr; }
ButtonSkin* ThumbSkin(const ScrollBarLook* look) { return look != nullptr ? look->pThumbSkin : nullptr; }

}  // namespace

// ---- ScrollBarThumb

ScrollBarThumb::ScrollBarThumb(Widget* owner, ButtonSkin* skin)
    : CallbackButton(owner, skin), pBar(nullptr), bDragging(0) {}

ScrollBarThumb::~ScrollBarThumb() {}

void ScrollBarThumb::OnPenDown(Point p) {
    CallbackButton::OnPenDown(p);
    // A press on a disabled thumb starts no drag; its moves go on to CallbackButton.
    if (GetState() != kButtonDisabled) bDragging = 1;
}

void ScrollBarThumb::OnPenMove(Point p) {
    if (bDragging && pBar != nullptr) {
        pBar->DragThumb(p);
    } else {
        CallbackButton::OnPenMove(p);
    }
}

void ScrollBarThumb::OnPenUp(Point p) {
    CallbackButton::OnPenUp(p);
    bDragging = 0;
}

// ---- ScrollBar

ScrollBar::ScrollBar(Widget* owner, const ScrollBarLook* look, CallbackButton* track, CallbackButton* prev,
                     ScrollBarThumb* thumb, CallbackButton* next)
    : WidgetContainer(owner, kEmptyRect, BarChildren(track, prev, thumb, next).Get()),
      pCallback(nullptr),
      pLook(look),
      pThumb(thumb),
      pPrev(prev),
      pNext(next),
      pTrack(track),
      iLength(0),
      iValue(0),
      iMin(0),
      iMax(0),
      iStep(1),
      bEnabled(1),
      iOrientation(look != nullptr ? look->iOrientation : kLayoutHorizontal),
      iValueCaptionPart(0) {}

// The buttons are created before the bar itself, so they get a null owner here and are tied to the
// bar in the body.
ScrollBar::ScrollBar(Widget* owner, int32_t length, const ScrollBarLook* look, int32_t minimum, int32_t maximum)
    : ScrollBar(owner, look, new CallbackButton(nullptr, TrackSkin(look)), new CallbackButton(nullptr, PrevSkin(look)),
                new ScrollBarThumb(nullptr, ThumbSkin(look)), new CallbackButton(nullptr, NextSkin(look))) {
    pThumb->SetBar(this);
    pNext->SetCallback(MakeMemberCallback(this, &ScrollBar::StepForward));
    pPrev->SetCallback(MakeMemberCallback(this, &ScrollBar::StepBack));
    pTrack->SetCallback(MakeMemberCallback(this, &ScrollBar::PageTowardPen));
    pNext->SetAutoRepeat(true);
    pPrev->SetAutoRepeat(true);
    iMin = minimum;
    iMax = maximum;
    // Assigned directly, because SetValue stores nothing while there is no callback.
    iValue = minimum;
    SetLength(length);
    SetValue(minimum);
    SetThumbLength(100);
}

ScrollBar::~ScrollBar() {
    delete pCallback;
    delete pTrack;
    delete pPrev;
    delete pThumb;
    delete pNext;
}

// The bar owns its callback. Setting the same one again must not delete it, and null leaves the
// value fixed.
void ScrollBar::SetCallback(Callback* callback) {
    if (callback == pCallback) return;
    delete pCallback;
    pCallback = callback;
}

int32_t ScrollBar::LengthOf(const Widget* w) const {
    const Rect r = w->GetRect();
    return iOrientation == kLayoutVertical ? r.iHeight : r.iWidth;
}

// A track of 200 with margins of 2 and 2 and a thumb of 46 leaves 150. The result can be zero or
// negative, which both converters check before dividing.
int32_t ScrollBar::GetTravel() const {
    const Margins& m = pLook != nullptr ? pLook->thumbMargins : kNoMargins;
    const int32_t margins = iOrientation == kLayoutVertical ? m.iTop + m.iBottom : m.iLeft + m.iRight;
    return LengthOf(pTrack) - margins - LengthOf(pThumb);
}

// An empty range, or a track too short for the thumb, maps everything to 0.
int32_t ScrollBar::ValueToPixel(int32_t value) const {
    const int32_t travel = GetTravel();
    if (iMax == iMin || travel <= 0) return 0;
    // In a reversed range both differences are negative, so the minimum still maps to 0: from 10
    // to 0 with a travel of 90, value 4 gives 90 * -6 / -10 = 54.
    return static_cast<int32_t>(static_cast<int64_t>(travel) * (value - iMin) / (iMax - iMin));
}

// Converts a distance, so the minimum is not added. In a reversed range the sign turns: moving
// forward lowers the value.
int32_t ScrollBar::PixelToValue(int32_t pixels) const {
    const int32_t travel = GetTravel();
    if (iMax == iMin || travel <= 0) return 0;
    const int64_t offset = static_cast<int64_t>(pixels) * (iMax - iMin) / travel;
    if (iStep == 0) return static_cast<int32_t>(offset);
    // Cuts toward zero to whole steps: with a step of 5, 13 becomes 10 and -13 becomes -10.
    return static_cast<int32_t>(iStep * (offset / iStep));
}

void ScrollBar::PlaceThumb() {
    const Rect track = pTrack->GetRect();
    const Margins& m = pLook != nullptr ? pLook->thumbMargins : kNoMargins;
    Point p{track.iX + m.iLeft, track.iY + m.iTop};
    if (iOrientation == kLayoutVertical) {
        p.iY += ValueToPixel(iValue);
    } else {
        p.iX += ValueToPixel(iValue);
    }
    pThumb->SetPosition(p);
}

// The callback is asked even when the value is unchanged; SetThumbLength uses this to pass on the
// current value again.
void ScrollBar::SetValue(int32_t value) {
    const int32_t lo = iMin < iMax ? iMin : iMax;
    const int32_t hi = iMin < iMax ? iMax : iMin;
    if (value < lo) value = lo;
    if (value > hi) value = hi;
    // The arrows show the value the bar holds: a refused proposal leaves them.
    if (pCallback != nullptr && pCallback->Invoke(value) != 0) {
        iValue = value;
        PlaceThumb();
    }
    // The previous arrow points toward the minimum, the next one toward the maximum.
    pPrev->SetEnabled(iValue != iMin && bEnabled);
    pNext->SetEnabled(iValue != iMax && bEnabled);
}

// The held value is not clamped here but by the next SetValue.
void ScrollBar::SetMax(int32_t maximum) {
    iMax = maximum;
    PlaceThumb();
}

void ScrollBar::SetEnabled(bool enabled) {
    pPrev->SetEnabled(enabled);
    pNext->SetEnabled(enabled);
    pTrack->SetEnabled(enabled);
    pThumb->SetEnabled(enabled);
    // Kept for SetValue, which sets the arrows again and must leave them off on a disabled bar.
    bEnabled = enabled ? 1 : 0;
}

void ScrollBar::SetLength(int32_t pixels) {
    iLength = pixels;
    // The track takes what the arrows leave: 200 pixels with two arrows of 16 give 168.
    const int32_t track = pixels - LengthOf(pPrev) - LengthOf(pNext);
    if (iOrientation == kLayoutVertical) {
        pTrack->SetHeight(track);
    } else {
        pTrack->SetWidth(track);
    }
    Arrange();
}

void ScrollBar::Arrange() {
    BoxLayout box(Point{0, 0}, iOrientation);
    box.AddWidget(pPrev);
    box.AddWidget(pTrack);
    box.AddWidget(pNext);
    box.Arrange();
    Relayout();
    // The thumb lies over the track and is not part of the box, so it is placed last, from the
    // track's new rectangle.
    PlaceThumb();
}

void ScrollBar::SetThumbLength(int32_t perMille) {
    if (perMille >= 100) {
        const bool vertical = iOrientation == kLayoutVertical;
        if (vertical) {
            pThumb->SetHeight(0);
        } else {
            pThumb->SetWidth(0);
        }
        // With the thumb's old length zeroed, the share is taken of the whole room: 250 per mille
        // of 200 gives 50.
        const int32_t length = static_cast<int32_t>(static_cast<int64_t>(perMille) * GetTravel() / 1000);
        if (vertical) {
            pThumb->SetHeight(length);
        } else {
            pThumb->SetWidth(length);
        }
    }
    SetValue(iValue);
}

Rect ScrollBar::GetRect() const {
    Rect r = rRect;
    const ButtonSkin* prev = PrevSkin(pLook);
    const ButtonSkin* next = NextSkin(pLook);
    const Margins m{prev != nullptr ? prev->outerMargins.iLeft : 0, next != nullptr ? next->outerMargins.iRight : 0,
                    prev != nullptr ? prev->outerMargins.iTop : 0, next != nullptr ? next->outerMargins.iBottom : 0};
    RectDeflateByMargins(r, m);
    return r;
}

// The point is the origin of rRect, which still includes the outer margins that GetRect takes off.
void ScrollBar::SetPosition(Point p) {
    if (p == GetPosition()) return;
    rRect.iX = p.iX;
    rRect.iY = p.iY;
    InvalidateAll();
}

// Back means toward the minimum: from 10 to 0 with a step of 1, a value of 4 becomes 5.
int32_t ScrollBar::StepBack() {
    SetValue(iMin > iMax ? iValue + iStep : iValue - iStep);
    return 1;
}

int32_t ScrollBar::StepForward() {
    SetValue(iMin > iMax ? iValue - iStep : iValue + iStep);
    return 1;
}

int32_t ScrollBar::PageTowardPen() {
    // The thumb's visible start in root coordinates.
    const Rect own = pThumb->GetOwnRect();
    const Rect visible = pThumb->GetRect();
    const Point thumb = pThumb->GetAbsolutePosition() + Point{visible.iX - own.iX, visible.iY - own.iY};
    const bool before = PixelToValue(Along(thumb) - Along(s_dragPen)) >= 0;
    int32_t target = before ? iMin : iMax;
    // PixelToValue turns its sign in a reversed range, so the two ends swap as well.
    if (iMin > iMax) target = before ? iMax : iMin;
    // Halving alone never covers the last unit to the end.
    int32_t move = (target - iValue) / 2;
    // From 20 toward 100 the move is 40, giving 60; from 99 the half is 0, so the last 1 is taken
    // whole.
    if (move == 0) move = target - iValue;
    SetValue(iValue + move);
    return 1;
}

// With a range of 0 to 10, a step of 1 and a travel of 90, a drag of 20 pixels from value 3
// proposes 3 + 2 = 5.
void ScrollBar::DragThumb(Point pen) { SetValue(s_dragValue + PixelToValue(Along(pen) - Along(s_dragPen))); }

// The origin is stored before the base call, so a handler run by that call already finds it.
void ScrollBar::OnPenDown(Point p) {
    s_dragPen = p;
    s_dragValue = iValue;
    WidgetContainer::OnPenDown(p);
}

void ScrollBar::OnPenUp(Point p) {
    // The base call comes first, as a track callback run within it still needs the pen origin.
    WidgetContainer::OnPenUp(p);
    s_dragPen = Point{0, 0};
}
