/*
 * Draws a vertical scroll strip at the right edge of a window and turns stylus input into a
 * position. Painting, hit testing and dragging all take their layout from geometry(), which works
 * it out afresh from the window's size and style, so what is drawn and what is touched agree.
 * stylus_down() scrolls at once or notes where the thumb was grabbed, and stylus_move() then
 * follows that grab. Neither repaints, so the caller has to.
 */
#include "platform/controls/scroll_bar.h"

#include <algorithm>

#include "platform/controls/drawing.h"

namespace handheld::controls {
namespace {
constexpr int kStrip = 13;

// Right and bottom are excluded, so the pixel row just below the upper arrow belongs to the track
// alone.
bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
} // namespace

void VerticalScrollBar::set_range(int total, int page) {
    total_ = std::max(0, total);
    page_ = std::max(1, page);
    // Clamped again once both values are stored, so a position past the new limit is pulled back.
    set_pos(pos_);
}

void VerticalScrollBar::set_pos(int pos) {
    pos_ = std::clamp(pos, 0, max_pos());
}

bool VerticalScrollBar::geometry(HWND hwnd, Geometry& g) const {
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    if (!(style & WS_VSCROLL))
        return false;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    int w = wr.right - wr.left, h = wr.bottom - wr.top;
    int edge = (style & WS_BORDER) ? 1 : 0;
    int bottom = h - edge - ((style & WS_HSCROLL) ? kStrip : 0);
    // Window coordinates, to match the DC that paint() gets from GetWindowDC(). A bordered window
    // 60 by 100 with no horizontal bar has its strip at x 46 to 59 and y 1 to 99.
    g.strip = RECT{w - edge - kStrip, edge, w - edge, bottom};
    // In a short window the arrows shrink to half the height each instead of overlapping.
    int arrow = std::min(kStrip, (bottom - edge) / 2);
    g.up = RECT{g.strip.left, g.strip.top, g.strip.right, g.strip.top + arrow};
    g.down = RECT{g.strip.left, g.strip.bottom - arrow, g.strip.right, g.strip.bottom};
    g.track_top = g.up.bottom;
    g.track_length = std::max(0, static_cast<int>(g.down.top - g.up.bottom));
    if (total_ > page_ && g.track_length > 0) {
        // Never shorter than the system's thumb, however many rows there are: a stylus must
        // still find it.
        int least = GetSystemMetrics(SM_CYVTHUMB);
        g.thumb_length = std::clamp(g.track_length * page_ / total_, least, g.track_length);
        int room = g.track_length - g.thumb_length;
        // The thumb travels the track less its own length, so the last position rests it on the
        // lower arrow. With room 80, limit 40 and position 10 it starts 20 pixels down.
        int top = g.track_top + (max_pos() > 0 ? room * pos_ / max_pos() : 0);
        g.thumb = RECT{g.strip.left, top, g.strip.right, top + g.thumb_length};
    } else {
        g.thumb_length = 0;
        g.thumb = RECT{0, 0, 0, 0};
    }
    return true;
}

void VerticalScrollBar::paint(HWND hwnd) const {
    Geometry g{};
    if (!geometry(hwnd, g))
        return;
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc)
        return;
    // The track lighter than the raised thumb that slides on it.
    fill_checkered(hdc, g.strip, sys(COLOR_BTNHIGHLIGHT), sys(COLOR_SCROLLBAR));
    line(hdc, g.strip.left, g.strip.top, g.strip.left, g.strip.bottom, sys(COLOR_WINDOWFRAME));
    bool active = total_ > page_;
    COLORREF arrow_color = active ? sys(COLOR_BTNTEXT) : sys(COLOR_GRAYTEXT);
    for (const RECT* r : {&g.up, &g.down}) {
        fill(hdc, *r, sys(COLOR_BTNFACE));
        frame(hdc, *r, sys(COLOR_WINDOWFRAME));
    }
    draw_arrow(hdc, g.up, Arrow::up, arrow_color);
    draw_arrow(hdc, g.down, Arrow::down, arrow_color);
    if (g.thumb_length > 0)
        draw_raised_face(hdc, g.thumb);
    ReleaseDC(hwnd, hdc);
}

VerticalScrollBar::Part VerticalScrollBar::hit(HWND hwnd, POINT client) const {
    Geometry g{};
    if (!geometry(hwnd, g))
        return Part::none;
    // Client coordinates to window coordinates: the client area starts inside the border.
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    int edge = (style & WS_BORDER) ? 1 : 0;
    POINT p{client.x + edge, client.y + edge};
    if (!inside(g.strip, p))
        return Part::none;
    if (inside(g.up, p))
        return Part::up;
    if (inside(g.down, p))
        return Part::down;
    // The arrows are tested first, so they answer even without a thumb.
    if (g.thumb_length == 0)
        return Part::none;
    if (p.y < g.thumb.top)
        return Part::page_up;
    if (p.y >= g.thumb.bottom)
        return Part::page_down;
    return Part::thumb;
}

bool VerticalScrollBar::stylus_down(HWND hwnd, POINT client) {
    Part part = hit(hwnd, client);
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    int edge = (style & WS_BORDER) ? 1 : 0;
    Geometry g{};
    if (!geometry(hwnd, g))
        return false;
    if (part == Part::none) {
        POINT p{client.x + edge, client.y + edge};
        return inside(g.strip, p); // a tap on an idle strip is still the strip's
    }
    tracking_ = part;
    switch (part) {
    case Part::up:
        set_pos(pos_ - 1);
        break;
    case Part::down:
        set_pos(pos_ + 1);
        break;
    case Part::page_up:
        set_pos(pos_ - page_);
        break;
    case Part::page_down:
        set_pos(pos_ + page_);
        break;
    case Part::thumb:
        // Kept so that stylus_move() can subtract it and the thumb does not jump to the stylus.
        grab_offset_ = client.y + edge - g.thumb.top;
        break;
    case Part::none:
        break;
    }
    return true;
}

void VerticalScrollBar::stylus_move(HWND hwnd, POINT client) {
    if (tracking_ != Part::thumb)
        return;
    Geometry g{};
    if (!geometry(hwnd, g))
        return;
    DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    int edge = (style & WS_BORDER) ? 1 : 0;
    int room = g.track_length - g.thumb_length;
    if (room <= 0)
        return;
    int top = client.y + edge - grab_offset_ - g.track_top;
    // Reverses the thumb placement in geometry(), adding half the room to round to the nearest
    // position: room 80, limit 40 and offset 21 give (840 + 40) / 80 = 11.
    set_pos((std::clamp(top, 0, room) * max_pos() + room / 2) / room);
}

} // namespace handheld::controls
