// Scripted input: tests queue pen, key and window events; the message pump
// fetches them up to the next frame break.
#include "port/device/device.h"

#include <deque>

namespace {

struct Event {
    // A frame break only marks a place in the script; its message fields are zero and are not
    // posted.
    bool frameBreak;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::deque<Event>& Script() {
    // Built on first use, so the queue exists even when another file's static initializer queues
    // input.
    static std::deque<Event> script;
    return script;
}

void Queue(UINT message, WPARAM wParam, LPARAM lParam) { Script().push_back(Event{false, message, wParam, lParam}); }

// Tests give view points, but the messages carry screen points, so the conversion happens here,
// when the event is queued.
void QueuePen(UINT message, WPARAM wParam, int32_t viewX, int32_t viewY) {
    int32_t x, y;
    DeviceViewToScreen(viewX, viewY, &x, &y);
    Queue(message, wParam, MAKELPARAM(x, y));
}

}  // namespace

void HeadlessPollEvents() {
    std::deque<Event>& s = Script();
    // Stops after the first frame break, which is used up; what follows it waits for the next
    // call. Without a break the whole script is posted at once.
    while (!s.empty()) {
        Event e = s.front();
        s.pop_front();
        if (e.frameBreak) break;
        PortPostDeviceMessage(e.message, e.wParam, e.lParam);
    }
}

void HeadlessQueuePenDown(int32_t viewX, int32_t viewY) { QueuePen(WM_LBUTTONDOWN, MK_LBUTTON, viewX, viewY); }
void HeadlessQueuePenMove(int32_t viewX, int32_t viewY) { QueuePen(WM_MOUSEMOVE, MK_LBUTTON, viewX, viewY); }
void HeadlessQueuePenUp(int32_t viewX, int32_t viewY) { QueuePen(WM_LBUTTONUP, 0, viewX, viewY); }

void HeadlessQueueTap(int32_t viewX, int32_t viewY) {
    HeadlessQueuePenDown(viewX, viewY);
    // The break puts pen down and pen up in separate polls, so the pen is seen held in between.
    HeadlessQueueFrameBreak();
    HeadlessQueuePenUp(viewX, viewY);
}

void HeadlessQueueKey(DeviceKey key, bool down) {
    Queue(down ? WM_KEYDOWN : WM_KEYUP, DeviceKeyToVirtualKey(key), 0);
}

void HeadlessQueueKeyPress(DeviceKey key) {
    HeadlessQueueKey(key, true);
    HeadlessQueueFrameBreak();
    HeadlessQueueKey(key, false);
}

void HeadlessQueueCloseButton() { Queue(WM_PORT_CLOSEBUTTON, 0, 0); }

void HeadlessQueueActivate(bool active) { Queue(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0); }

void HeadlessQueueFrameBreak() { Script().push_back(Event{true, 0, 0, 0}); }

// Frame breaks count too: one queued tap adds 3.
int32_t HeadlessPendingInput() { return static_cast<int32_t>(Script().size()); }

void HeadlessClearInput() { Script().clear(); }
