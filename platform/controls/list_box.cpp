// "LISTBOX": a list of strings with one (or several) selected, and "ComboLBox", the same list
// dropped down by a combo box, which reports to the combo box.
#include "platform/controls/list_box.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/controls/combo_list.h"
#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/scrolled_items.h"
#include "platform/controls/text_compare.h"
#include "platform/user/keys.h"

namespace handheld::controls {
namespace {

// The selected flag counts only in lists that allow several selections; otherwise current_ alone
// tells what is selected.
struct Item {
    std::wstring text;
    ULONG_PTR data = 0;
    bool selected = false;
};

// The length test comes first, so a text shorter than the prefix fails without being compared.
bool starts_with(const std::wstring& text, const std::wstring& prefix) {
    return prefix.size() <= text.size() && compare_text(text.substr(0, prefix.size()), prefix) == 0;
}

// Serves as an ordinary list and as a combo box's dropped list. The window procedure feeds every
// message to handle, which changes items_ and current_ and then keeps rows_ in step through
// update_scroll. The two kinds differ in when the owner hears of a choice: an ordinary list
// reports each change through pick, while a dropped one moves its highlight silently through
// select and reports once, through close_combo_list.
class ListBox : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  protected:
    // A dropped list reports to its combo box, which need not be its parent window.
    HWND notify_window() const override { return combo_ ? combo_ : parent(); }

