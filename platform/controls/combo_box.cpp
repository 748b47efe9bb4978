// "COMBOBOX": a field that shows the chosen item of a list that drops down below it (or, with
// CBS_SIMPLE, stays below it), optionally with an edit field for typing.
#include <algorithm>
#include <vector>

#include "platform/controls/combo_list.h"
#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/user/keys.h"

namespace handheld::controls {
namespace {

constexpr int kButtonWidth = 13;
constexpr int kEditId = 1001;
// The fewest rows a dropped list shows when it has that many items, however low the combo box
// was made.
constexpr int kFewestDroppedRows = 4;

// The list window holds the items and the selection; this class keeps no copy of either. CB_
// messages are passed on as their LB_ counterparts, and show_selection() then brings the field up
// to date where the selection may have changed. The list and the edit field report back through
// WM_COMMAND, where the list's reports lead to list_closed().
class ComboBox : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    DWORD kind() const {
        DWORD k = style() & 3;
        return k == 0 ? CBS_DROPDOWNLIST : k; // a combo box without a kind drops a list down
    }
    bool simple() const { return kind() == CBS_SIMPLE; }
    // Without WS_BORDER the field draws its own one-pixel frame inside the window, as the
    // handheld's combo boxes always show one.
    int own_frame() const { return (style() & WS_BORDER) ? 0 : 1; }
    int field_height() const { return line_height(font()) + 6; }
    LRESULT to_list(UINT msg, WPARAM wp, LPARAM lp) const {
        return SendMessageW(list_, msg, wp, lp);
    }
    int selection() const { return static_cast<int>(to_list(LB_GETCURSEL, 0, 0)); }
    std::wstring item_text(int i) const;

    void create(const CREATESTRUCTW& cs);
    void place_children();
    void show_selection();
    int dropped_rows(int field, int row) const;
    void drop(bool down);
    void list_closed(bool chosen);
    void paint();
    void key(WPARAM vk);

