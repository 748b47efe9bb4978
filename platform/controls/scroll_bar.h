// The vertical scroll bar that list boxes, list and tree views and multi-line edits draw in the
// strip WS_VSCROLL reserves at their right edge, and its answers to the stylus. Positions count
// rows (or lines) of the control.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace handheld::controls {

class VerticalScrollBar {
  public:
    enum class Part { none, up, down, page_up, page_down, thumb };

    // total rows, rows on one page; the position is kept within 0..total-page.
    void set_range(int total, int page);
    void set_pos(int pos);
    int pos() const { return pos_; }
    int max_pos() const { return total_ > page_ ? total_ - page_ : 0; }

    // Draws into the window's strip (nothing without WS_VSCROLL).
    void paint(HWND hwnd) const;
    // Which part a client-coordinate point lies on (none when it is not in the strip).
    Part hit(HWND hwnd, POINT client) const;
    // Stylus handling: a down on the strip starts tracking; returns true when it was on it.
    bool stylus_down(HWND hwnd, POINT client);
    // While tracking, the new position for the point (thumb drags follow it).
    void stylus_move(HWND hwnd, POINT client);
    bool tracking() const { return tracking_ != Part::none; }
    void stylus_up() { tracking_ = Part::none; }

  private:
    struct Geometry {
        RECT strip; // window coordinates
        RECT up;
        RECT down;
        RECT thumb;
        int track_top;
        int track_length;
        int thumb_length;
    };
    bool geometry(HWND hwnd, Geometry& g) const;

    int total_ = 0;
    int page_ = 1;
    int pos_ = 0;
    Part tracking_ = Part::none;
    int grab_offset_ = 0;
};

} // namespace handheld::controls
