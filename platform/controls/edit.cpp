// "EDIT": single-line and multi-line text fields with selection, scrolling, a caret and the
// clipboard.
#include "platform/controls/edit.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/controls/clipboard.h"
#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/edit_text.h"
#include "platform/controls/scroll_bar.h"
#include "platform/kernel/memory.h"
#include "platform/user/keys.h"

namespace handheld::controls {
namespace {

constexpr int kMargin = 2;

// Measures text in one font through a memory DC.
class Measure {
  public:
    explicit Measure(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        old_ = SelectObject(dc_, font);
    }
    ~Measure() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    int width(const wchar_t* text, size_t n) const {
        SIZE s{0, 0};
        if (n)
            GetTextExtentPoint32W(dc_, text, static_cast<int>(n), &s);
        return s.cx;
    }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// The model holds the text, the selection and the undo state; lines_ is a layout derived from it,
// which relayout has to rebuild after a change of text, font, size or style before x_of, pos_at or
// scroll_to_caret is used. Edits by the user run from handle to the model and then through
// changed, which refreshes the layout and notifies the parent. A notification may destroy the
// window, so a handler does nothing further once command or changed gives false.
class Edit : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    bool multiline() const { return (style() & ES_MULTILINE) != 0; }
    bool read_only() const { return (style() & ES_READONLY) != 0; }
    bool password() const { return !multiline() && (style() & ES_PASSWORD) != 0; }
    // Has as many units as the real text even when masked, so positions and line ranges taken from
    // one fit the other.
    std::wstring shown() const {
        return password() ? std::wstring(model_.text().size(), password_char_) : model_.text();
    }
    RECT text_area() const;
    int row_height() const { return line_height(font()); }
    int visible_rows() const;

    void relayout();
    void scroll_to_caret();
    int x_of(size_t pos) const;
    size_t pos_at(POINT client) const;

    void paint();
    void paint_line(HDC hdc, const std::wstring& shown, const EditLine& line, int y, COLORREF ink,
                    const RECT& area) const;

    // A change the user (or the program through a message) made: notifies and repaints.
    bool changed(bool was_changed, bool cut_short = false);
    void sync_window_text();
    void type(wchar_t c);
    void key_down(WPARAM vk);
    void move_vertically(int rows, bool extend);

    void copy() const;
    void cut();
    void paste();
    void clear();

    LRESULT get_line(WPARAM line, LPARAM buffer) const;

