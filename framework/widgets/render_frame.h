// Frame rendering by dirty rectangles: invalidated widgets report the screen
// areas they cover and covered, the list is merged, every widget touching an
// entry is repainted clipped to it, and exactly those areas are presented.
#pragma once

#include <cstdint>

#include "framework/util/geometry.h"

class Canvas;
class Surface;
class Widget;

constexpr int32_t kMaxDirtyRects = 32;
// Rectangles count as neighbours when they meet after growing by this much.
constexpr int32_t kDirtyRectMergeMargin = 2;

extern uint8_t FrameNeeded;
extern uint8_t FullRedraw;
// Never changed; 0 would make every frame a full redraw.
extern uint8_t UseDirtyRects;
// Screen coordinates; DirtyRectCount entries in use (only inside a frame).
extern Rect DirtyRects[kMaxDirtyRects];
extern int32_t DirtyRectCount;

// Marks the widget dirty and asks for a frame.
void InvalidateWidget(Widget* widget);
void RequestFullRedraw();
bool IsFullRedrawPending();

void AddDirtyRect(const Rect& r);
void MergeDirtyRects();
void RemoveDirtyRect(int32_t i);

// One frame: repaints into canvas what changed and copies those areas to
// target (a packed plane of the canvas's layout). The display calls it once
// per presented frame; tests call it with off-screen canvases.
void RenderFrame(Canvas& canvas, Surface& target);

void CollectDirtyRects();
void MarkWidgetsInDirtyRects();
void PaintDirtyRects(Canvas& canvas);
void PresentDirtyRects(Canvas& canvas, Surface& target);
void EndFrame();
void ClearDirtyRectArray();

// Frames per second over the last 64 frames; the display ticks it with the
// game time of each presented frame.
class FrameRateMeter {
public:
    FrameRateMeter() { Reset(); }
    void Reset();
    void Tick(int32_t gameTimeMs);
    float GetFramesPerSecond() const { return fFramesPerSecond; }

private:
    int32_t aiStamps[64];
    int32_t iNext;
    int32_t iCount;
    float fFramesPerSecond;
};