    HWND list_ = nullptr;
    HWND edit_ = nullptr;
    // The full height asked for at creation, field included. It has to be kept because
    // place_children() shrinks a dropping combo box to its field.
    int drop_height_ = 100;
    bool dropped_ = false;
    // The selection when the list dropped: put back on a cancel, and compared after a choice to
    // see whether anything changed.
    int before_drop_ = -1;
    // Set while place_children() resizes its own window, so that the WM_SIZE this causes does not
    // enter it again.
    bool sizing_ = false;
};

// An index the list refuses, such as -1 for no selection, gives an empty string. The buffer has
// one unit more than the length for the closing zero.
std::wstring ComboBox::item_text(int i) const {
    LRESULT n = to_list(LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n == LB_ERR)
        return L"";
    std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, 0);
    to_list(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
    return std::wstring(buffer.data());
}

void ComboBox::create(const CREATESTRUCTW& cs) {
    drop_height_ = cs.cy;
    HWND top = hwnd();
    // Climbs to the first window that is not a child, or to the last one that has no parent.
    while (GetWindowLongW(top, GWL_STYLE) & WS_CHILD) {
        HWND p = GetParent(top);
        if (!p)
            break;
        top = p;
    }
    DWORD list_style = WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                       ((style() & CBS_SORT) ? LBS_SORT : 0) |
                       ((style() & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0);
    // The dropped list is a child of the combo box's top-level window, so that it can reach
    // over the other controls without taking the activation away.
    HWND list_parent = simple() ? hwnd() : top;
    if (simple())
        list_style |= WS_VISIBLE;
    // The 10 by 10 size is only a start: place_children() sizes a simple list, and drop() sizes a
    // dropped one each time it opens.
    list_ = CreateWindowExW(0, kComboListClass, L"", list_style, 0, 0, 10, 10, list_parent, nullptr,
                            cs.hInstance, hwnd());
    if (kind() != CBS_DROPDOWNLIST) {
        // A combo box made disabled has its edit disabled with it, as enabling it later does.
        DWORD edit_style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | (style() & WS_DISABLED);
        edit_ = CreateWindowExW(0, WC_EDIT, L"", edit_style, 0, 0, 10, 10, hwnd(),
                                reinterpret_cast<HMENU>(static_cast<LONG_PTR>(kEditId)),
                                cs.hInstance, nullptr);
    }
    place_children();
}

void ComboBox::place_children() {
    RECT rc = client();
    int fh = std::min<int>(field_height(), rc.bottom);
    // A dropping combo box is forced to the height of its field, whatever height it is given. With
    // a line height of 14 and WS_BORDER that is 14 + 6 + 2 = 22.
    if (!simple() && !sizing_) {
        RECT wr{};
        GetWindowRect(hwnd(), &wr);
        int border = (style() & WS_BORDER) ? 2 : 0;
        if (wr.bottom - wr.top != field_height() + border) {
            sizing_ = true;
            SetWindowPos(hwnd(), nullptr, 0, 0, wr.right - wr.left, field_height() + border,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            sizing_ = false;
            rc = client();
            fh = rc.bottom;
        }
    }
    if (edit_) {
        int f = own_frame();
        // In a client area 100 wide with its own frame, the edit runs from 1 to 100 - 13 = 87, so
        // it is 86 wide and stops at the button. A simple combo box has no button, so there it is
        // 98 wide.
        int right = simple() ? rc.right - f : rc.right - kButtonWidth;
        MoveWindow(edit_, f, f, std::max(0, right - f), std::max(0, fh - 2 * f), TRUE);
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    }
    if (list_) {
        SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
        if (simple())
            MoveWindow(list_, 0, fh, rc.right, std::max<int>(0, rc.bottom - fh), TRUE);
    }
}

void ComboBox::show_selection() {
    int i = selection();
    std::wstring t = i >= 0 ? item_text(i) : L"";
    // The text goes straight to DefWindowProcW. Sent as WM_SETTEXT it would come back through
    // handle(), which without an edit field looks the item up and calls this method again, without
    // end.
    DefWindowProcW(hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
    if (edit_)
        SetWindowTextW(edit_, t.c_str());
    invalidate();
}

// The rows of the dropped list: those the height the combo box was made with leaves below the
// field, however few its items; never fewer than a few rows (or than its items, when there are
// fewer), however low it was made.
int ComboBox::dropped_rows(int field, int row) const {
    // The caller must pass a row of at least 1. Made 100 high with a field of 22 and rows of 16,
    // the list gets (100 - 22 - 2) / 16 = 4 rows, the 2 being its border. Made only 22 high with 2
    // items, room is 0 and the item count gives 2 rows.
    int items = static_cast<int>(to_list(LB_GETCOUNT, 0, 0));
    int room = (drop_height_ - field - 2) / row;
    return std::max({1, room, std::min(items, kFewestDroppedRows)});
}

void ComboBox::drop(bool down) {
    if (simple() || down == dropped_ || !list_)
        return;
    if (!down) {
        // Cleared before the list is told and hidden, so that a report it sends meanwhile finds
        // list_closed() with nothing left to do.
        dropped_ = false;
        SendMessageW(list_, kComboListDrop, FALSE, 0);
        ShowWindow(list_, SW_HIDE);
        invalidate();
        command(CBN_CLOSEUP);
        return;
    }
    // The parent may fill the list in answer to this, so the selection, count and row height are
    // read only afterwards. False means that the combo box did not survive the message.
    if (!command(CBN_DROPDOWN))
        return;
    before_drop_ = selection();
    HWND top = GetParent(list_);
    RECT area{};
    GetClientRect(top, &area);
    RECT wr{};
    GetWindowRect(hwnd(), &wr);
    POINT origin{wr.left, wr.top};
    // The list is placed in the client coordinates of its parent, the top-level window, so the
    // field's screen position is converted to them.
    ScreenToClient(top, &origin);
    int width = wr.right - wr.left, field = wr.bottom - wr.top;
    int row = std::max(1, static_cast<int>(to_list(LB_GETITEMHEIGHT, 0, 0)));
    int rows = dropped_rows(field, row);
    // Below the field, above it when there is no room below; cut to the whole rows the window
    // has room for (the list's bar then reaches the rest).
    int y = origin.y + field;
    // With 4 rows of 16 the list is 66 high. A 22-high field at 250 in an area ending at 300 would
    // need 272 + 66 = 338, so the list moves up to 250 - 66 = 184. A field at 60 in an area ending
    // at 140 has room on neither side: the list stays below at 82 and is cut to (140 - 82 - 2) /
    // 16 = 3 rows.
    if (y + rows * row + 2 > area.bottom && origin.y - (rows * row + 2) >= area.top)
        y = origin.y - (rows * row + 2);
    rows = std::clamp((static_cast<int>(area.bottom) - y - 2) / row, 1, rows);
    SetWindowPos(list_, HWND_TOP, origin.x, y, width, rows * row + 2,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Set before the list is told, because list_closed() ignores reports while this is false.
    dropped_ = true;
    SendMessageW(list_, kComboListDrop, TRUE, 0);
    invalidate();
}

// A choice sends CBN_SELENDOK, CBN_CLOSEUP and, if the item differs from the one before the drop,
// CBN_SELCHANGE. A cancel restores the old selection and sends CBN_SELENDCANCEL and CBN_CLOSEUP.
// The parent may destroy the combo box in any of these, hence the checks between them. A simple
// list never closes, so it only updates the field and sends CBN_SELCHANGE.
void ComboBox::list_closed(bool chosen) {
    if (!dropped_ && !simple())
        return;
    // Read before any message goes out, since the parent's handler could change the selection.
    int now = selection();
    if (simple()) {
        show_selection();
        command(CBN_SELCHANGE);
        return;
    }
    if (!chosen)
        to_list(LB_SETCURSEL, static_cast<WPARAM>(before_drop_), 0);
    if (!command(chosen ? CBN_SELENDOK : CBN_SELENDCANCEL))
        return;
    drop(false);
    if (!alive())
        return;
    if (chosen) {
        show_selection();
        if (now != before_drop_)
            command(CBN_SELCHANGE);
    }
}

void ComboBox::key(WPARAM vk) {
    // An open list handles the keys itself and reports back when one of them picks an item or
    // cancels.
    if (dropped_) {
        SendMessageW(list_, WM_KEYDOWN, vk, 0);
        return;
    }
    // A negative key state means that the key is held down, so Alt with an arrow opens the list
    // where the arrow alone steps through the items.
    if (vk == VK_F4 || ((vk == VK_DOWN || vk == VK_UP) && GetKeyState(VK_MENU) < 0)) {
        drop(true);
        return;
    }
    int count = static_cast<int>(to_list(LB_GETCOUNT, 0, 0));
    if (count == 0)
        return;
    int i = selection();
    switch (vk) {
    case VK_UP:
        // With nothing selected i is -1, and both arrows then land on item 0: up by max(0, -2),
        // down by min(count - 1, 0).
        i = std::max(0, i - 1);
        break;
    case VK_DOWN:
        i = std::min(count - 1, i + 1);
        break;
    case VK_HOME:
        i = 0;
        break;
    case VK_END:
        i = count - 1;
        break;
    default:
        return;
    }
    // At either end of the list the arrows change nothing, and the parent is not told.
    if (i == selection())
        return;
    to_list(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    show_selection();
    command(CBN_SELCHANGE);
}

void ComboBox::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    // Here the child windows draw the text, so only the background behind them is filled.
    if (simple() || edit_) {
        fill(hdc, rc, sys(enabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    } else {
        RECT field{rc.left, rc.top, rc.right - kButtonWidth, rc.bottom};
        // A disabled field is greyed as a disabled edit is, whatever colours the dialog gives.
        if (enabled())
            FillRect(hdc, &field, control_colors(WM_CTLCOLOREDIT, hdc));
        else
            fill(hdc, field, sys(COLOR_BTNFACE));
        // Read after control_colors(), because the parent may set the text colour on this device
        // context while answering.
        COLORREF ink = enabled() ? GetTextColor(hdc) : sys(COLOR_GRAYTEXT);
        bool highlight = focused() && !dropped_;
        RECT label{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
        if (highlight)
            fill(hdc, label, sys(COLOR_HIGHLIGHT));
        int i = selection();
        label.left += 2;
        draw_text(hdc, font(), i >= 0 ? item_text(i) : L"", label,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                  highlight ? sys(COLOR_HIGHLIGHTTEXT) : ink);
    }
    if (!simple()) {
        RECT button{rc.right - kButtonWidth, rc.top, rc.right, rc.bottom};
        fill(hdc, button, dropped_ ? sys(COLOR_WINDOWTEXT) : sys(COLOR_BTNFACE));
        line(hdc, button.left, button.top, button.left, button.bottom, sys(COLOR_WINDOWFRAME));
        draw_arrow(hdc, button, Arrow::down,
                   dropped_    ? sys(COLOR_WINDOW)
                   : enabled() ? sys(COLOR_BTNTEXT)
                               : sys(COLOR_GRAYTEXT));
    }
    if (own_frame()) {
        // Around the field and its button; a simple combo box frames its field only.
        RECT box = rc;
        if (simple())
            box.bottom = std::min<LONG>(rc.bottom, field_height());
        frame(hdc, box, sys(COLOR_WINDOWFRAME));
    }
}

LRESULT ComboBox::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        // Scroll bars asked for a combo box belong to its list (which shows one while its items
        // overflow), not to the field, whose width they would take.
        SetWindowLongW(hwnd(), GWL_STYLE, static_cast<LONG>(style() & ~(WS_VSCROLL | WS_HSCROLL)));
        if (lp)
            create(*reinterpret_cast<CREATESTRUCTW*>(lp));
        // Returning -1 from WM_CREATE makes the creation of the combo box fail, so none exists
        // without its list.
        return list_ ? 0 : -1;
    case WM_DESTROY:
        // A dropped list belongs to the top-level window and would outlive the combo box if it
        // were not destroyed here. A simple list is a child and goes with it. IsWindow covers a
        // list that went first, as can happen when the whole top-level window is closing.
        if (list_ && !simple() && IsWindow(list_))
            DestroyWindow(list_);
        list_ = nullptr;
        return 0;
    case WM_SIZE:
        if (!sizing_ && list_)
            place_children();
        return 0;
    case WM_SETFONT: {
        LRESULT r = ControlWindow::handle(msg, wp, lp);
        if (list_)
            place_children();
        return r;
    }
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Focus in the edit field counts as focus here. SetFocus runs other windows' handlers,
        // which may destroy this one, so alive() is asked before going on.
        if (!focused() && !(edit_ && GetFocus() == edit_)) {
            SetFocus(edit_ ? edit_ : hwnd());
            if (!alive())
                return 0;
        }
        if (!simple())
            drop(!dropped_);
        return 0;
    case WM_KEYDOWN:
        key(wp);
        return 0;
    case WM_SETFOCUS:
        if (edit_)
            SetFocus(edit_);
        invalidate();
        command(CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(wp);
        // Focus passing to its own edit or list has not left the combo box, so the parent hears
        // nothing and the list stays open.
        if (to && (to == edit_ || to == list_))
            return 0;
        if (dropped_)
            list_closed(false);
        if (!alive())
            return 0;
        invalidate();
        command(CBN_KILLFOCUS);
        return 0;
    }
    case WM_ENABLE:
        if (edit_)
            EnableWindow(edit_, wp != 0);
        invalidate();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lp);
        WORD code = HIWORD(wp);
        if (from && from == list_) {
            if (code == LBN_SELCHANGE)
                list_closed(true);
            else if (code == LBN_SELCANCEL)
                list_closed(false);
            else if (code == LBN_DBLCLK && simple())
                command(CBN_DBLCLK);
        } else if (from && from == edit_) {
            // The typed text is copied to the window's own text through DefWindowProcW; WM_SETTEXT
            // would write it back into the edit. The list's selection is left as it is.
            if (code == EN_CHANGE) {
                int n = GetWindowTextLengthW(edit_);
                std::vector<wchar_t> buffer(static_cast<size_t>(n) + 1, 0);
                GetWindowTextW(edit_, buffer.data(), n + 1);
                std::wstring t(buffer.data());
                DefWindowProcW(hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
                command(CBN_EDITCHANGE);
            } else if (code == EN_UPDATE) {
                command(CBN_EDITUPDATE);
            } else if (code == EN_KILLFOCUS) {
                // When the edit had the focus, the combo box itself gets no WM_KILLFOCUS, so
                // leaving is noticed here. An open list is cancelled first, and that may end the
                // window before CBN_KILLFOCUS.
                HWND now = GetFocus();
                if (now != hwnd() && now != list_) {
                    if (dropped_)
                        list_closed(false);
                    if (alive())
                        command(CBN_KILLFOCUS);
                }
            }
        }
        return 0;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (edit_)
            return SendMessageW(edit_, msg, wp, lp);
        return DefWindowProcW(hwnd(), msg, wp, lp);
    case WM_SETTEXT:
        if (edit_) {
            SendMessageW(edit_, msg, wp, lp);
            DefWindowProcW(hwnd(), msg, wp, lp);
            return TRUE;
        }
        {
            // Without an edit field only an item's text can be set. The search starts from the top
            // (-1), and with no exact match the selection stays and CB_ERR is returned.
            LRESULT i = to_list(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp);
            if (i == LB_ERR)
                return CB_ERR;
            to_list(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            show_selection();
            return TRUE;
        }
    case CB_ADDSTRING:
        return to_list(LB_ADDSTRING, wp, lp);
    case CB_INSERTSTRING:
        return to_list(LB_INSERTSTRING, wp, lp);
    case CB_DELETESTRING: {
        int before = selection();
        LRESULT r = to_list(LB_DELETESTRING, wp, lp);
        if (before != selection())
            show_selection();
        return r;
    }
    case CB_RESETCONTENT:
        to_list(LB_RESETCONTENT, 0, 0);
        show_selection();
        return CB_OKAY;
    case CB_GETCOUNT:
        return to_list(LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return to_list(LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        LRESULT r = to_list(LB_SETCURSEL, wp, 0);
        show_selection();
        return r;
    }
    case CB_GETLBTEXT:
        return to_list(LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN:
        return to_list(LB_GETTEXTLEN, wp, lp);
    case CB_GETITEMDATA:
        return to_list(LB_GETITEMDATA, wp, lp);
    case CB_SETITEMDATA:
        return to_list(LB_SETITEMDATA, wp, lp);
    case CB_FINDSTRING:
        return to_list(LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT:
        return to_list(LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
        LRESULT r = to_list(LB_SELECTSTRING, wp, lp);
        if (r != LB_ERR)
            show_selection();
        return r;
    }
    case CB_GETTOPINDEX:
        return to_list(LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return to_list(LB_SETTOPINDEX, wp, 0);
    case CB_GETITEMHEIGHT:
        // An index of -1 means the field rather than the list's rows. Its height follows the font,
        // so CB_SETITEMHEIGHT refuses to change it.
        return wp == static_cast<WPARAM>(-1) ? field_height() : to_list(LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
        return wp == static_cast<WPARAM>(-1) ? CB_ERR : to_list(LB_SETITEMHEIGHT, 0, lp);
    case CB_SHOWDROPDOWN:
        // Hiding the list by message counts as a cancel, so the selection from before the drop
        // comes back.
        if (wp)
            drop(true);
        else if (dropped_)
            list_closed(false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return dropped_ ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lp)
            return CB_ERR;
        RECT wr{};
        GetWindowRect(hwnd(), &wr);
        // drop_height_ counts from the top of the field, so the rectangle covers field and list
        // together.
        wr.bottom = wr.top + drop_height_;
        *reinterpret_cast<RECT*>(lp) = wr;
        return CB_OKAY;
    }
    case CB_LIMITTEXT:
        if (!edit_)
            return CB_ERR;
        SendMessageW(edit_, EM_LIMITTEXT, wp, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!edit_)
            return CB_ERR;
        return SendMessageW(edit_, EM_GETSEL, wp, lp);
    case CB_SETEDITSEL:
        if (!edit_)
            return CB_ERR;
        // Both ends come packed as 16-bit halves of lp. Going through SHORT keeps the sign, so
        // 0xFFFF reaches the edit as -1 and not as position 65535.
        SendMessageW(edit_, EM_SETSEL,
                     static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp)))));
        return TRUE;
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

} // namespace

void register_combo_box_class() {
    // With CS_DBLCLKS a quick second press arrives as WM_LBUTTONDBLCLK, which handle() treats like
    // a first one, so fast taps still toggle the list.
    register_control_class(WC_COMBOBOX, control_proc<ComboBox>, CS_DBLCLKS);
}

} // namespace handheld::controls