  private:
    bool multiple() const { return (style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    // A combo box is told of choices whatever the list's style; other owners must ask with
    // LBS_NOTIFY.
    bool notifying() const { return combo_ || (style() & LBS_NOTIFY); }
    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    // A height set by LB_SETITEMHEIGHT wins over the font; 0 means that none was set.
    int row_height() const { return item_height_ > 0 ? item_height_ : line_height(font()) + 1; }
    // Counts whole rows only, so a client height of 100 with rows of 18 gives 5. The minimum of 1
    // keeps paging moving in a very low window.
    int page() const { return std::max(1, static_cast<int>(client().bottom) / row_height()); }
    int top() const { return rows_.top(); }
    void update_scroll();
    void ensure_visible(int i);
    int item_at(POINT p) const;

    LRESULT insert(int at, const wchar_t* text, bool sorted);
    LRESULT remove(int i);
    void reset();
    LRESULT find(int after, const wchar_t* text, bool exact) const;
    bool select(int i);
    void pick(int i);
    void close_combo_list(bool chosen);

    void paint();
    void stylus_down(UINT msg, POINT p, WPARAM keys);
    void key(WPARAM vk);

    std::vector<Item> items_;
    int current_ = -1; // the selection of a single-selection list, the caret of a multiple one
    int item_height_ = 0;
    // Set while a press that began on the rows, not on the scroll bar, is still down.
    bool tracking_ = false;
    // Set while the combo box has the list open; it has the capture then and sees taps anywhere.
    bool dropped_ = false;
    HWND combo_ = nullptr; // set for a combo box's list
    ScrolledRows rows_;
};

// Has to be called after any change to the number of items, the row height or the window's size,
// as rows_ only knows what it was last told.
void ListBox::update_scroll() {
    rows_.set_rows(hwnd(), count(), page());
}

void ListBox::ensure_visible(int i) {
    if (!valid(i))
        return;
    // The row counts are refreshed first so that the new top row is worked out from current
    // numbers.
    update_scroll();
    if (rows_.show_row(i))
        invalidate();
}

int ListBox::item_at(POINT p) const {
    RECT rc = client();
    if (p.y < 0 || p.x < 0 || p.x >= rc.right || p.y >= rc.bottom)
        return -1;
    // With top row 3 and rows of 18, y = 40 gives 3 + 2 = 5. The space below the last item gives
    // -1.
    int i = top() + p.y / row_height();
    return valid(i) ? i : -1;
}

LRESULT ListBox::insert(int at, const wchar_t* text, bool sorted) {
    Item item{text ? text : L"", 0, false};
    // An index outside the list, such as -1, means the end.
    int index = at < 0 || at > count() ? count() : at;
    if (sorted) {
        // Finds the place after any equal strings, so equal ones keep the order they were added
        // in. This relies on the items being sorted already.
        auto it =
            std::upper_bound(items_.begin(), items_.end(), item, [](const Item& a, const Item& b) {
                return compare_text(a.text, b.text) < 0;
            });
        index = static_cast<int>(it - items_.begin());
    }
    items_.insert(items_.begin() + index, item);
    // Keeps current_ on the same item: with 2 current, an insert at 1 makes it 3. A value of -1 is
    // never at or above an index and stays.
    if (current_ >= index)
        ++current_;
    update_scroll();
    invalidate();
    return index;
}

LRESULT ListBox::remove(int i) {
    if (!valid(i))
        return LB_ERR;
    items_.erase(items_.begin() + i);
    // Removing the current item leaves nothing current, and the owner is not told. An item further
    // down moves up by one, and current_ follows it.
    if (current_ == i)
        current_ = -1;
    else if (current_ > i)
        --current_;
    update_scroll();
    invalidate();
    return count();
}

void ListBox::reset() {
    items_.clear();
    current_ = -1;
    rows_.set_top(0);
    update_scroll();
    invalidate();
}

LRESULT ListBox::find(int after, const wchar_t* text, bool exact) const {
    if (!text || items_.empty())
        return LB_ERR;
    std::wstring wanted(text);
    int n = count();
    // The search begins after the given item and wraps, trying that item last: with 5 items and
    // after = 3 the order is 4, 0, 1, 2, 3. An invalid index such as -1 starts at 0.
    int start = valid(after) ? after + 1 : 0;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        const std::wstring& t = items_[static_cast<size_t>(i)].text;
        if (exact ? compare_text(t, wanted) == 0 : starts_with(t, wanted))
            return i;
    }
    return LB_ERR;
}

// Moves the selection without telling the owner and returns whether it changed, so that callers
// can decide to notify. An invalid index clears it. In a list with several selections only the
// caret moves, and the answer is false.
bool ListBox::select(int i) {
    if (!valid(i))
        i = -1;
    if (multiple()) {
        current_ = i;
        return false;
    }
    if (i == current_)
        return false;
    current_ = i;
    ensure_visible(i);
    invalidate();
    return true;
}

// The user chose item i: the selection moves there and the owner hears of it.
void ListBox::pick(int i) {
    if (multiple()) {
        if (!valid(i))
            return;
        // Each pick toggles the item and leaves the others alone.
        items_[static_cast<size_t>(i)].selected = !items_[static_cast<size_t>(i)].selected;
        current_ = i;
        invalidate();
        if (notifying())
            command(LBN_SELCHANGE);
        return;
    }
    // Tapping the item that is already selected sends nothing.
    if (select(i) && notifying())
        command(LBN_SELCHANGE);
}

void ListBox::close_combo_list(bool chosen) {
    if (!dropped_)
        return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // its handler calls this method again, which must then return early or the combo box would
    // first hear of a cancel.
    dropped_ = false;
    tracking_ = false;
    if (GetCapture() == hwnd())
        ReleaseCapture();
    // Releasing the capture runs other code, so the window is checked before it is used again.
    if (alive())
        command(chosen ? LBN_SELCHANGE : LBN_SELCANCEL);
}

void ListBox::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    HBRUSH brush = control_colors(WM_CTLCOLORLISTBOX, hdc);
    // Read after control_colors, so that a text colour set on the DC there is used.
    COLORREF ink = enabled() ? GetTextColor(hdc) : sys(COLOR_GRAYTEXT);
    FillRect(hdc, &rc, brush);
    int h = row_height();
    // Goes on while a row starts above the bottom edge, so the last one may be cut off: at height
    // 100 with rows of 18, the sixth row starts at 90 and is still drawn.
    for (int i = top(); i < count() && (i - top()) * h < rc.bottom; ++i) {
        const Item& item = items_[static_cast<size_t>(i)];
        RECT row{0, (i - top()) * h, rc.right, (i - top() + 1) * h};
        bool selected = multiple() ? item.selected : i == current_;
        if (selected)
            fill(hdc, row, sys(COLOR_HIGHLIGHT));
        RECT label{row.left + 2, row.top, row.right - 1, row.bottom};
        draw_text(hdc, font(), item.text, label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS,
                  selected ? sys(COLOR_HIGHLIGHTTEXT) : ink);
        // With several selections the highlight does not show where the caret is, so the caret
        // gets a focus frame.
        if (i == current_ && focused() && multiple())
            DrawFocusRect(hdc, &row);
    }
    rows_.paint(hwnd());
}

void ListBox::stylus_down(UINT msg, POINT p, WPARAM keys) {
    (void)keys;
    if (dropped_) {
        // The scroll bar is asked first, as it lies over the same client area as the rows.
        if (rows_.stylus_down(hwnd(), p)) {
            invalidate();
            return;
        }
        RECT rc = client();
        if (p.x < 0 || p.y < 0 || p.x >= rc.right || p.y >= rc.bottom) {
            close_combo_list(false); // a tap beside the dropped list closes it
            return;
        }
        tracking_ = true;
        int i = item_at(p);
        // Only highlights; the combo box hears of the choice when the stylus is lifted.
        if (valid(i))
            select(i);
        return;
    }
    if (!focus_for_tap())
        return;
    if (rows_.stylus_down(hwnd(), p)) {
        SetCapture(hwnd());
        invalidate();
        return;
    }
    int i = item_at(p);
    tracking_ = true;
    SetCapture(hwnd());
    if (msg == WM_LBUTTONDBLCLK) {
        // The first tap has already picked the item. Picking again here would toggle it back in a
        // list with several selections.
        if (valid(i) && notifying())
            command(LBN_DBLCLK);
        return;
    }
    pick(i);
}

void ListBox::key(WPARAM vk) {
    if (items_.empty())
        return;
    // From no selection (-1), Up and Down both land on item 0, and Page Down with a page of 5
    // lands on item 5 if there is one.
    int i = current_;
    switch (vk) {
    case VK_UP:
        i = std::max(0, i - 1);
        break;
    case VK_DOWN:
        i = std::min(count() - 1, i + 1);
        break;
    case VK_PRIOR:
        i = std::max(0, i - page());
        break;
    case VK_NEXT:
        i = std::min(count() - 1, std::max(0, i) + page());
        break;
    case VK_HOME:
        i = 0;
        break;
    case VK_END:
        i = count() - 1;
        break;
    case VK_RETURN:
        // Enter with nothing selected closes the list as a cancel.
        if (dropped_)
            close_combo_list(valid(current_));
        return;
    case VK_ESCAPE:
        if (dropped_)
            close_combo_list(false);
        return;
    case VK_SPACE:
        if (multiple() && valid(current_))
            pick(current_);
        return;
    default:
        return;
    }
    // The arrow keys move only the caret here; Space then toggles the item under it.
    if (multiple()) {
        current_ = i;
        ensure_visible(i);
        invalidate();
        return;
    }
    // Moves the highlight silently; Enter confirms it and Escape cancels.
    if (dropped_) {
        select(i);
        return;
    }
    pick(i);
}

LRESULT ListBox::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        wchar_t cls[16] = {};
        GetClassNameW(hwnd(), cls, 16);
        // Both classes share this code, so the class name tells them apart. The combo box passes
        // its own window as the creation parameter.
        if (std::wstring(cls) == kComboListClass) {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
            combo_ = cs ? static_cast<HWND>(cs->lpCreateParams) : nullptr;
        }
        // WS_VSCROLL asks for a bar that comes while the items overflow; from here on the
        // style tells whether it is shown.
        if (!(style() & WS_VSCROLL))
            rows_.set_shown(ScrollBarShown::never);
        else if (style() & LBS_DISABLENOSCROLL)
            rows_.set_shown(ScrollBarShown::always);
        update_scroll();
        return 0;
    }
    case WM_SIZE:
        update_scroll();
        return 0;
    case WM_SETFONT: { // the rows' height follows the font
        LRESULT r = ControlWindow::handle(msg, wp, lp);
        update_scroll();
        return r;
    }
    case WM_PAINT:
        paint();
        return 0;
    case WM_NCPAINT:
        // The default handling draws the frame first, then the scroll bar is painted again.
        DefWindowProcW(hwnd(), msg, wp, lp);
        rows_.paint(hwnd());
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        stylus_down(msg, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, wp);
        return 0;
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // A drag that began on the scroll bar goes on scrolling even when the stylus strays over
        // the rows.
        if (rows_.scrolling()) {
            if (rows_.stylus_move(hwnd(), p))
                invalidate();
        } else if (tracking_ && !multiple()) {
            int i = item_at(p);
            if (valid(i)) {
                if (dropped_)
                    select(i);
                else
                    pick(i);
            }
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool was_scrolling = rows_.stylus_up();
        if (dropped_) {
            int i = item_at(p);
            // Only a press that began on the rows and ends on an item chooses. Lifting elsewhere
            // leaves the list open, so the tap that opened it does not close it again.
            if (tracking_ && !was_scrolling && valid(i)) {
                select(i);
                close_combo_list(true);
            }
            tracking_ = false;
            return 0;
        }
        tracking_ = false;
        if (GetCapture() == hwnd())
            ReleaseCapture();
        return 0;
    }
    case WM_CAPTURECHANGED:
        rows_.stylus_up();
        // lParam is the window that takes the capture. When it is another one, the dropped list
        // can no longer see outside taps and closes as cancelled.
        if (dropped_ && reinterpret_cast<HWND>(lp) != hwnd())
            close_combo_list(false);
        tracking_ = false;
        return 0;
    case WM_KEYDOWN:
        key(wp);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        invalidate();
        // A combo box gets no focus codes from its list.
        if (notifying() && !combo_)
            command(msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case kComboListDrop:
        // Set before the capture changes hands: on closing, the WM_CAPTURECHANGED that follows
        // must not find the list still dropped and report a cancel.
        dropped_ = wp != 0;
        if (dropped_) {
            ensure_visible(current_);
            // With the capture, taps outside the list arrive here too and can close it.
            SetCapture(hwnd());
        } else if (GetCapture() == hwnd()) {
            ReleaseCapture();
        }
        return 0;
    case LB_ADDSTRING:
        return insert(-1, reinterpret_cast<const wchar_t*>(lp), (style() & LBS_SORT) != 0);
    case LB_INSERTSTRING:
        // Puts the item exactly where asked, even in a list with LBS_SORT.
        return insert(static_cast<int>(wp), reinterpret_cast<const wchar_t*>(lp), false);
    case LB_DELETESTRING:
        return remove(static_cast<int>(wp));
    case LB_RESETCONTENT:
        reset();
        return 0;
    case LB_GETCOUNT:
        return count();
    case LB_GETTEXT: {
        int i = static_cast<int>(wp);
        if (!valid(i))
            return LB_ERR;
        const std::wstring& t = items_[static_cast<size_t>(i)].text;
        // The buffer's size is not passed, so the caller must provide the length from
        // LB_GETTEXTLEN plus one for the end mark. A null pointer just returns the length.
        if (lp) {
            auto* out = reinterpret_cast<wchar_t*>(lp);
            std::copy(t.begin(), t.end(), out);
            out[t.size()] = 0;
        }
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
        int i = static_cast<int>(wp);
        return valid(i) ? static_cast<LRESULT>(items_[static_cast<size_t>(i)].text.size()) : LB_ERR;
    }
    case LB_GETITEMDATA: {
        int i = static_cast<int>(wp);
        return valid(i) ? static_cast<LRESULT>(items_[static_cast<size_t>(i)].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int i = static_cast<int>(wp);
        if (!valid(i))
            return LB_ERR;
        items_[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lp);
        return LB_OKAY;
    }
    case LB_GETCURSEL:
        if (multiple())
            return valid(current_) ? current_ : LB_ERR;
        return valid(current_) ? current_ : LB_ERR;
    case LB_SETCURSEL: {
        int i = static_cast<int>(wp);
        if (multiple())
            return LB_ERR;
        // A selection made by the program sends no LBN_SELCHANGE. An index of -1 clears it and
        // returns LB_ERR.
        select(i);
        return valid(i) ? i : LB_ERR;
    }
    case LB_GETSEL: {
        int i = static_cast<int>(wp);
        if (!valid(i))
            return LB_ERR;
        return multiple() ? items_[static_cast<size_t>(i)].selected : i == current_;
    }
    case LB_SETSEL: {
        if (!multiple())
            return LB_ERR;
        // Here wParam is the new state and lParam the item, the other way round from most
        // messages; -1 means every item.
        int i = static_cast<int>(lp);
        if (i == -1) {
            for (auto& item : items_)
                item.selected = wp != 0;
        } else if (valid(i)) {
            items_[static_cast<size_t>(i)].selected = wp != 0;
        } else {
            return LB_ERR;
        }
        invalidate();
        return LB_OKAY;
    }
    case LB_GETSELCOUNT:
        if (!multiple())
            return LB_ERR;
        return std::count_if(items_.begin(), items_.end(),
                             [](const Item& i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!multiple())
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lp);
        int n = 0;
        // Writes the indexes in ascending order and stops after wParam of them, the number of ints
        // the buffer holds.
        for (int i = 0; i < count() && n < static_cast<int>(wp); ++i)
            if (items_[static_cast<size_t>(i)].selected) {
                if (out)
                    out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_FINDSTRING:
        return find(static_cast<int>(wp), reinterpret_cast<const wchar_t*>(lp), false);
    case LB_FINDSTRINGEXACT:
        return find(static_cast<int>(wp), reinterpret_cast<const wchar_t*>(lp), true);
    case LB_SELECTSTRING: {
        LRESULT i = find(static_cast<int>(wp), reinterpret_cast<const wchar_t*>(lp), false);
        if (i != LB_ERR && !multiple())
            select(static_cast<int>(i));
        return i;
    }
    case LB_GETTOPINDEX:
        return top();
    case LB_SETTOPINDEX:
        // Index 0 is accepted in an empty list as well.
        if (!valid(static_cast<int>(wp)) && wp != 0)
            return LB_ERR;
        if (rows_.set_top(static_cast<int>(wp)))
            invalidate();
        return LB_OKAY;
    case LB_GETITEMRECT: {
        int i = static_cast<int>(wp);
        // An empty list still answers for item 0, so the size of a row can be asked before there
        // are items.
        if (!valid(i) && !(i == 0 && items_.empty()))
            return LB_ERR;
        if (lp)
            *reinterpret_cast<RECT*>(lp) =
                RECT{0, (i - top()) * row_height(), client().right, (i - top() + 1) * row_height()};
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        return row_height();
    case LB_SETITEMHEIGHT:
        // Only heights from 1 to 255 are taken; 0 would mean the font's height to row_height,
        // which divides by its result elsewhere.
        if (LOWORD(static_cast<DWORD_PTR>(lp)) == 0 || LOWORD(static_cast<DWORD_PTR>(lp)) > 255)
            return LB_ERR;
        item_height_ = LOWORD(static_cast<DWORD_PTR>(lp));
        update_scroll();
        invalidate();
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = item_at(p);
        if (valid(i))
            return MAKELRESULT(static_cast<WORD>(i), 0);
        // The 1 in the high word says that the point is not on an item; the low word then holds
        // the last index, or 0 for an empty list.
        return MAKELRESULT(static_cast<WORD>(std::max(0, count() - 1)), 1);
    }
    case LB_SETCARETINDEX:
        if (!valid(static_cast<int>(wp)))
            return LB_ERR;
        current_ = static_cast<int>(wp);
        ensure_visible(current_);
        invalidate();
        return LB_OKAY;
    case LB_GETCARETINDEX:
        // Answers 0 when there is no caret, so this cannot tell that state from a caret on the
        // first item.
        return current_ < 0 ? 0 : current_;
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

} // namespace

void register_list_box_classes() {
    // Without CS_DBLCLKS Windows sends a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK, and
    // LBN_DBLCLK would never be reported.
    register_control_class(WC_LISTBOX, control_proc<ListBox>, CS_DBLCLKS);
    register_control_class(kComboListClass, control_proc<ListBox>, CS_DBLCLKS);
}

} // namespace handheld::controls
