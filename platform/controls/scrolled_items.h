// What every list shares: the rows it scrolls through, with the vertical bar that comes while
// they overflow the window and goes when they fit, and answers the stylus (ScrolledRows, used by
// the list box, the list view and the tree view); and the part the list view and the tree view
// share besides: the stylus (tap, drag on the bar, tap-and-hold with its gesture notification),
// keys, focus and painting on request.
#pragma once

#include "platform/controls/control_window.h"
#include "platform/controls/hold_gesture.h"
#include "platform/controls/scroll_bar.h"

namespace handheld::controls {

// When a list shows its bar: never (a no-scroll style, or a list box made without one), while
// its rows overflow, or always (greyed while they fit).
enum class ScrollBarShown { never, when_overflowing, always };

class ScrolledRows {
  public:
    void set_shown(ScrollBarShown shown) { shown_ = shown; }
    // The rows there are and how many one page shows whole: keeps the top row in range and
    // shows or hides the bar (the window's WS_VSCROLL strip). True when the bar came or went,
    // which changes the client area's width.
    bool set_rows(HWND hwnd, int total, int page);
    int top() const { return bar_.pos(); }
    int page() const { return page_; }
    // Kept within the rows; true when it moved.
    bool set_top(int top);
    // Moves the top the least so that the row is on the page; true when it moved.
    bool show_row(int row);

    // A stylus down on the bar scrolls (arrow: a row, track: a page) or takes the thumb; true
    // when the point was the bar's. The window keeps the stylus until it is lifted.
    bool stylus_down(HWND hwnd, POINT client);
    // While the thumb is dragged: true when the rows moved.
    bool stylus_move(HWND hwnd, POINT client);
    // The stylus lifted or the capture lost: true when it had been on the bar.
    bool stylus_up();
    bool scrolling() const { return scrolling_; }

    // Draws the bar, when shown, in its strip.
    void paint(HWND hwnd) const { bar_.paint(hwnd); }

  private:
    VerticalScrollBar bar_;
    ScrollBarShown shown_ = ScrollBarShown::when_overflowing;
    int page_ = 1;
    bool scrolling_ = false;
};

class ScrolledItemsWindow : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  protected:
    // A stylus down beside the bar, the focus taken.
    virtual void stylus_down(POINT p, bool double_tap) = 0;
    // A stylus lifted that did not go down on the bar.
    virtual void stylus_up(POINT p) = 0;
    virtual void key(WPARAM vk) = 0;
    virtual void paint() = 0;
    // What the gesture notification names as the held item.
    virtual DWORD held_item() = 0;

    int top() const { return rows_.top(); } // first visible scroll row
    // Sets the rows and the page; the bar's coming or going is taken into account once more,
    // as the width it takes may change the rows (icons on a row).
    template <class Rows, class Page> void fit_rows(Rows rows, Page page) {
        if (rows_.set_rows(hwnd(), rows(), page()))
            rows_.set_rows(hwnd(), rows(), page());
    }
    bool down_ = false;
    ScrolledRows rows_;
    HoldGesture hold_;
};

} // namespace handheld::controls
