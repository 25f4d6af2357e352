/*
 * Repaints and presents just the screen areas that changed. InvalidateWidget raises FrameNeeded;
 * the next RenderFrame lets the widget tree report its areas into DirtyRects, merges them, marks
 * the widgets they touch, paints once per entry and copies the same entries to the target. If the
 * list is full even after merging, FullRedraw takes over and the whole screen is painted. This
 * state is global, and EndFrame resets the list and FullRedraw for the next frame.
 */
#include "framework/widgets/render_frame.h"

#include "framework/graphics/canvas.h"
#include "framework/widgets/widget.h"

uint8_t FrameNeeded = 1;
uint8_t FullRedraw = 0;
uint8_t UseDirtyRects = 1;
Rect DirtyRects[kMaxDirtyRects];
int32_t DirtyRectCount = 0;

namespace {

int64_t Area(const Rect& r) { return static_cast<int64_t>(r.iWidth) * r.iHeight; }

struct DirtyRectArrayInit {
    DirtyRectArrayInit() { ClearDirtyRectArray(); }
} g_dirtyRectArrayInit;

}  // namespace

void ClearDirtyRectArray() {
    for (Rect& r : DirtyRects) r = Rect{0, 0, 0, 0};
    DirtyRectCount = 0;
}

void InvalidateWidget(Widget* widget) {
    if (widget != nullptr) widget->SetDirty(true);
    FrameNeeded = 1;
}

// FrameNeeded need not be raised as well, because RenderFrame goes ahead when either flag is set.
void RequestFullRedraw() { FullRedraw = 1; }

bool IsFullRedrawPending() { return FullRedraw != 0; }

void AddDirtyRect(const Rect& r) {
    if (FullRedraw) return;
    if (RectIsEmpty(r)) return;
    if (DirtyRectCount >= kMaxDirtyRects) {
        MergeDirtyRects();
        if (DirtyRectCount >= kMaxDirtyRects) {
            FullRedraw = 1;
            return;
        }
    }
    // Kept even when wholly off screen (then empty).
    DirtyRects[DirtyRectCount++] = RectIntersection(r, kScreenRect);
}

// Later entries move down one place and keep their order, so the merge loops, which count j
// downwards, skip nothing after a removal.
void RemoveDirtyRect(int32_t i) {
    if (i < 0 || i >= DirtyRectCount) return;
    for (int32_t k = i; k + 1 < DirtyRectCount; ++k) DirtyRects[k] = DirtyRects[k + 1];
    --DirtyRectCount;
}

// Entry 0 is never compared: both passes stop at i = 1.
void MergeDirtyRects() {
    for (int32_t i = DirtyRectCount - 2; i >= 1; --i) {
        for (int32_t j = DirtyRectCount - 1; j > i; --j) {
            Rect& a = DirtyRects[i];
            Rect& b = DirtyRects[j];
            if (!RectIntersects(RectInflate(a, kDirtyRectMergeMargin),
                                RectInflate(b, kDirtyRectMergeMargin))) {
                continue;
            }
            // Takes the overlap off one of the two, so that shared pixels are not painted twice.
            // The entry b is tried only when the subtraction leaves a empty or unchanged.
            const Rect overlap = RectIntersection(a, b);
            if (!RectIsEmpty(overlap)) {
                const Rect s = RectSubtract(a, overlap);
                if (RectIsEmpty(s) || s == a) {
                    const Rect s2 = RectSubtract(b, overlap);
                    if (!RectIsEmpty(s2) && s2 != b) b = s2;
                } else {
                    a = s;
                }
            }
            const Rect u = RectUnion(a, b);
            // Joins two entries when their areas make up at least three quarters of the union. Two
            // 10 x 10 squares side by side give 800 >= 600 and join; touching only at a corner,
            // their union is 20 x 20, and 800 >= 1200 fails.
            if (4 * (Area(a) + Area(b)) >= 3 * Area(u)) {
                a = u;
                RemoveDirtyRect(j);
            }
        }
    }
    // With more than 8 entries left, overlapping ones are joined however much extra area the union
    // adds, until 8 remain or no pair is left to try.
    if (DirtyRectCount <= 8) return;
    for (int32_t i = DirtyRectCount - 2; i >= 1 && DirtyRectCount > 8; --i) {
        for (int32_t j = DirtyRectCount - 1; j > i && DirtyRectCount > 8; --j) {
            if (!RectIsEmpty(RectIntersection(DirtyRects[i], DirtyRects[j]))) {
                DirtyRects[i] = RectUnion(DirtyRects[i], DirtyRects[j]);
                RemoveDirtyRect(j);
            }
        }
    }
}

void CollectDirtyRects() {
    if (g_pRootWidget != nullptr) g_pRootWidget->ReportDirtyRects(Point{0, 0});
}

void MarkWidgetsInDirtyRects() {
    if (g_pRootWidget == nullptr) return;
    for (int32_t i = 0; i < DirtyRectCount; ++i) g_pRootWidget->MarkDirtyIfIntersects(DirtyRects[i]);
}

void PaintDirtyRects(Canvas& canvas) {
    if (g_pRootWidget == nullptr) return;
    for (int32_t i = 0; i < DirtyRectCount; ++i) {
        canvas.SetClipRect(DirtyRects[i]);
        g_pRootWidget->Paint(canvas);
    }
}

void PresentDirtyRects(Canvas& canvas, Surface& target) {
    for (int32_t i = 0; i < DirtyRectCount; ++i) CopySurfaceRect(target, DirtyRects[i], canvas);
}

void EndFrame() {
    if (g_pRootWidget != nullptr) g_pRootWidget->ClearDirty();
    DirtyRectCount = 0;
    FullRedraw = 0;
}

void RenderFrame(Canvas& canvas, Surface& target) {
    if (!FrameNeeded && !FullRedraw) return;
    FrameNeeded = 0;
    CollectDirtyRects();
    if (!UseDirtyRects || FullRedraw) {
        // Also set when only UseDirtyRects is off, so IsFullRedrawPending answers true while the
        // widgets paint.
        FullRedraw = 1;
        canvas.SetClipRect(kScreenRect);
        if (g_pRootWidget != nullptr) g_pRootWidget->Paint(canvas);
        CopySurfaceRect(target, kScreenRect, canvas);
    } else {
        // Widgets invalidated while hidden keep their flags for a later frame.
        if (DirtyRectCount == 0) return;
        MergeDirtyRects();
        MarkWidgetsInDirtyRects();
        PaintDirtyRects(canvas);
        PresentDirtyRects(canvas, target);
    }
    EndFrame();
}

void FrameRateMeter::Reset() {
    for (int32_t& s : aiStamps) s = 0;
    iNext = 0;
    iCount = 0;
    fFramesPerSecond = 0.0f;
}

void FrameRateMeter::Tick(int32_t gameTimeMs) {
    ++iCount;
    aiStamps[iNext] = gameTimeMs;
    const int32_t newest = gameTimeMs;
    iNext = (iNext + 1) % 64;
    // iNext now names the oldest stamp kept, which the next tick overwrites. The rate stays 0 for
    // the first 64 ticks.
    if (iCount > 64) {
        const float span = static_cast<float>(newest) * 0.001f -
                           static_cast<float>(aiStamps[iNext]) * 0.001f;
        // Equal stamps (a stopped clock) would divide by zero.
        if (span > 0.0f) fFramesPerSecond = 64.0f / span;
    }
}
