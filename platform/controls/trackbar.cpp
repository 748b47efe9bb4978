// "msctls_trackbar32": a thumb dragged along a channel between a minimum and a maximum, with
// tick marks, reporting to its parent with WM_HSCROLL (WM_VSCROLL when vertical) and custom
// drawing through NM_CUSTOMDRAW while it paints.
#include <algorithm>
#include <vector>

#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/progress_trackbar.h"
#include "platform/user/keys.h"

namespace handheld::controls {
namespace {

// An odd length keeps the thumb symmetric: with half = 5 it spans mid - 5 up to, but not
// including, mid + 6, which is 11 pixels.
constexpr int kThumbLength = 11; // along the channel
// Must stay at least half a thumb, or the thumb would be cut off at the minimum: centred on 8 it
// starts at pixel 3.
constexpr int kInset = 8;        // channel ends from the control's ends

// Keeps a position between a minimum and a maximum and maps it to pixels with offset_of() and back
// with pos_at(). Painting and hit testing share channel() and thumb(), so what is drawn is also
// what can be tapped. Stylus and key input changes pos_ first and then calls report(), so the
// parent can read the new position while it handles the message. Messages and notifications to the
// parent are synchronous and may destroy the control, hence the alive() tests after them.
class Trackbar : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    bool vertical() const { return (style() & TBS_VERT) != 0; }
    int length() const; // pixels along the channel
    RECT channel() const;
    RECT thumb() const;
    int offset_of(int pos) const;
    int pos_at(POINT p) const;
    std::vector<int> tics() const;

    void set_pos(int pos, bool redraw);
    void report(WORD request);
    void paint();
    void paint_part(HDC hdc, DWORD_PTR part, LRESULT wanted);
    void draw_tics(HDC hdc) const;
    void draw_channel(HDC hdc) const;
    void draw_thumb(HDC hdc) const;
    void step(int delta, WORD request);