    EditText model_;
    // Starts with one empty line, so that row lookups find an entry before the first relayout.
    std::vector<EditLine> lines_{EditLine{0, 0}};
    VerticalScrollBar vscroll_;
    int x_offset_ = 0; // pixels scrolled left (single-line)
    int top_row_ = 0;  // first visible row (multi-line)
    bool modified_ = false;
    bool selecting_ = false;
    bool scrolling_ = false;
    wchar_t password_char_ = L'*';
};

RECT Edit::text_area() const {
    RECT rc = client();
    return RECT{rc.left + kMargin, rc.top + (multiline() ? 1 : 0), rc.right - kMargin, rc.bottom};
}

int Edit::visible_rows() const {
    RECT a = text_area();
    // A height of 60 pixels with 14-pixel rows gives 4; a field lower than one row still counts as
    // 1, so paging keeps a step.
    return std::max(1, static_cast<int>(a.bottom - a.top) / row_height());
}

void Edit::relayout() {
    Measure m(font());
    auto measure = [&m](const wchar_t* t, size_t n) { return m.width(t, n); };
    std::wstring s = shown();
    RECT a = text_area();
    // A multi-line field without ES_AUTOHSCROLL wraps at the width of the text area; a width of 0
    // asks layout_lines for no wrapping.
    bool wrap = multiline() && !(style() & ES_AUTOHSCROLL);
    lines_ = multiline() ? layout_lines(s, wrap ? static_cast<int>(a.right - a.left) : 0, measure)
                         : std::vector<EditLine>{EditLine{0, s.size()}};
    // The range goes in first because max_pos depends on it; the clamp then brings the top row
    // back when the text has become shorter.
    vscroll_.set_range(static_cast<int>(lines_.size()), visible_rows());
    top_row_ = std::clamp(top_row_, 0, vscroll_.max_pos());
    vscroll_.set_pos(top_row_);
}

int Edit::x_of(size_t pos) const {
    size_t row = line_of(lines_, pos);
    const EditLine& l = lines_[row];
    Measure m(font());
    std::wstring s = shown();
    return m.width(s.data() + l.start, std::min(pos, l.start + l.length) - l.start);
}

void Edit::scroll_to_caret() {
    RECT a = text_area();
    if (multiline()) {
        int row = static_cast<int>(line_of(lines_, model_.caret()));
        int rows = visible_rows();
        // Scrolls by the least that shows the caret: with 5 rows visible from row 3, a caret on
        // row 9 makes row 5 the first.
        if (row < top_row_)
            top_row_ = row;
        else if (row >= top_row_ + rows)
            top_row_ = row - rows + 1;
        vscroll_.set_pos(top_row_);
        top_row_ = vscroll_.pos();
        return;
    }
    int width = a.right - a.left;
    int x = x_of(model_.caret());
    // Scrolls a quarter of the width further than needed, so that typing does not scroll on each
    // character. Width 100, offset 0 and caret x 150 give 150 - 100 + 1 + 25 = 76, with the caret
    // drawn at 74.
    if (x - x_offset_ > width - 1)
        x_offset_ = x - width + 1 + width / 4;
    if (x < x_offset_)
        x_offset_ = std::max(0, x - width / 4);
    Measure m(font());
    std::wstring s = shown();
    int full = m.width(s.data(), s.size());
    // Takes back an offset that leaves free space behind the text: if the text also ends at 150,
    // the offset drops from 76 to 51 and the caret stands in the last column, 99.
    if (full - x_offset_ < width - 1)
        x_offset_ = std::max(0, full - width + 1);
}

size_t Edit::pos_at(POINT p) const {
    RECT a = text_area();
    size_t row = 0;
    if (multiline()) {
        int r = top_row_ + (p.y - static_cast<int>(a.top)) / row_height();
        // Division rounds towards zero, so a point 3 pixels above the area would count as the
        // first visible row; naming the row above it lets an upward drag scroll.
        if (p.y < a.top)
            r = top_row_ - 1;
        row = static_cast<size_t>(std::clamp(r, 0, static_cast<int>(lines_.size()) - 1));
    }
    const EditLine& l = lines_[row];
    int x = p.x - a.left + (multiline() ? 0 : x_offset_);
    Measure m(font());
    std::wstring s = shown();
    int previous = 0;
    for (size_t i = 1; i <= l.length; ++i) {
        int w = m.width(s.data() + l.start, i);
        // The nearer side of a character wins: with characters 8 pixels wide, x 3 gives position 0
        // and x 5 gives position 1. Beyond the last midpoint the end of the line is taken.
        if (x < (previous + w) / 2)
            return l.start + i - 1;
        previous = w;
    }
    return l.start + l.length;
}

// Goes straight to DefWindowProcW: a WM_SETTEXT sent to the window would come back into handle and
// reset the scroll position and the modified flag.
void Edit::sync_window_text() {
    DefWindowProcW(hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(model_.text().c_str()));
}

// False means that a notification destroyed the window and the caller must stop; true is also the
// answer when nothing changed. EN_MAXTEXT goes out even if no character fitted, EN_UPDATE before
// the repaint is requested and EN_CHANGE after it.
bool Edit::changed(bool was_changed, bool cut_short) {
    if (cut_short && !command(EN_MAXTEXT))
        return false;
    if (!was_changed)
        return true;
    modified_ = true;
    // The order counts: scroll_to_caret works on the lines relayout has just built, and the parent
    // hears EN_UPDATE once text, layout and scroll position agree.
    sync_window_text();
    relayout();
    scroll_to_caret();
    if (!command(EN_UPDATE))
        return false;
    invalidate();
    return command(EN_CHANGE);
}

void Edit::type(wchar_t c) {
    if (read_only())
        return;
    // Enter puts in a line break of two units, and just in a multi-line field. A line feed typed
    // by itself is dropped with the other control characters below.
    if (c == L'\r') {
        if (!multiline())
            return;
        bool cut = false;
        bool was = model_.replace_selection(L"\r\n", &cut);
        changed(was, cut);
        return;
    }
    if (c == L'\t' && !multiline())
        return;
    if (c < L' ' && c != L'\t')
        return;
    if ((style() & ES_NUMBER) && !std::iswdigit(static_cast<wint_t>(c))) {
        return;
    }
    if (style() & ES_UPPERCASE)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    if (style() & ES_LOWERCASE)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    bool cut = false;
    bool was = model_.replace_selection(std::wstring(1, c), &cut);
    changed(was, cut);
}

void Edit::move_vertically(int rows, bool extend) {
    size_t row = line_of(lines_, model_.caret());
    int target = std::clamp(static_cast<int>(row) + rows, 0, static_cast<int>(lines_.size()) - 1);
    // The column is taken from the caret anew on each call, so after passing a short line the
    // caret goes on from that line's end and not from the column where it began.
    int x = x_of(model_.caret());
    RECT a = text_area();
    POINT p{a.left + x, a.top + (target - top_row_) * row_height() + row_height() / 2};
    model_.move_caret(pos_at(p), extend);
}

void Edit::key_down(WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    size_t caret = model_.caret();
    // Cases that break have moved the caret and go on to the scroll and repaint at the end; those
    // that return had nothing to move or did their own update.
    switch (vk) {
    case VK_LEFT:
        // Without Shift a selection collapses to its left edge, with or without Ctrl. At position
        // 0 the caret stays where it is, because the unsigned position must not go below zero.
        if (!shift && model_.has_selection())
            model_.move_caret(model_.sel_start(), false);
        else
            model_.move_caret(ctrl ? model_.word_start(caret) : caret - (caret > 0 ? 1 : 0), shift);
        break;
    case VK_RIGHT:
        if (!shift && model_.has_selection())
            model_.move_caret(model_.sel_end(), false);
        else
            model_.move_caret(ctrl ? model_.word_end(caret) : caret + 1, shift);
        break;
    case VK_HOME:
        model_.move_caret(ctrl || !multiline() ? 0 : lines_[line_of(lines_, caret)].start, shift);
        break;
    case VK_END: {
        const EditLine& l = lines_[line_of(lines_, caret)];
        model_.move_caret(ctrl || !multiline() ? model_.text().size() : l.start + l.length, shift);
        break;
    }
    case VK_UP:
    case VK_DOWN:
        if (!multiline())
            return;
        move_vertically(vk == VK_UP ? -1 : 1, shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (!multiline())
            return;
        move_vertically(vk == VK_PRIOR ? -visible_rows() : visible_rows(), shift);
        break;
    case VK_DELETE:
        if (read_only())
            return;
        if (shift)
            cut();
        else
            changed(model_.delete_forward());
        return;
    case VK_INSERT:
        if (ctrl)
            copy();
        else if (shift)
            paste();
        return;
    case 'C':
        if (ctrl)
            copy();
        return;
    case 'X':
        if (ctrl)
            cut();
        return;
    case 'V':
        if (ctrl)
            paste();
        return;
    case 'Z':
        if (ctrl && !read_only())
            changed(model_.undo());
        return;
    case 'A':
        if (ctrl) {
            model_.set_selection(0, -1);
            invalidate();
        }
        return;
    default:
        return;
    }
    scroll_to_caret();
    invalidate();
}

void Edit::copy() const {
    if (password() || !model_.has_selection())
        return;
    clipboard::set_text(model_.selected());
}

void Edit::cut() {
    if (read_only() || password() || !model_.has_selection())
        return;
    copy();
    changed(model_.replace_selection(L""));
}

// Works in a password field too, unlike cut, because nothing goes to the clipboard.
void Edit::clear() {
    if (read_only() || !model_.has_selection())
        return;
    changed(model_.replace_selection(L""));
}

void Edit::paste() {
    if (read_only())
        return;
    std::wstring s = clipboard::text();
    if (s.empty())
        return;
    if (!multiline()) {
        // A single line takes what comes before the first line break.
        size_t end = s.find_first_of(L"\r\n");
        if (end != std::wstring::npos)
            s.resize(end);
    }
    bool cut = false;
    bool was = model_.replace_selection(s, &cut);
    changed(was, cut);
}

LRESULT Edit::get_line(WPARAM line, LPARAM buffer) const {
    auto* out = reinterpret_cast<wchar_t*>(buffer);
    if (!out)
        return 0;
    // The first unit of the buffer holds its size in units.
    size_t room = static_cast<WORD>(out[0]);
    size_t row = multiline() ? static_cast<size_t>(line) : 0;
    if (row >= lines_.size())
        return 0;
    const EditLine& l = lines_[row];
    // The size was read before this copy overwrites it. No terminating zero is written, so the
    // caller has to go by the returned count.
    size_t n = std::min(room, l.length);
    std::copy_n(model_.text().data() + l.start, n, out);
    return static_cast<LRESULT>(n);
}

void Edit::paint_line(HDC hdc, const std::wstring& s, const EditLine& line, int y, COLORREF ink,
                      const RECT& area) const {
    Measure m(font());
    int x0 = area.left - (multiline() ? 0 : x_offset_);
    int h = row_height();
    // Cuts the selection down to this line: a line of 5 units from 10 and a selection from 12 to
    // 30 give lo 12 and hi 15. On a line outside the selection both ends meet and the middle
    // segment is empty.
    size_t lo = std::clamp(model_.sel_start(), line.start, line.start + line.length);
    size_t hi = std::clamp(model_.sel_end(), line.start, line.start + line.length);
    // A hidden selection collapses to the start of the line, so the last segment draws the whole
    // line in the normal ink.
    bool show_selection = focused() || (style() & ES_NOHIDESEL);
    if (!show_selection)
        lo = hi = line.start;
    auto segment = [&](size_t from, size_t to, COLORREF color, bool highlight) {
        if (from >= to)
            return;
        int xa = x0 + m.width(s.data() + line.start, from - line.start);
        int xb = x0 + m.width(s.data() + line.start, to - line.start);
        RECT r{xa, y, xb, y + h};
        if (highlight)
            fill(hdc, r, sys(COLOR_HIGHLIGHT));
        draw_text(hdc, font(), s.substr(from, to - from), r,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, color);
    };
    segment(line.start, lo, ink, false);
    segment(lo, hi, sys(COLOR_HIGHLIGHTTEXT), true);
    segment(hi, line.start + line.length, ink, false);
}

void Edit::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    if (enabled()) {
        HBRUSH brush = control_colors(read_only() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, hdc);
        FillRect(hdc, &rc, brush);
    } else {
        // A disabled field is greyed whatever colours its dialog gives its labels.
        fill(hdc, rc, sys(COLOR_BTNFACE));
    }
    // Read after control_colors, which lets the parent set the text colour in this DC.
    COLORREF ink = enabled() ? GetTextColor(hdc) : sys(COLOR_GRAYTEXT);
    RECT area = text_area();
    int h = row_height();
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    std::wstring s = shown();
    int first_y = multiline() ? area.top : (area.top + area.bottom - h) / 2;
    // One row more than fits, so that a row cut off at the bottom is drawn as well; the clip keeps
    // it inside the text area.
    int rows = multiline() ? visible_rows() + 1 : 1;
    for (int i = 0; i < rows; ++i) {
        size_t row = static_cast<size_t>(top_row_ + i);
        if (row >= lines_.size())
            break;
        paint_line(hdc, s, lines_[row], first_y + i * h, ink, area);
    }
    // The caret is a line painted together with the text, so whatever moves it has to invalidate
    // the window.
    if (focused()) {
        size_t row = line_of(lines_, model_.caret());
        int y = first_y + (static_cast<int>(row) - top_row_) * h;
        int x = area.left + x_of(model_.caret()) - (multiline() ? 0 : x_offset_);
        line(hdc, x, y, x, y + h, sys(COLOR_WINDOWTEXT));
    }
    vscroll_.paint(hwnd());
}

LRESULT Edit::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        if (cs && cs->lpszName)
            model_.set_text(cs->lpszName);
        relayout();
        return 0;
    }
    case WM_SIZE:
    case WM_SETFONT: {
        // The base goes first: it stores the new font, which relayout then measures with.
        LRESULT r = ControlWindow::handle(msg, wp, lp);
        relayout();
        scroll_to_caret();
        return r;
    }
    case WM_PAINT:
        paint();
        return 0;
    case WM_NCPAINT:
        DefWindowProcW(hwnd(), msg, wp, lp);
        vscroll_.paint(hwnd());
        return 0;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<wchar_t*>(lp);
        if (!out || wp == 0)
            return 0;
        // wp counts the terminating zero: with wp 4, a text of 5 units yields 3 units and a zero,
        // and 3 is returned.
        size_t n = std::min<size_t>(model_.text().size(), wp - 1);
        std::copy_n(model_.text().data(), n, out);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(model_.text().size());
    case WM_SETTEXT:
        // Text set by the program does not pass through changed: the modified flag is cleared
        // instead of set and the view goes back to the start, yet EN_UPDATE and EN_CHANGE are
        // still sent.
        model_.set_text(lp ? reinterpret_cast<const wchar_t*>(lp) : L"");
        x_offset_ = 0;
        top_row_ = 0;
        modified_ = false;
        sync_window_text();
        relayout();
        if (command(EN_UPDATE)) {
            invalidate();
            command(EN_CHANGE);
        }
        return TRUE;
    case WM_CHAR:
        if (GetKeyState(VK_CONTROL) < 0)
            return 0; // the key itself did its work (copy, cut, paste, undo)
        if (wp == 8) {
            if (!read_only())
                changed(model_.delete_back());
            return 0;
        }
        type(static_cast<wchar_t>(wp));
        return 0;
    case WM_KEYDOWN:
        key_down(wp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // Focus comes before the caret is placed: gaining it selects the whole text of a
        // single-line field, and the tap then has to replace that selection. The window may also
        // be gone after the focus notifications.
        if (!focus_for_tap())
            return 0;
        if (vscroll_.stylus_down(hwnd(), p)) {
            scrolling_ = true;
            top_row_ = vscroll_.pos();
            SetCapture(hwnd());
            invalidate();
            return 0;
        }
        size_t pos = pos_at(p);
        if (msg == WM_LBUTTONDBLCLK) {
            // The search for the start of the word begins one position after the tap, except at
            // the end of the text: with 5 units, a tap at 2 passes 3 and a tap at 5 passes 5. A
            // double tap does not start a drag, so neither selecting_ nor the capture is set.
            model_.set_selection(static_cast<long>(model_.word_start(
                                     pos + 1 > model_.text().size() ? pos : pos + 1)),
                                 static_cast<long>(model_.word_end(pos)));
        } else {
            model_.move_caret(pos, (wp & MK_SHIFT) != 0);
            selecting_ = true;
            SetCapture(hwnd());
        }
        scroll_to_caret();
        invalidate();
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        if (scrolling_) {
            vscroll_.stylus_move(hwnd(), p);
            top_row_ = vscroll_.pos();
            invalidate();
        } else if (selecting_) {
            // In a multi-line field a stylus above or below the text area picks a row out of view,
            // and scroll_to_caret then brings it in, so the text scrolls with the move messages.
            model_.move_caret(pos_at(p), true);
            scroll_to_caret();
            invalidate();
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (selecting_ || scrolling_) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this handler.
            selecting_ = scrolling_ = false;
            vscroll_.stylus_up();
            if (GetCapture() == hwnd())
                ReleaseCapture();
        }
        return 0;
    // The capture can also be lost in the middle of a drag; the button message may then go to
    // another window, so the drag ends here.
    case WM_CAPTURECHANGED:
        selecting_ = scrolling_ = false;
        vscroll_.stylus_up();
        return 0;
    case WM_SETFOCUS:
        if (!multiline())
            model_.set_selection(0, -1);
        invalidate();
        command(EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        invalidate();
        command(EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               (multiline() ? DLGC_WANTALLKEYS : 0);
    case WM_COPY:
        copy();
        return 0;
    case WM_CUT:
        cut();
        return 0;
    case WM_PASTE:
        paste();
        return 0;
    case WM_CLEAR:
        clear();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (read_only())
            return FALSE;
        return changed(model_.undo()) ? TRUE : FALSE;
    case EM_CANUNDO:
        return model_.can_undo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        model_.forget_undo();
        return 0;
    case EM_GETSEL: {
        auto lo = static_cast<DWORD>(model_.sel_start()), hi = static_cast<DWORD>(model_.sel_end());
        if (wp)
            *reinterpret_cast<DWORD*>(wp) = lo;
        if (lp)
            *reinterpret_cast<DWORD*>(lp) = hi;
        // The packed answer has 16 bits for each end, so larger positions stop at 65535; the
        // pointers receive the unclamped values.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(lo, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(hi, 0xFFFF))));
    }
    case EM_SETSEL:
        // The casts through int keep the sign, so a -1 passed in the unsigned wp stays -1.
        model_.set_selection(static_cast<long>(static_cast<int>(wp)),
                             static_cast<long>(static_cast<int>(lp)));
        scroll_to_caret();
        invalidate();
        return 0;
    case EM_REPLACESEL: {
        bool cut = false;
        // Unlike typing and pasting, this also works in a read-only field, since the request comes
        // as a message from the program.
        bool was = model_.replace_selection(lp ? reinterpret_cast<const wchar_t*>(lp) : L"", &cut);
        if (!wp)
            model_.forget_undo();
        changed(was, cut);
        return 0;
    }
    case EM_LIMITTEXT:
        model_.set_limit(wp == 0 ? EditText::kNoLimit : static_cast<size_t>(wp));
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(model_.limit());
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(lines_.size());
    case EM_LINEINDEX: {
        int row = static_cast<int>(wp);
        if (row < 0)
            row = static_cast<int>(line_of(lines_, model_.caret()));
        if (row >= static_cast<int>(lines_.size()))
            return -1;
        return static_cast<LRESULT>(lines_[static_cast<size_t>(row)].start);
    }
    case EM_LINELENGTH: {
        // wp is a character position, not a line number; a negative one means the line with the
        // caret.
        int pos = static_cast<int>(wp);
        size_t row = line_of(lines_, pos < 0 ? model_.caret() : static_cast<size_t>(pos));
        return static_cast<LRESULT>(lines_[row].length);
    }
    case EM_LINEFROMCHAR: {
        int pos = static_cast<int>(wp);
        return static_cast<LRESULT>(
            line_of(lines_, pos < 0 ? model_.caret() : static_cast<size_t>(pos)));
    }
    case EM_GETLINE:
        return get_line(wp, lp);
    case EM_GETFIRSTVISIBLELINE:
        return multiline() ? top_row_ : 0;
    case EM_LINESCROLL:
        if (multiline()) {
            // The position is read back from the bar, so top_row_ holds what the bar accepted.
            // Just the vertical amount in lp is used.
            vscroll_.set_pos(top_row_ + static_cast<int>(lp));
            top_row_ = vscroll_.pos();
            invalidate();
        }
        return TRUE;
    case EM_SCROLL: {
        if (!multiline())
            return FALSE;
        int before = top_row_;
        int step = wp == SB_LINEUP     ? -1
                   : wp == SB_LINEDOWN ? 1
                   : wp == SB_PAGEUP   ? -visible_rows()
                   : wp == SB_PAGEDOWN ? visible_rows()
                                       : 0;
        vscroll_.set_pos(top_row_ + step);
        top_row_ = vscroll_.pos();
        invalidate();
        // Reports the rows really moved, which near either end can be fewer than the step.
        return MAKELRESULT(static_cast<WORD>(top_row_ - before), TRUE);
    }
    case EM_SCROLLCARET:
        scroll_to_caret();
        invalidate();
        return TRUE;
    case EM_GETMODIFY:
        return modified_ ? TRUE : FALSE;
    case EM_SETMODIFY:
        modified_ = wp != 0;
        return 0;
    case EM_SETREADONLY: {
        DWORD s = style();
        // The style bit is the one place where this state is kept; read_only reads it anew on each
        // call.
        SetWindowLongW(hwnd(), GWL_STYLE,
                       static_cast<LONG>(wp ? (s | ES_READONLY) : (s & ~ES_READONLY)));
        invalidate();
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        password_char_ = wp ? static_cast<wchar_t>(wp) : L'*';
        relayout();
        invalidate();
        return 0;
    case EM_GETPASSWORDCHAR:
        return password() ? password_char_ : 0;
    case EM_GETRECT:
        if (lp)
            *reinterpret_cast<RECT*>(lp) = text_area();
        return 0;
    case EM_POSFROMCHAR: {
        // Positions past the end count as the end. The result is in client coordinates and lies
        // outside the view when the character is scrolled out.
        size_t pos = std::min<size_t>(static_cast<size_t>(wp), model_.text().size());
        RECT a = text_area();
        int row = static_cast<int>(line_of(lines_, pos)) - top_row_;
        int x = a.left + x_of(pos) - (multiline() ? 0 : x_offset_);
        int y = multiline() ? a.top + row * row_height() : (a.top + a.bottom - row_height()) / 2;
        return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    case EM_CHARFROMPOS: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        size_t pos = pos_at(p);
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line_of(lines_, pos)));
    }
    case WM_STYLECHANGED:
        // ES_MULTILINE, ES_AUTOHSCROLL and ES_PASSWORD all feed into the layout, so a style change
        // has to rebuild it.
        relayout();
        invalidate();
        return 0;
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

} // namespace

void register_edit_class() {
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and a double tap could not
    // select a word.
    register_control_class(WC_EDIT, control_proc<Edit>, CS_DBLCLKS);
}

} // namespace handheld::controls
