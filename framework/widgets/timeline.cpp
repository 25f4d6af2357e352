/*
 * Turns elapsed milliseconds into frames and applies the events placed on each frame passed to
 * widgets, sprite animations and notify targets. Events are added first; Start then hides what
 * they refer to and resets the clock, and repeated Update calls advance the clock and walk the
 * frames between the old and new position. Fades act on every frame of their span, the other kinds
 * on a single frame. Only the event array is freed here, not the objects the events point to.
 */
#include "framework/widgets/timeline.h"

#include "framework/widgets/callback.h"
#include "framework/widgets/sprite_animation.h"
#include "framework/widgets/widget.h"

// One switch for all timelines, read on every Update.
uint8_t TimelineTimeIsDelta = 0;

namespace {

// Below this a fading widget counts as gone.
constexpr int32_t kFadeVisibleAlpha = 5;

}  // namespace

Timeline::Timeline()
    : bRunning(0),
      uiElapsed(0),
      uiLastTick(0),
      iFrameRate(kTimelineDefaultFrameRate),
      pEndCallback(nullptr),
      pEvents(nullptr),
      iEventCount(0),
      iEventCapacity(0) {}

Timeline::~Timeline() { delete[] pEvents; }

// The elapsed milliseconds stay as they are, so the current frame jumps: at 1000 ms, going from 24
// to 12 fps moves it from 24 to 12.
void Timeline::SetFrameRate(int32_t fps) {
    iFrameRate = fps;
    for (int32_t i = 0; i + 1 < iEventCount; ++i) {
        if (pEvents[i].pAnimation != nullptr) pEvents[i].pAnimation->SetFrameRate(fps);
    }
}

void Timeline::AddEvent(const TimelineEvent& event) {
    // Also true for the first event, when both are 0 and the array is null. The 33rd event grows
    // the array from 32 to 64 slots. Growing replaces the array, so pointers obtained from
    // GetEvent do not survive it.
    if (iEventCount == iEventCapacity) {
        const int32_t capacity = iEventCapacity + kTimelineEventGrowth;
        TimelineEvent* events = new TimelineEvent[capacity]();
        for (int32_t i = 0; i < iEventCount; ++i) events[i] = pEvents[i];
        delete[] pEvents;
        pEvents = events;
        iEventCapacity = capacity;
    }
    pEvents[iEventCount++] = event;
}

void Timeline::AddShowEvent(int32_t frame, Widget* widget) {
    AddEvent(TimelineEvent{frame, 0, kTimelineShow, widget, nullptr, nullptr});
}

void Timeline::AddHideEvent(int32_t frame, Widget* widget) {
    AddEvent(TimelineEvent{frame, 0, kTimelineHide, widget, nullptr, nullptr});
}

void Timeline::AddFadeInEvent(int32_t frame, int32_t duration, Widget* widget) {
    AddEvent(TimelineEvent{frame, duration, kTimelineFadeIn, widget, nullptr, nullptr});
}

void Timeline::AddFadeOutEvent(int32_t frame, int32_t duration, Widget* widget) {
    AddEvent(TimelineEvent{frame, duration, kTimelineFadeOut, widget, nullptr, nullptr});
}

void Timeline::AddStartAnimationEvent(int32_t frame, SpriteAnimation* animation) {
    AddEvent(TimelineEvent{frame, 0, kTimelineStartAnimation, nullptr, animation, nullptr});
}

void Timeline::AddStopAnimationEvent(int32_t frame, SpriteAnimation* animation) {
    AddEvent(TimelineEvent{frame, 0, kTimelineStopAnimation, nullptr, animation, nullptr});
}

void Timeline::AddNotifyEvent(int32_t frame, TimelineNotifyTarget* target) {
    AddEvent(TimelineEvent{frame, 0, kTimelineNotify, nullptr, nullptr, target});
}

void Timeline::AddEndEvent(int32_t frame) {
    AddEvent(TimelineEvent{frame, 0, kTimelineEnd, nullptr, nullptr, nullptr});
}

// The running flag and the clock are left alone.
void Timeline::ClearEvents() {
    delete[] pEvents;
    pEvents = nullptr;
    iEventCount = 0;
    iEventCapacity = 0;
}