    // The position is clamped again whenever a limit changes. A maximum below the minimum is
    // tolerated: the position then rests on the minimum.
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int page_ = 20;
    int line_ = 1;
    int tic_freq_ = 1;
    // Ticks set one by one with TBM_SETTIC, in the order they came. They count only without
    // TBS_AUTOTICKS.
    std::vector<int> extra_tics_;
    // At most one of dragging_ and paging_ is set while the stylus is down: the first for a tap on
    // the thumb, the second for a tap beside it.
    bool dragging_ = false;
    bool paging_ = false;
    // Distance in pixels from the thumb's centre to where the stylus took hold of it; valid while
    // dragging_.
    int grab_ = 0;
};

// The floor of 1 keeps pos_at() from dividing by zero in a control shorter than its two insets.
int Trackbar::length() const {
    RECT rc = client();
    return std::max(1, static_cast<int>(vertical() ? rc.bottom : rc.right) - 2 * kInset);
}

// The channel is 4 pixels thick and moves 3 pixels away from the side that has ticks. In a
// horizontal bar 30 high the centre is 12 with ticks below and 18 with TBS_TOP; with ticks on both
// sides or none it is 15.
RECT Trackbar::channel() const {
    RECT rc = client();
    int across = vertical() ? rc.right : rc.bottom;
    int centre = across / 2;
    if (style() & TBS_BOTH)
        centre = across / 2;
    else if (style() & TBS_TOP)
        centre = across / 2 + 3;
    else
        centre = across / 2 - 3;
    // Comes last because TBS_NOTICKS overrides whatever side the styles chose above.
    if (style() & TBS_NOTICKS)
        centre = across / 2;
    int end = kInset + length();
    return vertical() ? RECT{centre - 2, kInset, centre + 2, end}
                      : RECT{kInset, centre - 2, end, centre + 2};
}

// Scales in 64 bits so that a large range times the length cannot overflow. A bar 216 wide has a
// length of 200, so position 25 of 0 to 100 lies at 8 + 200 * 25 / 100 = 58. An empty or reversed
// range puts everything at the start.
int Trackbar::offset_of(int pos) const {
    int span = max_ - min_;
    return kInset + (span > 0
                         ? static_cast<int>(static_cast<long long>(length()) * (pos - min_) / span)
                         : 0);
}

RECT Trackbar::thumb() const {
    RECT ch = channel();
    int mid = offset_of(pos_);
    int half = kThumbLength / 2;
    int reach = 9;
    return vertical() ? RECT{(ch.left + ch.right) / 2 - reach, mid - half,
                             (ch.left + ch.right) / 2 + reach, mid + half + 1}
                      : RECT{mid - half, (ch.top + ch.bottom) / 2 - reach, mid + half + 1,
                             (ch.top + ch.bottom) / 2 + reach};
}

// The inverse of offset_of(), rounded to the nearest position by adding half the length before
// dividing. With a length of 200 and a range of 0 to 100, pixel 59 gives (51 * 100 + 100) / 200 =
// 26. Points beyond the channel's ends yield the nearest limit.
int Trackbar::pos_at(POINT p) const {
    int along = (vertical() ? p.y : p.x) - kInset;
    int span = max_ - min_;
    // Also keeps std::clamp below from getting a lower bound above its upper one, which is
    // undefined.
    if (span <= 0)
        return min_;
    int pos =
        min_ + static_cast<int>((static_cast<long long>(along) * span + length() / 2) / length());
    return std::clamp(pos, min_, max_);
}

// Builds the list that drawing, TBM_GETTIC and TBM_GETNUMTICS share. The individually set ticks
// are not sorted; they stand between the two ends in the order they were added.
std::vector<int> Trackbar::tics() const {
    std::vector<int> out;
    if (style() & TBS_AUTOTICKS) {
        int f = std::max(1, tic_freq_);
        for (int p = min_; p <= max_; p += f)
            out.push_back(p);
        // The maximum gets a tick even when the steps miss it: 0 to 100 by 30 gives 0, 30, 60, 90
        // and 100.
        if (out.empty() || out.back() != max_)
            out.push_back(max_);
    } else {
        out.push_back(min_);
        out.insert(out.end(), extra_tics_.begin(), extra_tics_.end());
        out.push_back(max_);
    }
    return out;
}

// Changes the position without telling the parent; callers that act for the user call report()
// themselves. The inner std::max keeps the bounds in order when the maximum is below the minimum.
void Trackbar::set_pos(int pos, bool redraw) {
    int clamped = std::clamp(pos, min_, std::max(min_, max_));
    if (clamped == pos_)
        return;
    pos_ = clamped;
    if (redraw)
        invalidate();
}

// The position travels in the high word, so just its low 16 bits arrive; TBM_GETPOS returns the
// full value. The parent may destroy the control before SendMessageW returns, so callers test
// alive() before they go on.
void Trackbar::report(WORD request) {
    HWND p = notify_window();
    if (!p)
        return;
    SendMessageW(p, vertical() ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(request, static_cast<WORD>(pos_)), reinterpret_cast<LPARAM>(hwnd()));
}

// One key press is a complete action: the move is followed at once by TB_ENDTRACK. The parent
// hears of it even when the position was already at its limit and did not change.
void Trackbar::step(int delta, WORD request) {
    set_pos(pos_ + delta, true);
    report(request);
    if (alive())
        report(TB_ENDTRACK);
}

void Trackbar::draw_tics(HDC hdc) const {
    if (style() & TBS_NOTICKS)
        return;
    RECT ch = channel();
    COLORREF ink = sys(COLOR_WINDOWFRAME);
    // Without TBS_TOP or TBS_BOTH the ticks stand below or to the right; TBS_TOP alone moves them
    // to the other side and TBS_BOTH draws both rows. They start 9 pixels off the channel, which
    // is 11 from its centre, and so clear the thumb's reach of 9.
    bool before = (style() & (TBS_TOP | TBS_BOTH)) != 0;
    bool after = !(style() & TBS_TOP) || (style() & TBS_BOTH);
    for (int t : tics()) {
        int at = offset_of(t);
        if (vertical()) {
            if (before)
                line(hdc, ch.left - 12, at, ch.left - 9, at, ink);
            if (after)
                line(hdc, ch.right + 9, at, ch.right + 12, at, ink);
        } else {
            if (before)
                line(hdc, at, ch.top - 12, at, ch.top - 9, ink);
            if (after)
                line(hdc, at, ch.bottom + 9, at, ch.bottom + 12, ink);
        }
    }
}

void Trackbar::draw_channel(HDC hdc) const {
    RECT ch = channel();
    fill(hdc, ch, sys(COLOR_WINDOW));
    frame(hdc, ch, sys(COLOR_WINDOWFRAME));
}

void Trackbar::draw_thumb(HDC hdc) const {
    if (style() & TBS_NOTHUMB)
        return;
    RECT t = thumb();
    fill(hdc, t, dragging_ ? sys(COLOR_WINDOWTEXT) : sys(COLOR_BTNFACE));
    frame(hdc, t, sys(COLOR_WINDOWFRAME));
}

// Draws one part, letting the parent step in before and after it. The parent is asked about the
// part only if its answer to the control's own CDDS_PREPAINT had CDRF_NOTIFYITEMDRAW; otherwise
// item stays CDRF_DODEFAULT and the part is simply drawn.
void Trackbar::paint_part(HDC hdc, DWORD_PTR part, LRESULT wanted) {
    NMCUSTOMDRAW cd{};
    cd.hdc = hdc;
    cd.dwItemSpec = part;
    cd.rc = part == TBCD_THUMB ? thumb() : part == TBCD_CHANNEL ? channel() : client();
    cd.uItemState =
        (dragging_ && part == TBCD_THUMB ? CDIS_SELECTED : 0) | (focused() ? CDIS_FOCUS : 0);
    LRESULT item = CDRF_DODEFAULT;
    if (wanted & CDRF_NOTIFYITEMDRAW) {
        cd.dwDrawStage = CDDS_ITEMPREPAINT;
        item = notify(cd.hdr, NM_CUSTOMDRAW);
        if (!alive())
            return;
    }
    if (!(item & CDRF_SKIPDEFAULT)) {
        if (part == TBCD_TICS)
            draw_tics(hdc);
        else if (part == TBCD_CHANNEL)
            draw_channel(hdc);
        else
            draw_thumb(hdc);
    }
    if (item & CDRF_NOTIFYPOSTPAINT) {
        cd.dwDrawStage = CDDS_ITEMPOSTPAINT;
        notify(cd.hdr, NM_CUSTOMDRAW);
    }
}

void Trackbar::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    HBRUSH brush = control_colors(WM_CTLCOLORSTATIC, hdc);
    // The background goes down before the first notification, so whatever the parent draws in its
    // handler stays on top of it.
    FillRect(hdc, &rc, brush);
    NMCUSTOMDRAW cd{};
    cd.dwDrawStage = CDDS_PREPAINT;
    cd.hdc = hdc;
    cd.rc = rc;
    cd.uItemState = focused() ? CDIS_FOCUS : 0;
    LRESULT wanted = notify(cd.hdr, NM_CUSTOMDRAW);
    // CDRF_SKIPDEFAULT here ends the whole painting: no parts, no CDDS_POSTPAINT and no focus
    // rectangle.
    if (!alive() || (wanted & CDRF_SKIPDEFAULT))
        return;
    // The order is the stacking order: the thumb comes last because it covers the channel.
    for (DWORD_PTR part : {TBCD_TICS, TBCD_CHANNEL, TBCD_THUMB}) {
        paint_part(hdc, part, wanted);
        if (!alive())
            return;
    }
    if (wanted & CDRF_NOTIFYPOSTPAINT) {
        cd.dwDrawStage = CDDS_POSTPAINT;
        notify(cd.hdr, NM_CUSTOMDRAW);
    }
    if (alive() && focused()) {
        RECT f{rc.left, rc.top, rc.right, rc.bottom};
        DrawFocusRect(hdc, &f);
    }
}

