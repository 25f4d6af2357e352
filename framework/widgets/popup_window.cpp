/*
 * Runs a framed window that sizes itself to its body and opens and closes at once or with a spring
 * animation. Relayout settles two rectangles: the full window, and a small content frame inside it
 * from which the animation grows. SetVisible either switches directly or launches the springs,
 * which OnTick then steps; ScaleFrame blends between the two rectangles and LayoutFramePieces fits
 * the frame to the result. Both ways share bOpen (the contents have been shown) and iDirection (1
 * opening, -1 closing, 0 still). A change of position has to move both rectangles, as dragging
 * does through SetPosition.
 */
#include "framework/widgets/popup_window.h"

#include "framework/graphics/canvas.h"
#include "framework/graphics/colour.h"
#include "framework/graphics/image.h"
#include "framework/widgets/box_layout.h"
#include "framework/widgets/label.h"
#include "framework/widgets/render_frame.h"

// Zero makes SetVisible show and hide at once, even for popups with the animated option.
uint8_t g_bAnimatePopups = 1;

namespace {

// Only one window is dragged at a time (the pen is captured), so the drag
// start is shared.
Point s_dragPen{0, 0};
Point s_dragPosition{0, 0};

constexpr Margins kNoMargins{0, 0, 0, 0};

// Popups inside that open or close with this one do so at once as well: one
// left animating would hold this window back.
int32_t s_iImmediateDepth = 0;

// Held for the length of a scope. It counts instead of setting a flag, so that nested popups can
// each hold one and animation resumes when the outermost ends.
class PopupAnimationPause {
public:
    PopupAnimationPause() { ++s_iImmediateDepth; }
    ~PopupAnimationPause() { --s_iImmediateDepth; }
};

// Title and body first, then the further own children.
struct OwnChildren {
    OwnChildren(Widget* title, Widget* body, const ChildList* more) {
        Widget* const own[2] = {title, body};
        list.InitFromArray(own, 2);
        if (more != nullptr) list.Chain(const_cast<ChildList*>(more));
    }
    // Good only while this object lives, which in the constructor below is until the base
    // initialiser is done.
    const ChildList* Get() const { return &list; }
    ChildList list;
};

// The offset at which a box of (w, h) sits inside one of (outerW, outerH),
// as a fixed-size box layout aligns its one item.
Point AlignOffset(int32_t outerW, int32_t outerH, int32_t w, int32_t h, int32_t alignment) {
    // An inner width of 60 in an outer one of 200 gives 70 centred, 140 at the right and 0
    // otherwise. Centring wins if both bits are set, and an inner box larger than the outer one
    // gets a negative offset.
    Point d{0, 0};
    if (alignment & kAlignHCenter) {
        d.iX = (outerW - w) / 2;
    } else if (alignment & kAlignRight) {
        d.iX = outerW - w;
    }
    if (alignment & kAlignVCenter) {
        d.iY = (outerH - h) / 2;
    } else if (alignment & kAlignBottom) {
        d.iY = outerH - h;
    }
    return d;
}

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace

// ---- Spring

bool Spring::AtRest() const {
    // Both values must be small: the speed is also 0 at launch, and the distance is also small
    // while the spring swings through its target. The target is 100000, so 200 is 0.2 percent of
    // the way.
    return iVelocity > -200 && iVelocity < 200 && iDisplacement > -200 && iDisplacement < 200;
}

// After Launch the first three steps bring the position to 5000, 13000 and 22550, which is 5, 13
// and 22 percent.
int32_t Spring::Percent() const { return AtRest() ? 100 : iPosition / 1000; }

void Spring::Step() {
    iDisplacement = 100000 - iPosition;
    iForce = iStiffness * iDisplacement;
    iVelocity += iForce;
    // A spring without mass stays where it is instead of dividing by zero.
    iPosition += iMass != 0 ? iVelocity / iMass : 0;
    // Damping takes its share after the move. The product is formed in 64 bits so that a high
    // velocity cannot overflow it before the division.
    iVelocity = static_cast<int32_t>(static_cast<int64_t>(iVelocity) * (100 - iDamping) / 100);
}

// A closing is cut off long before the spring settles; starting again from
// its left-over speed would throw the next opening ahead.
void Spring::Launch() {
    iVelocity = 0;
    iPosition = 0;
    // Must not keep the small value of a settled spring: OnTick reads Percent before the first
    // Step, and with a velocity of 0 the spring would count as at rest and jump to 100.
    iDisplacement = 100000;
    iStiffness = 5;
    iDamping = 35;
    iMass = 100;
}

// ---- PopupWindow

PopupWindow::PopupWindow(Widget* owner, Label* title, WidgetContainer* body, const ChildList* ownChildren)
    : WidgetContainer(owner, kEmptyRect, OwnChildren(title, body, ownChildren).Get()),
      pBody(body),
      pTitle(title),
      iDirection(0),
      pSkin(nullptr),
      arPieces{},
      rBackground(kEmptyRect),
      rFull(kEmptyRect),
      rContentFrame(kEmptyRect),
      iMinWidth(0),
      iMinHeight(0),
      iPlacement(0),
      bOpen(0),
      uOptions(0),
      iAnchor(kAlignHCenter | kAlignVCenter),
      iStepAccumulator(0),
      bDrawChildren(1),
      pClosedCallback(nullptr),
      bDragging(0),
      iPendingRequest(0) {}

// Title and body are created without an owner, since this window's base does not exist yet; they
// reach it through the child list.
PopupWindow::PopupWindow(Widget* owner, const String& title, FrameSkin* skin, const ChildList* body)
    : PopupWindow(owner, new Label(nullptr, nullptr), new WidgetContainer(nullptr, kEmptyRect, body),
                  nullptr) {
    SetFrameSkin(skin);
    SetTitle(title);
    Init();
}

PopupWindow::PopupWindow(Widget* owner, const String& title, FrameSkin* skin, const ChildList* body,
                         const ChildList* ownChildren)
    : PopupWindow(owner, new Label(nullptr, nullptr), new WidgetContainer(nullptr, kEmptyRect, body),
                  ownChildren) {
    pTitle->SetIgnoresPen(true);
    SetFrameSkin(skin);
    SetTitle(title);
    Init();
}

PopupWindow::PopupWindow(Widget* owner, FrameSkin* skin, const ChildList* body)
    : PopupWindow(owner, new Label(nullptr, nullptr), new WidgetContainer(nullptr, kEmptyRect, body),
                  nullptr) {
    SetFrameSkin(skin);
    pTitle->SetVisible(false);
    Init();
}

// Runs inside the constructors, where Relayout resolves to this class's version even if a derived
// class overrides it.
void PopupWindow::Init() {
    Relayout();
    ScaleFrame(100, 100);
    LayoutFramePieces();
}

// The closed callback is freed without being run. The skin and the further own children are not
// deleted here.
PopupWindow::~PopupWindow() {
    delete pClosedCallback;
    delete pTitle;
    delete pBody;
}

// bit is a mask, not a bit number.
void PopupWindow::SetOption(uint8_t bit, bool on) {
    uOptions = on ? static_cast<uint8_t>(uOptions | bit) : static_cast<uint8_t>(uOptions & ~bit);
}

// A missing piece takes no room. Without a top-left piece the whole frame counts as absent, the
// same test that Draw makes.
Point PopupWindow::PieceSize(int32_t i) const {
    if (pSkin == nullptr || pSkin->apPieces[kFrameTopLeft] == nullptr || pSkin->apPieces[i] == nullptr) {
        return Point{0, 0};
    }
    return pSkin->apPieces[i]->GetSize();
}

void PopupWindow::SetFrameSkin(FrameSkin* skin) {
    pSkin = skin;
    if (skin != nullptr) {
        pTitle->SetStyle(skin->pTitleStyle);
        rContentFrame.iWidth = 0;
        rContentFrame.iHeight = 0;
        // The smallest frame is the one where the corners just meet: left corners 12 and 16 wide
        // with right corners 10 and 10 wide give 16 + 10 = 26. Its position comes later, from
        // PlaceContentFrame.
        if (skin->apPieces[kFrameTopLeft] != nullptr) {
            const Point tl = PieceSize(kFrameTopLeft), tr = PieceSize(kFrameTopRight);
            const Point bl = PieceSize(kFrameBottomLeft), br = PieceSize(kFrameBottomRight);
            rContentFrame.iWidth = Max(tl.iX, bl.iX) + Max(tr.iX, br.iX);
            rContentFrame.iHeight = Max(tl.iY, tr.iY) + Max(bl.iY, br.iY);
        }
        iAnchor = skin->iAnchorAlignment;
        // Replaces the options as a whole, so SetOption calls have to come after the skin is set.
        uOptions = skin->uOptions;
    }
    // This refits the pieces to the present size; new content insets change the size at the next
    // Relayout.
    LayoutFramePieces();
    InvalidateAll();
}

void PopupWindow::LayoutFramePieces() {
    const int32_t W = rRect.iWidth, H = rRect.iHeight;
    // The plain indices below rely on the order of the piece constants: four corners (top left,
    // top right, bottom left, bottom right), then top, left, right, bottom. Reordering the
    // constants breaks the layout.
    Point s[kFramePieceCount];
    for (int32_t i = 0; i < kFramePieceCount; ++i) s[i] = PieceSize(i);
    arPieces[kFrameTopLeft] = Rect{0, 0, s[0].iX, s[0].iY};
    arPieces[kFrameTopRight] = Rect{W - s[1].iX, 0, s[1].iX, s[1].iY};
    arPieces[kFrameBottomLeft] = Rect{0, H - s[2].iY, s[2].iX, s[2].iY};
    arPieces[kFrameBottomRight] = Rect{W - s[3].iX, H - s[3].iY, s[3].iX, s[3].iY};
    // Corners keep their image size and the edges stretch between them: a window 200 wide with top
    // corners of 16 and 10 gets a top edge at 16 that is 174 wide.
    arPieces[kFrameTop] = Rect{s[0].iX, 0, W - s[0].iX - s[1].iX, s[4].iY};
    arPieces[kFrameLeft] = Rect{0, s[0].iY, s[5].iX, H - s[0].iY - s[2].iY};
    arPieces[kFrameRight] = Rect{W - s[6].iX, s[1].iY, s[6].iX, H - s[1].iY - s[3].iY};
    arPieces[kFrameBottom] = Rect{s[2].iX, H - s[7].iY, W - s[2].iX - s[3].iX, s[7].iY};
    // Inset by the edges, not by the corners, so corners thicker than the edges overlap the
    // background, which Draw paints first.
    rBackground = Rect{s[5].iX, s[4].iY, W - s[5].iX - s[6].iX, H - s[4].iY - s[7].iY};
}

// a is the horizontal and b the vertical percentage: 0 gives the content frame, 100 the full
// window. The four edges move separately: with a content frame from 90 to 110 in a window from 0
// to 200, 50 percent gives 45 to 155.
void PopupWindow::ScaleFrame(int32_t a, int32_t b) {
    const Rect& F = rFull;
    const Rect& C = rContentFrame;
    const int32_t left = C.iX + (F.iX - C.iX) * a / 100;
    const int32_t top = C.iY + (F.iY - C.iY) * b / 100;
    const int32_t right = C.iX + C.iWidth + ((F.iX + F.iWidth) - (C.iX + C.iWidth)) * a / 100;
    const int32_t bottom = C.iY + C.iHeight + ((F.iY + F.iHeight) - (C.iY + C.iHeight)) * b / 100;
    rRect = Rect{left, top, right - left, bottom - top};
    InvalidateAll();
}

// Has to run again whenever rFull moves or changes size, or the animation would start from the old
// place.
void PopupWindow::PlaceContentFrame() {
    const Point d = AlignOffset(rFull.iWidth, rFull.iHeight, rContentFrame.iWidth, rContentFrame.iHeight, iAnchor);
    rContentFrame.iX = rFull.iX + d.iX;
    rContentFrame.iY = rFull.iY + d.iY;
}

void PopupWindow::Relayout() {
    pBody->SetVisible(true);
    pTitle->SetVisible(!pTitle->GetText().IsEmpty());
    pTitle->SetPosition(Point{0, 0});

    const Margins& in = pSkin != nullptr ? pSkin->contentInsets : kNoMargins;
    BoxLayout column(Point{in.iLeft, in.iTop}, kLayoutVertical);
    column.AddWidget(pBody);
    column.Arrange();

    // The popup sizes itself to its contents.
    const Rect body = pBody->GetRect();
    // A body 180 wide with insets of 10 on both sides needs 200; a minimum of 240 wins, and the
    // body is then widened to 220 below.
    rFull.iWidth = Max(body.iWidth + in.iLeft + in.iRight, iMinWidth);
    rFull.iHeight = Max(body.iHeight + in.iTop + in.iBottom, iMinHeight);
    rRect = rFull;
    // The body clips what it draws: give it all the room the minimum size
    // gives the popup, or a child placed there while its neighbours are
    // hidden (a page, a button row still to open) loses its far edge.
    const int32_t innerWidth = rFull.iWidth - in.iLeft - in.iRight;
    const int32_t innerHeight = rFull.iHeight - in.iTop - in.iBottom;
    const Rect own = pBody->GetOwnRect();
    if (own.iWidth < innerWidth || own.iHeight < innerHeight)
        pBody->SetSize(Point{Max(own.iWidth, innerWidth), Max(own.iHeight, innerHeight)});

    if (iPlacement != 0 && pParent != nullptr) {
        const Rect parent = pParent->GetOwnRect();
        // The visible part is aligned, without the outer margins. In a parent 400 wide, a window
        // of 220 with margins of 10 on both sides shows 200, is centred at 100, and so rFull
        // starts at 90.
        const Rect visible = GetRect();
        const Point d = AlignOffset(parent.iWidth, parent.iHeight, visible.iWidth, visible.iHeight, iPlacement);
        const Margins& out = pSkin != nullptr ? pSkin->outerMargins : kNoMargins;
        rFull.iX = d.iX - out.iLeft;
        rFull.iY = d.iY - out.iTop;
    }
    // Repeated because the placement may have moved rFull since the first assignment.
    rRect = rFull;
    PlaceContentFrame();
    LayoutFramePieces();
    InvalidateAll();
}

// With 0 the later layouts leave the position alone.
void PopupWindow::SetPlacement(int32_t alignment) {
    iPlacement = alignment;
    Relayout();
}

void PopupWindow::SetMinimumWidth(int32_t width) {
    // width means the visible window: 300 with outer margins of 10 and 10 is stored as 320. The
    // margins are those of the skin set now, so a later skin with other margins needs the minimum
    // set again.
    iMinWidth = width + (pSkin != nullptr ? pSkin->outerMargins.iLeft + pSkin->outerMargins.iRight : 0);
    rFull.iWidth = iMinWidth;
}

void PopupWindow::SetMinimumHeight(int32_t height) {
    iMinHeight = height + (pSkin != nullptr ? pSkin->outerMargins.iTop + pSkin->outerMargins.iBottom : 0);
    rFull.iHeight = iMinHeight;
}

void PopupWindow::SetMinimumSize(int32_t width, int32_t height) {
    SetMinimumWidth(width);
    SetMinimumHeight(height);
}

// p is where the visible window starts; the outer margin lies before it.
void PopupWindow::SetPosition(Point p) {
    const Margins& out = pSkin != nullptr ? pSkin->outerMargins : kNoMargins;
    const Point origin{p.iX - out.iLeft, p.iY - out.iTop};
    // Both rectangles are compared, since during an animation the drawn one need not start where
    // the full one does.
    if (origin == GetPosition() && origin.iX == rFull.iX && origin.iY == rFull.iY) return;
    rRect.iX = rFull.iX = origin.iX;
    rRect.iY = rFull.iY = origin.iY;
    PlaceContentFrame();
    InvalidateAll();
}

// Gives the visible window at its full size, even while an animation draws it smaller.
Rect PopupWindow::GetRect() const {
    Rect r = rFull;
    if (pSkin != nullptr) RectDeflateByMargins(r, pSkin->outerMargins);
    return r;
}

// Tests the frame at its present animated size, so a window still growing takes the pen only where
// it has already spread.
bool PopupWindow::HitTest(Point p) const {
    Rect r = rRect;
    if (pSkin != nullptr) RectDeflateByMargins(r, pSkin->outerMargins);
    const Point origin = pParent != nullptr ? pParent->GetContentOrigin() : Point{0, 0};
    return RectContainsXY(r, p.iX - origin.iX, p.iY - origin.iY);
}

void PopupWindow::SetTitle(const String& title) {
    pTitle->SetText(title);
    pTitle->SetVisible(true);
}

// Takes ownership and frees the callback it replaces. Setting the same one again must return
// early, or it would be deleted while still in use.
void PopupWindow::SetClosedCallback(Callback* callback) {
    if (callback == pClosedCallback) return;
    delete pClosedCallback;
    pClosedCallback = callback;
}

void PopupWindow::ClearClosedCallback() {
    delete pClosedCallback;
    pClosedCallback = nullptr;
}

void PopupWindow::RunClosedCallback() {
    if (pClosedCallback != nullptr) pClosedCallback->Invoke();
}

// An untitled window keeps its title hidden.
void PopupWindow::ShowContents(bool show) {
    pBody->SetVisible(show);
    pTitle->SetVisible(show && !pTitle->GetText().IsEmpty());
}

bool PopupWindow::ChildrenAllowVisibility(bool visible) { return pBody->ChildrenAllowVisibility(visible); }

void PopupWindow::SetVisible(bool visible) {
    if (!ChildrenAllowVisibility(visible)) {
        // Nothing starts while a child holds the change back; the flag records the refusal.
        bRefused = 1;
        return;
    }
    if ((uOptions & kPopupAnimated) != 0 && g_bAnimatePopups != 0 && s_iImmediateDepth == 0) {
        // A request against the running animation waits for its end; the
        // last one asked for wins.
        if (visible && iDirection == -1) {
            iPendingRequest = 1;
        } else if (!visible && iDirection == 1 && !bOpen) {
            // Applies until the contents appear. From 80 percent on bOpen is 1, and a closing
            // starts at once although the springs are still moving.
            iPendingRequest = -1;
        } else {
            // A request in the running direction cancels an opposite one that waits: show, hide,
            // show early in an opening leaves the window open.
            iPendingRequest = 0;
            if (visible) {
                StartOpening();
            } else {
                StartClosing();
            }
        }
    } else {
        ShowImmediately(visible);
    }
}

void PopupWindow::ShowImmediately(bool visible) {
    iPendingRequest = 0;
    if (visible) {
        OpenNow();
    } else {
        CloseNow();
    }
}

void PopupWindow::StartOpening() {
    if (iDirection == 1 || bOpen) return;
    aSprings[0].Launch();
    aSprings[1].Launch();
    iDirection = 1;
    iStepAccumulator = 0;
    rRect = rContentFrame;
    // A direction without its option starts at full size, so that the window grows in the other
    // one alone.
    ScaleFrame((uOptions & kPopupAnimateWidth) ? 0 : 100, (uOptions & kPopupAnimateHeight) ? 0 : 100);
    LayoutFramePieces();
    // The base version is named because this class's own SetVisible would lead back here. Body and
    // title are hidden after it, which leaves the bare frame until OnTick shows the contents.
    WidgetContainer::SetVisible(true);
    pBody->SetVisible(false);
    pTitle->SetVisible(false);
    InvalidateAll();
}

void PopupWindow::StartClosing() {
    // bOpen stays 1 throughout the closing; OnTick needs it to recognise the end, and
    // OnParentVisibilityChanging to make the parent wait.
    if (iDirection == -1 || !bOpen) return;
    pBody->SetVisible(false);
    pTitle->SetVisible(false);
    aSprings[0].Launch();
    aSprings[1].Launch();
    iStepAccumulator = 0;
    iDirection = -1;
}

// Counts as open, like an animated opening that has shown its contents, so
// that a later animated closing is not ignored.
void PopupWindow::OpenNow() {
    PopupAnimationPause immediate;
    iDirection = 0;
    rRect = rFull;
    LayoutFramePieces();
    ShowContents(true);
    WidgetContainer::SetVisible(true);
    bOpen = 1;
    InvalidateAll();
}

void PopupWindow::CloseNow() {
    {
        PopupAnimationPause immediate;
        iDirection = 0;
        bOpen = 0;
        pBody->SetVisible(false);
        WidgetContainer::SetVisible(false);
    }
    // Outside the block above, so the pause is over and a popup opened by the callback can
    // animate.
    RunClosedCallback();
}

void PopupWindow::OnTick(int32_t elapsedMs) {
    if (pBody->IsVisible()) pBody->OnTick(elapsedMs);
    if (iDirection == 0) return;
    iStepAccumulator += elapsedMs;
    bool closed = false;
    bool ended = false;
    // Fixed steps keep the speed independent of the tick length: a tick two and a half steps long
    // runs two and leaves the half for the next tick.
    while (iStepAccumulator > kPopupStepMs) {
        int32_t a = aSprings[0].Percent();
        int32_t b = aSprings[1].Percent();
        if (iDirection == 1) {
            if (aSprings[0].AtRest() && aSprings[1].AtRest()) {
                iDirection = 0;
                ended = true;
            }
            // The contents appear at 80 percent, while the frame is still settling; the opening
            // itself ends later, when both springs are at rest.
            if (a >= 80 && b >= 80 && !bOpen) {
                ShowContents(true);
                bOpen = 1;
            }
        } else if (iDirection == -1) {
            // A closing uses the same spring run mirrored: 30 percent of the way leaves the frame
            // at 70. It is cut off once both directions are down to 20.
            a = 100 - a;
            b = 100 - b;
            if (a <= 20 && b <= 20 && bOpen) {
                bOpen = 0;
                iDirection = 0;
                // The container form also tells the parent, which retries a
                // change this window held back.
                WidgetContainer::SetVisible(false);
                closed = true;
                ended = true;
            }
        }
        // Must follow the tests above, which need the springs' own values: a direction fixed at
        // 100 would not come down to 20, and the closing would not end.
        if (!(uOptions & kPopupAnimateWidth)) a = 100;
        if (!(uOptions & kPopupAnimateHeight)) b = 100;
        if (a < 0) a = 0;
        if (b < 0) b = 0;
        ScaleFrame(a, b);
        LayoutFramePieces();
        aSprings[0].Step();
        aSprings[1].Step();
        iStepAccumulator -= kPopupStepMs;
    }
    // Waits until the loop is done because the callback may open this window again, which restarts
    // the springs and the step count.
    if (closed) RunClosedCallback();
    // The direction is tested again since the callback may have started a new animation.
    if (ended && iDirection == 0 && iPendingRequest != 0) {
        const bool show = iPendingRequest > 0;
        iPendingRequest = 0;
        SetVisible(show);
    }
}

bool PopupWindow::OnParentVisibilityChanging(bool visible) {
    if (!visible && (uOptions & kPopupClosesWithParent)) {
        // An animated close leaves bOpen at 1, so the parent is told to wait; an immediate close,
        // or a window already closed, lets it go ahead.
        SetVisible(false);
        // Still opening counts as open: the parent waits for the close.
        return !bOpen && iDirection == 0;
    }
    if (visible && (uOptions & kPopupOpensWithParent)) SetVisible(true);
    return true;
}

void PopupWindow::OnPenDown(Point p) {
    if (!HitTest(p)) return;
    // The body comes first, then the window's other children; a drag starts only where neither
    // takes the pen.
    if (pBody->IsVisible() && !pBody->IgnoresPen() && pBody->HitTest(p)) {
        pBody->OnPenDown(p);
        return;
    }
    Widget* child = ChildAtPoint(p);
    if (child != nullptr) {
        child->OnPenDown(p);
    } else if (uOptions & kPopupDraggable) {
        CapturePen();
        bDragging = 1;
        s_dragPen = p;
        const Rect r = GetRect();
        // The visible corner, not that of rRect, because SetPosition expects the visible one and
        // takes the outer margin off itself.
        s_dragPosition = Point{r.iX, r.iY};
    }
    Widget::OnPenDown(p);
}

void PopupWindow::OnPenMove(Point p) {
    if (bDragging) {
        // Worked out from the start of the drag, so no error builds up: a window at (100, 50) with
        // the pen going from (110, 60) to (130, 55) moves to (120, 45).
        SetPosition(s_dragPosition + (p - s_dragPen));
    } else {
        WidgetContainer::OnPenMove(p);
    }
}

void PopupWindow::OnPenUp(Point p) {
    // The end of a drag is not passed on, even with the pen over the body.
    if (bDragging) {
        ReleasePenCapture();
        bDragging = 0;
    } else if (pBody->IsVisible() && !pBody->IgnoresPen() && pBody->HitTest(p)) {
        pBody->OnPenUp(p);
    }
}

void PopupWindow::Draw(Canvas& canvas) {
    canvas.SetAlpha(uAlpha);
    const Point o = GetPosition();
    // Pieces and background are stored relative to the window's corner, so moving the window needs
    // no new piece layout.
    auto at = [o](const Rect& r) { return Rect{r.iX + o.iX, r.iY + o.iY, r.iWidth, r.iHeight}; };
    if (pSkin != nullptr) {
        // An image takes precedence over a colour, and kColourNone leaves the background undrawn.
        if (pSkin->pBackground != nullptr) {
            canvas.DrawImage(*pSkin->pBackground, at(rBackground));
        } else if (pSkin->pBackgroundColour != nullptr && !pSkin->pBackgroundColour->Equals(kColourNone)) {
            canvas.SetColour(*pSkin->pBackgroundColour);
            canvas.FillRect(at(rBackground));
        }
    }
    canvas.SetKeyColour(kColourNone);
    if (pSkin != nullptr && pSkin->apPieces[kFrameTopLeft] != nullptr) {
        for (int32_t i = 0; i < kFramePieceCount; ++i) {
            if (pSkin->apPieces[i] != nullptr) canvas.DrawImage(*pSkin->apPieces[i], at(arPieces[i]));
        }
    }
    // Comes last so that title and body lie on top of the frame.
    if (bDrawChildren) WidgetContainer::Draw(canvas);
}
