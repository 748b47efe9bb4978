// "msctls_progress32": a bar that fills from the left (or from the bottom) as the work goes on.
#include <algorithm>

#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/progress_trackbar.h"

namespace handheld::controls {
namespace {

// Holds a range, a position, a step and two colours, changed through the messages in handle().
// Every position change goes through move_to(), which keeps it in range, while paint() only reads
// the state.
class ProgressBar : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    // Sets the position (kept in the range) and shows it at once: the program drives progress
    // bars from long calls that leave no time to the message loop.
    LRESULT move_to(int pos);
    void paint();

    int low_ = 0;
    int high_ = 100;
    int pos_ = 0;
    int step_ = 10;
    // CLR_INVALID means no colour was set, and paint() then takes the system's.
    COLORREF bar_ = CLR_INVALID;
    COLORREF back_ = CLR_INVALID;
};

LRESULT ProgressBar::move_to(int pos) {
    int old = pos_;
    // If the range ends below its start, the inner max pins the position to low_, since std::clamp
    // needs ordered bounds.
    pos_ = std::clamp(pos, low_, std::max(low_, high_));
    if (pos_ != old) {
        invalidate();
        // UpdateWindow sends WM_PAINT straight to the window procedure, so pos_ must already be
        // stored.
        UpdateWindow(hwnd());
    }
    return old;
}

void ProgressBar::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    fill(hdc, rc, back_ != CLR_INVALID ? back_ : sys(COLOR_WINDOW));
    int span = high_ - low_;
    // An empty range would divide by zero below, so only the background is drawn.
    if (span <= 0)
        return;
    bool vertical = (style() & PBS_VERTICAL) != 0;
    int length = vertical ? rc.bottom - 2 : rc.right - 2;
    // Multiplied in 64 bits because a wide range could overflow an int. At 50 in 0..100, a
    // 98-pixel length gives 98 * 50 / 100 = 49.
    int filled = static_cast<int>(static_cast<long long>(length) * (pos_ - low_) / span);
    COLORREF color = bar_ != CLR_INVALID ? bar_ : sys(COLOR_HIGHLIGHT);
    if (style() & PBS_SMOOTH) {
        RECT bar = vertical ? RECT{1, rc.bottom - 1 - filled, rc.right - 1, rc.bottom - 1}
                            : RECT{1, 1, 1 + filled, rc.bottom - 1};
        fill(hdc, bar, color);
        return;
    }
    // Blocks with a pixel between them, as the handheld draws progress.
    int thickness = vertical ? rc.right - 2 : rc.bottom - 2;
    // A thickness of 12 gives 8-pixel blocks starting every 9 pixels; with 49 pixels filled, the
    // last starts at 45 and is cut to 4.
    int block = std::max(2, thickness * 2 / 3);
    for (int at = 0; at < filled; at += block + 1) {
        int end = std::min(filled, at + block);
        RECT b = vertical ? RECT{1, rc.bottom - 1 - end, rc.right - 1, rc.bottom - 1 - at}
                          : RECT{1 + at, 1, 1 + end, rc.bottom - 1};
        fill(hdc, b, color);
    }
}

LRESULT ProgressBar::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return 0;
    case PBM_SETRANGE: {
        LRESULT old = MAKELRESULT(static_cast<WORD>(low_), static_cast<WORD>(high_));
        low_ = LOWORD(static_cast<DWORD_PTR>(lp));
        high_ = HIWORD(static_cast<DWORD_PTR>(lp));
        // Pulls the position into the new range. move_to() repaints only when the position
        // changes, but the filled share depends on the range too, hence the separate invalidate().
        move_to(pos_);
        invalidate();
        return old;
    }
    case PBM_SETRANGE32: {
        // Each old limit is cut to 16 bits here; PBM_GETRANGE fills in the full values.
        LRESULT old = MAKELRESULT(static_cast<WORD>(low_), static_cast<WORD>(high_));
        low_ = static_cast<int>(wp);
        high_ = static_cast<int>(lp);
        move_to(pos_);
        invalidate();
        return old;
    }
    case PBM_GETRANGE:
        if (lp) {
            auto* r = reinterpret_cast<PBRANGE*>(lp);
            r->iLow = low_;
            r->iHigh = high_;
        }
        return wp ? low_ : high_;
    case PBM_SETPOS:
        return move_to(static_cast<int>(wp));
    case PBM_DELTAPOS:
        return move_to(pos_ + static_cast<int>(wp));
    case PBM_GETPOS:
        return pos_;
    case PBM_SETSTEP: {
        int old = step_;
        step_ = static_cast<int>(wp);
        return old;
    }
    case PBM_STEPIT: {
        // In 0..100, 95 plus 10 makes 105 and wraps to 5, while landing exactly on an end stays
        // there. The max with 1 avoids a zero divisor.
        int next = pos_ + step_;
        // Past the end the bar starts again from the beginning.
        if (next > high_)
            next = low_ + (next - high_) % std::max(1, high_ - low_);
        else if (next < low_)
            next = high_ - (low_ - next) % std::max(1, high_ - low_);
        return move_to(next);
    }
    case PBM_SETBARCOLOR: {
        COLORREF old = bar_;
        bar_ = static_cast<COLORREF>(lp);
        invalidate();
        return static_cast<LRESULT>(old);
    }
    case PBM_SETBKCOLOR: {
        COLORREF old = back_;
        back_ = static_cast<COLORREF>(lp);
        invalidate();
        return static_cast<LRESULT>(old);
    }
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

} // namespace

void register_progress_class() {
    register_control_class(PROGRESS_CLASSW, control_proc<ProgressBar>, 0);
}

} // namespace handheld::controls
