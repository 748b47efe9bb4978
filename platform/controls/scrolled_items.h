// The part the list view and the tree view share: a vertical scroll bar, the stylus (tap, drag on
// the bar, tap-and-hold with its gesture notification), keys, focus and painting on request.
#pragma once

#include "platform/controls/control_window.h"
#include "platform/controls/hold_gesture.h"
#include "platform/controls/scroll_bar.h"

namespace handheld::controls {

class ScrolledItemsWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  protected:
    virtual void stylus_down(POINT p, bool double_tap) = 0;
    virtual void stylus_up(POINT p) = 0;
    virtual void key(WPARAM vk) = 0;
    virtual void paint() = 0;
    // What the gesture notification names as the held item.
    virtual DWORD held_item() = 0;

    int top_ = 0; // first visible scroll row
    bool scrolling_ = false;
    bool down_ = false;
    VerticalScrollBar vscroll_;
    HoldGesture hold_;
};

} // namespace handheld::controls