void Timeline::Start() {
    bRunning = 1;
    uiElapsed = 0;
    // 0 stands for "no reference tick yet" in Update.
    uiLastTick = 0;
    // The last event is the closing one and keeps its widget as it is.
    for (int32_t i = 0; i + 1 < iEventCount; ++i) {
        const TimelineEvent& e = pEvents[i];
        if (e.pWidget != nullptr) e.pWidget->SetVisible(false);
        if (e.pAnimation != nullptr) e.pAnimation->SetWidgetVisible(false);
    }
}

uint32_t Timeline::FrameAt(uint32_t elapsed) const {
    // 64 bits: a long run at a high rate must not wrap.
    const uint64_t rate = iFrameRate > 0 ? static_cast<uint64_t>(iFrameRate) : 0;
    // Rounds down: at 24 fps, 41 ms is still frame 0 and 42 ms is frame 1. A rate of 0 or less
    // gives frame 0 for any time, so no event fires.
    return static_cast<uint32_t>(static_cast<uint64_t>(elapsed) * rate / 1000);
}

int32_t Timeline::GetCurrentFrame() const { return static_cast<int32_t>(FrameAt(uiElapsed)); }

void Timeline::Update(uint32_t time) {
    if (!bRunning) return;
    const uint32_t oldFrame = FrameAt(uiElapsed);
    if (TimelineTimeIsDelta) {
        uiElapsed += time;
    } else {
        // The first tick after Start only sets the reference.
        if (uiLastTick != 0) uiElapsed += time - uiLastTick;
        // The difference is unsigned, so it stays right when the tick counter wraps.
        uiLastTick = time;
    }
    // A frame is applied once it is over: at 24 fps, a step from 0 to 100 ms applies frames 0 and
    // 1, and frame 2 follows at 125 ms. A long step visits every frame in between, so no event is
    // skipped.
    const uint32_t newFrame = FrameAt(uiElapsed);
    // Events run to the end of the step even once an end event stopped the
    // timeline. Indexing again each time: a callback may add events.
    for (uint32_t f = oldFrame; f < newFrame; ++f) {
        const int32_t frame = static_cast<int32_t>(f);
        for (int32_t i = 0; i < iEventCount; ++i) {
            // A copy, because a callback that adds events may replace the array while this event
            // is still in use.
            const TimelineEvent event = pEvents[i];
            if (event.iType == kTimelineFadeIn || event.iType == kTimelineFadeOut) {
                ApplyFade(event, frame);
            } else if (event.iStartFrame == frame) {
                Apply(event, frame);
            }
        }
    }
}

void Timeline::Apply(const TimelineEvent& event, int32_t frame) {
    switch (event.iType) {
        case kTimelineShow:
            if (event.pWidget != nullptr) event.pWidget->SetVisible(true);
            break;
        case kTimelineHide:
            if (event.pWidget != nullptr) event.pWidget->SetVisible(false);
            break;
        case kTimelineStartAnimation:
            if (event.pAnimation != nullptr) {
                event.pAnimation->SetWidgetVisible(true);
                event.pAnimation->Start();
            }
            break;
        case kTimelineStopAnimation:
            if (event.pAnimation != nullptr) event.pAnimation->Stop();
            break;
        case kTimelineNotify:
            if (event.pNotify != nullptr) event.pNotify->OnTimelineFrame(frame);
            break;
        case kTimelineEnd:
            // Cleared before the callback, so that a Start made inside it is not undone.
            bRunning = 0;
            if (pEndCallback != nullptr) pEndCallback->Invoke(frame);
            break;
        default:
            break;
    }
}

void Timeline::ApplyFade(const TimelineEvent& event, int32_t frame) {
    if (event.pWidget == nullptr) return;
    const int64_t start = event.iStartFrame;
    const int64_t duration = event.iDuration;
    // Both ends count: a fade-in at frame 10 lasting 5 frames gives alpha 0, 51, 102, 153, 204 and
    // 255 on frames 10 to 15.
    if (frame < start || frame > start + (duration > 0 ? duration : 0)) return;
    // A fade of no length is a cut to its end.
    int64_t alpha = duration > 0 ? (frame - start) * 255 / duration : 255;
    if (event.iType == kTimelineFadeOut) alpha = 255 - alpha;
    event.pWidget->SetAlpha(static_cast<uint8_t>(alpha));
    event.pWidget->SetVisible(alpha > kFadeVisibleAlpha);
}
