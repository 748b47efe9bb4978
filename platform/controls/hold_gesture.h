// Tap-and-hold on a control: the stylus resting on the same spot for kHoldGestureMs. The control
// asks its parent first (NM_RECOGNIZEGESTURE; a non-zero answer turns the gesture off for that
// press) and, when the time passes with the stylus still down and still, sends GN_CONTEXTMENU;
// the press then ends without a click.
#pragma once

#include "platform/gdi/types.h"
#include "platform/user/user.h"

namespace handheld::controls {

class HoldGesture {
  public:
    static constexpr UINT_PTR kTimerId = 0x484F4C44; // private to the control's own window

    // Stylus down at a client point; `allowed` is false when the parent declined the gesture.
    void begin(HWND hwnd, POINT client, bool allowed);
    // Stylus moves: a move beyond a few pixels is a drag, not a hold.
    void move(HWND hwnd, POINT client);
    // WM_TIMER with this id: true when the hold happened now.
    bool on_timer(HWND hwnd, WPARAM id);
    // Stylus up (or capture lost): stops waiting; fired() stays until the next begin.
    void end(HWND hwnd);
    bool fired() const { return fired_; }
    POINT point() const { return point_; }

  private:
    bool waiting_ = false;
    bool fired_ = false;
    POINT point_{};
};

} // namespace handheld::controls
