/*
 * Times a press with a window timer and reports a hold once if the stylus has neither moved away
 * nor lifted. The owner passes its stylus and timer messages on, and point() keeps the place where
 * the press began.
 */
#include "platform/controls/hold_gesture.h"

#include <cstdlib>

#include "platform/controls/controls.h"

namespace handheld::controls {
namespace {
constexpr int kStillDistance = 5;
}

void HoldGesture::begin(HWND hwnd, POINT client, bool allowed) {
    end(hwnd);
    fired_ = false;
    point_ = client;
    if (!allowed)
        return;
    waiting_ = SetTimer(hwnd, kTimerId, kHoldGestureMs, nullptr) != 0;
}

void HoldGesture::move(HWND hwnd, POINT client) {
    if (waiting_ && (std::abs(client.x - point_.x) > kStillDistance ||
                     std::abs(client.y - point_.y) > kStillDistance))
        end(hwnd);
}

bool HoldGesture::on_timer(HWND hwnd, WPARAM id) {
    if (id != kTimerId)
        return false;
    // Window timers repeat until killed, so this makes it fire once.
    KillTimer(hwnd, kTimerId);
    // A WM_TIMER may already be queued when end() runs; it must not count as a hold.
    if (!waiting_)
        return false;
    waiting_ = false;
    fired_ = true;
    return true;
}

void HoldGesture::end(HWND hwnd) {
    if (waiting_)
        KillTimer(hwnd, kTimerId);
    waiting_ = false;
}

} // namespace handheld::controls
