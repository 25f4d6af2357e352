// A frame-based event sequencer: elapsed milliseconds become frames at a
// frame rate, and the events placed on the frames passed are applied in order.
#pragma once

#include <cstdint>

class Callback;
class SpriteAnimation;
class Widget;

// Set: Update receives the milliseconds since the previous call. Clear: it
// receives an absolute tick and uses the difference to the previous one.
extern uint8_t TimelineTimeIsDelta;

enum TimelineEventType : int32_t {
    kTimelineShow = 0,
    kTimelineHide = 1,
    kTimelineFadeIn = 2,
    kTimelineFadeOut = 3,
    kTimelineStartAnimation = 4,
    kTimelineStopAnimation = 5,
    kTimelineNotify = 6,
    kTimelineEnd = 7,
};

// Told of a notify event with the frame it fired on.
class TimelineNotifyTarget {
public:
    virtual ~TimelineNotifyTarget() {}
    virtual void OnTimelineFrame(int32_t frame) = 0;
};

struct TimelineEvent {
    int32_t iStartFrame;
    int32_t iDuration;  // frames; fades only
    int32_t iType;
    Widget* pWidget;
    SpriteAnimation* pAnimation;
    TimelineNotifyTarget* pNotify;
};

constexpr int32_t kTimelineEventGrowth = 32;
constexpr int32_t kTimelineDefaultFrameRate = 24;

class Timeline {
public:
    Timeline();
    ~Timeline();

    // Also gives every event's animation but the last event's the same rate.
    void SetFrameRate(int32_t fps);
    int32_t GetFrameRate() const { return iFrameRate; }
    // Not owned: whoever hands it in keeps and deletes it. Invoked with the
    // frame of the end event.
    void SetEndCallback(Callback* callback) { pEndCallback = callback; }

    void AddEvent(const TimelineEvent& event);
    void AddShowEvent(int32_t frame, Widget* widget);
    void AddHideEvent(int32_t frame, Widget* widget);
    void AddFadeInEvent(int32_t frame, int32_t duration, Widget* widget);
    void AddFadeOutEvent(int32_t frame, int32_t duration, Widget* widget);
    void AddStartAnimationEvent(int32_t frame, SpriteAnimation* animation);
    void AddStopAnimationEvent(int32_t frame, SpriteAnimation* animation);
    void AddNotifyEvent(int32_t frame, TimelineNotifyTarget* target);
    void AddEndEvent(int32_t frame);
    void ClearEvents();

    void Start();
    void Update(uint32_t time);
    // Frames begun so far, the current one counted from 0.
    int32_t GetCurrentFrame() const;
    bool IsRunning() const { return bRunning != 0; }
    uint32_t GetElapsed() const { return uiElapsed; }
    int32_t GetEventCount() const { return iEventCount; }
    const TimelineEvent* GetEvent(int32_t i) const {
        return i >= 0 && i < iEventCount ? &pEvents[i] : nullptr;
    }

private:
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;
    uint32_t FrameAt(uint32_t elapsed) const;
    void Apply(const TimelineEvent& event, int32_t frame);
    void ApplyFade(const TimelineEvent& event, int32_t frame);

    uint8_t bRunning;
    uint32_t uiElapsed;
    uint32_t uiLastTick;
    int32_t iFrameRate;
    Callback* pEndCallback;
    TimelineEvent* pEvents;
    int32_t iEventCount;
    int32_t iEventCapacity;
};