LRESULT Trackbar::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (!focus_for_tap())
            return 0;
        RECT t = thumb();
        // With the capture held, moves and the release still arrive when the stylus slides off the
        // control.
        SetCapture(hwnd());
        if (p.x >= t.left && p.x < t.right && p.y >= t.top && p.y < t.bottom) {
            dragging_ = true;
            // Remembering the offset keeps the thumb from jumping: held 3 pixels right of its
            // centre, it stays 3 pixels behind the stylus during the drag.
            grab_ = (vertical() ? p.y : p.x) - offset_of(pos_);
            invalidate();
            return 0;
        }
        // A tap on the channel beside the thumb moves it by a page towards the tap.
        paging_ = true;
        // The move is a whole page even if that passes the tap: from 20 with a page of 20, a tap
        // at 25 leads to 40. When the tap maps to the current position nothing moves, but the
        // release still reports TB_ENDTRACK.
        int target = pos_at(p);
        if (target < pos_) {
            set_pos(pos_ - page_, true);
            report(TB_PAGEUP);
        } else if (target > pos_) {
            set_pos(pos_ + page_, true);
            report(TB_PAGEDOWN);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            if (vertical())
                p.y -= grab_;
            else
                p.x -= grab_;
            int before = pos_;
            set_pos(pos_at(p), true);
            // Several pixels can map to one position, so the parent is told only when the value
            // really changed.
            if (pos_ != before)
                report(TB_THUMBTRACK);
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragging_ || paging_) {
            // The flags are saved and cleared before ReleaseCapture(), which sends
            // WM_CAPTURECHANGED straight back to this control; that handler then finds nothing
            // left to cancel.
            bool was_dragging = dragging_;
            dragging_ = paging_ = false;
            if (GetCapture() == hwnd())
                ReleaseCapture();
            invalidate();
            // The final position comes before TB_ENDTRACK, and a tap that only paged sends the
            // latter alone.
            if (was_dragging && alive())
                report(TB_THUMBPOSITION);
            if (alive())
                report(TB_ENDTRACK);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the drag silently; the position stays where
        // the drag had brought it.
        if (dragging_ || paging_) {
            dragging_ = paging_ = false;
            invalidate();
        }
        return 0;
    case WM_KEYDOWN:
        switch (wp) {
        case VK_LEFT:
        case VK_UP:
            step(-line_, TB_LINEUP);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            step(line_, TB_LINEDOWN);
            break;
        case VK_PRIOR:
            step(-page_, TB_PAGEUP);
            break;
        case VK_NEXT:
            step(page_, TB_PAGEDOWN);
            break;
        case VK_HOME:
            // The step is the whole distance to the limit, so set_pos() lands exactly on it.
            step(min_ - pos_, TB_TOP);
            break;
        case VK_END:
            step(max_ - pos_, TB_BOTTOM);
            break;
        default:
            break;
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        invalidate();
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys to this control instead of moving the focus with
        // them.
        return DLGC_WANTARROWS;
    case TBM_GETPOS:
        return pos_;
    case TBM_SETPOS:
        set_pos(static_cast<int>(lp), wp != 0);
        return 0;
    case TBM_GETRANGEMIN:
        return min_;
    case TBM_GETRANGEMAX:
        return max_;
    case TBM_SETRANGE:
        // Both limits are packed as signed 16-bit values; the SHORT cast turns 0xFFF6 into -10
        // instead of 65526. TBM_SETRANGEMIN and TBM_SETRANGEMAX take full integers.
        min_ = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
        max_ = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp)));
        // Set directly, not through set_pos(): the ticks and thumb may move even if the position
        // does not, so redrawing depends on wp alone.
        pos_ = std::clamp(pos_, min_, std::max(min_, max_));
        if (wp)
            invalidate();
        return 0;
    case TBM_SETRANGEMIN:
        min_ = static_cast<int>(lp);
        pos_ = std::clamp(pos_, min_, std::max(min_, max_));
        if (wp)
            invalidate();
        return 0;
    case TBM_SETRANGEMAX:
        max_ = static_cast<int>(lp);
        pos_ = std::clamp(pos_, min_, std::max(min_, max_));
        if (wp)
            invalidate();
        return 0;
    case TBM_SETTICFREQ:
        // A step of zero would keep the loop in tics() from ever ending.
        tic_freq_ = std::max(1, static_cast<int>(wp));
        invalidate();
        return 0;
    case TBM_SETTIC:
        if (static_cast<int>(lp) < min_ || static_cast<int>(lp) > max_)
            return FALSE;
        extra_tics_.push_back(static_cast<int>(lp));
        invalidate();
        return TRUE;
    case TBM_GETTIC: {
        // The index counts the end ticks too, so 0 gives the minimum.
        auto ts = tics();
        return static_cast<size_t>(wp) < ts.size() ? ts[wp] : -1;
    }
    case TBM_CLEARTICS:
        // The ticks at both ends are not stored here but added by tics(), so they remain.
        extra_tics_.clear();
        if (wp)
            invalidate();
        return 0;
    case TBM_GETNUMTICS:
        return (style() & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(tics().size());
    case TBM_SETPAGESIZE: {
        int old = page_;
        page_ = static_cast<int>(lp);
        return old;
    }
    case TBM_GETPAGESIZE:
        return page_;
    case TBM_SETLINESIZE: {
        int old = line_;
        line_ = static_cast<int>(lp);
        return old;
    }
    case TBM_GETLINESIZE:
        return line_;
    case TBM_GETTHUMBRECT:
        if (lp)
            *reinterpret_cast<RECT*>(lp) = thumb();
        return 0;
    case TBM_GETCHANNELRECT:
        if (lp)
            *reinterpret_cast<RECT*>(lp) = channel();
        return 0;
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

} // namespace

void register_trackbar_class() {
    register_control_class(TRACKBAR_CLASSW, control_proc<Trackbar>, 0);
}

} // namespace handheld::controls
