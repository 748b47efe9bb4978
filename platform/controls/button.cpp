// "BUTTON": push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
#include "platform/controls/button.h"

#include <algorithm>
#include <vector>

#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/user/keys.h"
#include "platform/user/resources/icons.h"

namespace handheld::controls {
namespace {

// Draws a button and turns pen and keyboard input into BN_CLICKED for its parent. handle() keeps
// the press in pushed_ and tracking_, and a completed press goes through click(), which updates
// check_ for the auto kinds before the parent hears of it. State changes invalidate the window,
// and paint() later picks a drawing routine by the kind in the style bits. Focus changes, drawing
// and notifications can run the parent's code, which may destroy the window, so alive() is tested
// before going on after such calls.
class Button : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    DWORD type() const { return style() & BS_TYPEMASK; }
    bool is_push() const { return type() == BS_PUSHBUTTON || type() == BS_DEFPUSHBUTTON; }
    bool is_check() const {
        DWORD t = type();
        return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
    }
    bool is_radio() const { return type() == BS_RADIOBUTTON || type() == BS_AUTORADIOBUTTON; }
    bool takes_input() const { return type() != BS_GROUPBOX; }

    void paint();
    void paint_push(HDC hdc, const RECT& rc);
    void paint_check_or_radio(HDC hdc, const RECT& rc);
    void paint_group(HDC hdc, const RECT& rc);
    void paint_owner_drawn(HDC hdc, const RECT& rc, UINT action);
    void draw_image(HDC hdc, const RECT& rc) const;
    void set_pushed(bool pushed);
    void redraw_now();
    bool click();
    void check_in_group();
    LRESULT set_image(WPARAM kind, LPARAM image);

    // A BST_ check value, 0 to 2 in the click cycle; the pushed and focus bits are added only in
    // the answer to BM_GETSTATE.
    UINT check_ = BST_UNCHECKED;
    bool pushed_ = false;
    // True from pen down to pen up or loss of capture. It stays true while the pen is dragged off
    // the button, when pushed_ goes false.
    bool tracking_ = false;
    // The reason for the next paint, handed to the parent of an owner-drawn button as itemAction.
    // Set it before the repaint it describes; paint() puts it back to ODA_DRAWENTIRE.
    UINT last_action_ = ODA_DRAWENTIRE;
    WPARAM image_kind_ = IMAGE_BITMAP;
    // The caller's handle, of the kind in image_kind_. The button draws it but does not delete it.
    HANDLE image_ = nullptr;
};

LRESULT Button::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        // A group box only frames the controls in it: they show, and take taps, through it.
        if (type() == BS_GROUPBOX)
            SetWindowLongW(hwnd(), GWL_EXSTYLE,
                           GetWindowLongW(hwnd(), GWL_EXSTYLE) |
                               static_cast<LONG>(WS_EX_TRANSPARENT));
        return ControlWindow::handle(msg, wp, lp);
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!takes_input())
            return pass_to_parent(msg, wp, lp);
        if (GetFocus() != hwnd())
            SetFocus(hwnd());
        // SetFocus runs focus handlers before it returns, and one of them may have destroyed this
        // window; capture must not be taken for it then.
        if (!alive())
            return 0;
        SetCapture(hwnd());
        tracking_ = true;
        set_pushed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (tracking_) {
            // With the capture held, the pen can be left of or above the window, so the
            // coordinates are read as signed. The right and bottom edges are outside: in a client
            // area 60 wide, x = 59 is pushed and x = 60 is not.
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            RECT rc = client();
            set_pushed(p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!tracking_)
            return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with tracking_
        // still set, that would be handled as a cancelled press.
        tracking_ = false;
        bool was_pushed = pushed_;
        if (GetCapture() == hwnd())
            ReleaseCapture();
        if (!alive())
            return 0;
        // The button is drawn up before the click is reported. A pen lifted outside finds
        // was_pushed false and clicks nothing.
        set_pushed(false);
        if (was_pushed && alive())
            click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the press ends without a click.
        if (tracking_ && reinterpret_cast<HWND>(lp) != hwnd()) {
            tracking_ = false;
            set_pushed(false);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lp is set when the key was already down, so auto-repeat does not start a
        // second press. The click comes on release, in WM_KEYUP.
        if (wp == VK_SPACE && takes_input() && !(lp & (1 << 30)))
            set_pushed(true);
        return 0;
    case WM_KEYUP:
        if (wp == VK_SPACE && pushed_) {
            set_pushed(false);
            if (alive())
                click();
        }
        return 0;
    case WM_SETFOCUS:
        last_action_ = ODA_FOCUS;
        invalidate();
        if (style() & BS_NOTIFY)
            command(BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        last_action_ = ODA_FOCUS;
        // Drops a press begun with the space bar, so its later WM_KEYUP does not click. A pen
        // press is left alone because the capture decides its end. The field is set directly to
        // keep the action as ODA_FOCUS.
        if (pushed_ && !tracking_)
            pushed_ = false;
        invalidate();
        if (style() & BS_NOTIFY)
            command(BN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        if (type() == BS_GROUPBOX)
            return DLGC_STATIC;
        if (is_radio())
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type() == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type() == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return DLGC_BUTTON;
    case BM_GETCHECK:
        return check_;
    case BM_SETCHECK:
        if (is_check() || is_radio()) {
            UINT value = static_cast<UINT>(wp) & 3;
            // Only the three-state kinds can show the indeterminate value; for the others 2
            // becomes 1.
            if (value == BST_INDETERMINATE && type() != BS_3STATE && type() != BS_AUTO3STATE)
                value = BST_CHECKED;
            if (value != check_) {
                check_ = value;
                invalidate();
            }
        }
        return 0;
    case BM_GETSTATE:
        return check_ | (pushed_ ? BST_PUSHED : 0) | (focused() ? BST_FOCUS : 0);
    case BM_SETSTATE:
        set_pushed(wp != 0);
        return 0;
    case BM_SETSTYLE:
        // Replaces the low 16 bits, which hold the button's own styles, and keeps the window
        // styles above: 0x50010000 with wp = 1 becomes 0x50010001, a default push button.
        SetWindowLongW(hwnd(), GWL_STYLE,
                       static_cast<LONG>((style() & ~0xFFFFu) | (static_cast<DWORD>(wp) & 0xFFFF)));
        if (lp)
            invalidate();
        return 0;
    case BM_CLICK:
        // As a tap: down and up at the button's corner.
        SendMessageW(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if (alive())
            SendMessageW(hwnd(), WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_GETIMAGE:
        return wp == image_kind_ ? reinterpret_cast<LRESULT>(image_) : 0;
    case BM_SETIMAGE:
        return set_image(wp, lp);
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

LRESULT Button::set_image(WPARAM kind, LPARAM image) {
    if (kind != IMAGE_BITMAP && kind != IMAGE_ICON)
        return 0;
    // The previous handle is returned only if it was of the same kind, as in BM_GETIMAGE, so a
    // caller never gets an icon where it expects a bitmap.
    HANDLE old = kind == image_kind_ ? image_ : nullptr;
    image_kind_ = kind;
    image_ = reinterpret_cast<HANDLE>(image);
    invalidate();
    return reinterpret_cast<LRESULT>(old);
}

void Button::redraw_now() {
    invalidate();
    // UpdateWindow sends WM_PAINT before it returns, so the fields that paint() reads must be set
    // by now.
    UpdateWindow(hwnd());
}

void Button::set_pushed(bool pushed) {
    // WM_MOUSEMOVE calls this for every move; only crossing the button's edge gets past here and
    // repaints.
    if (pushed == pushed_)
        return;
    pushed_ = pushed;
    last_action_ = ODA_SELECT;
    // Owner-drawn buttons get their draw-item at once, before anything that follows.
    redraw_now();
}

// Auto kinds change check_ first, so a parent that asks BM_GETCHECK while handling BN_CLICKED sees
// the new state. The non-auto kinds are left for the parent to set with BM_SETCHECK.
bool Button::click() {
    switch (type()) {
    case BS_AUTOCHECKBOX:
        check_ = check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        invalidate();
        break;
    case BS_AUTO3STATE:
        // Unchecked, checked, indeterminate, then back: 0, 1, 2, 0.
        check_ = (check_ + 1) % 3;
        invalidate();
        break;
    case BS_AUTORADIOBUTTON:
        check_in_group();
        break;
    default:
        break;
    }
    return command(BN_CLICKED);
}

// The auto radio buttons of a group are the siblings between two WS_GROUP marks, in the order
// they were created (window handles grow with every window made).
void Button::check_in_group() {
    std::vector<HWND> siblings;
    for (HWND h = GetWindow(parent(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        siblings.push_back(h);
    std::sort(siblings.begin(), siblings.end());
    auto self = std::find(siblings.begin(), siblings.end(), hwnd());
    if (self == siblings.end())
        return;
    auto first = self;
    // Stops on the button that carries WS_GROUP, which belongs to the group, while the loop below
    // stops before the next one. With handles 10 (WS_GROUP), 11, 12 and 13 (WS_GROUP), a click on
    // 12 gives 10 to 12, so 10 and 11 are cleared.
    while (first != siblings.begin() && !(GetWindowLongW(*first, GWL_STYLE) & WS_GROUP))
        --first;
    auto last = self + 1;
    while (last != siblings.end() && !(GetWindowLongW(*last, GWL_STYLE) & WS_GROUP))
        ++last;
    wchar_t cls[16];
    for (auto it = first; it != last; ++it) {
        if (*it == hwnd())
            continue;
        GetClassNameW(*it, cls, 16);
        DWORD s = static_cast<DWORD>(GetWindowLongW(*it, GWL_STYLE));
        // Other controls in the group are passed over without ending it.
        if (std::wstring(cls) == L"BUTTON" && (s & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageW(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    check_ = BST_CHECKED;
    invalidate();
}

void Button::paint() {
    PaintScope ps(hwnd());
    RECT rc = client();
    switch (type()) {
    case BS_OWNERDRAW:
        paint_owner_drawn(ps.dc(), rc, last_action_);
        break;
    case BS_GROUPBOX:
        paint_group(ps.dc(), rc);
        break;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_USERBUTTON:
        paint_push(ps.dc(), rc);
        break;
    default:
        if (style() & BS_PUSHLIKE)
            paint_push(ps.dc(), rc);
        else
            paint_check_or_radio(ps.dc(), rc);
        break;
    }
    // A later paint with no action of its own, such as after being uncovered, then asks for the
    // whole button.
    last_action_ = ODA_DRAWENTIRE;
}

void Button::draw_image(HDC hdc, const RECT& rc) const {
    if (image_kind_ == IMAGE_ICON) {
        SIZE s = resources::icon_size(static_cast<HICON>(image_));
        // Centred in rc: a 32 wide icon in a width of 100 starts at x = 34. Zero width and height
        // without DI_DEFAULTSIZE draw the icon at its own size.
        DrawIconEx(hdc, (rc.left + rc.right - s.cx) / 2, (rc.top + rc.bottom - s.cy) / 2,
                   static_cast<HICON>(image_), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP bm{};
    if (!GetObjectW(image_, sizeof bm, &bm))
        return;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, image_);
    BitBlt(hdc, (rc.left + rc.right - bm.bmWidth) / 2, (rc.top + rc.bottom - bm.bmHeight) / 2,
           bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before it can be selected into another one.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void Button::paint_push(HDC hdc, const RECT& rc) {
    // A push-like check box or radio button stays down while checked, but not when indeterminate.
    bool down = pushed_ || ((style() & BS_PUSHLIKE) && check_ == BST_CHECKED);
    control_colors(WM_CTLCOLORBTN, hdc);
    draw_button_face(hdc, rc, down, type() == BS_DEFPUSHBUTTON || (focused() && is_push()));
    // An image needs both the handle and a style bit, and then replaces the text. Which bit is set
    // does not matter; draw_image goes by image_kind_.
    if (image_ && (style() & (BS_BITMAP | BS_ICON))) {
        draw_image(hdc, rc);
        if (!enabled())
            grey_out(hdc, RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1});
        return;
    }
    COLORREF color = !enabled() ? sys(COLOR_GRAYTEXT)
                     : down     ? sys(COLOR_WINDOW)
                                : sys(COLOR_BTNTEXT);
    UINT format =
        DT_CENTER | DT_VCENTER | ((style() & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    RECT inner{rc.left + 2, rc.top + 1, rc.right - 2, rc.bottom - 1};
    draw_text(hdc, font(), text(), inner, format, color);
}

void Button::paint_check_or_radio(HDC hdc, const RECT& rc) {
    HBRUSH brush = control_colors(WM_CTLCOLORSTATIC, hdc);
    // Read after control_colors, since the parent may set the text colour on hdc while answering
    // the colour message.
    COLORREF ink = GetTextColor(hdc);
    FillRect(hdc, &rc, brush);
    bool left_text = (style() & BS_LEFTTEXT) != 0;
    int box = is_radio() ? 12 : 13;
    int y = (rc.top + rc.bottom - box) / 2;
    int x = left_text ? rc.right - box : rc.left;
    // The indeterminate state is drawn with the mark too. While pressed, the box is drawn as if
    // disabled.
    bool shown_checked = check_ != BST_UNCHECKED;
    if (is_radio())
        draw_radio_box(hdc, x, y, shown_checked, enabled() && !pushed_);
    else
        draw_check_box(hdc, x, y, shown_checked, enabled() && !pushed_);
    // Leaves 4 pixels between box and text. For a check box 100 wide the label runs from 17 to
    // 100, or from 0 to 83 with the box on the right.
    RECT label = left_text ? RECT{rc.left, rc.top, rc.right - box - 4, rc.bottom}
                           : RECT{rc.left + box + 4, rc.top, rc.right, rc.bottom};
    UINT format = DT_VCENTER | ((style() & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    draw_text(hdc, font(), text(), label, format, enabled() ? ink : sys(COLOR_GRAYTEXT));
    if (focused()) {
        SIZE s = text_size(font(), text());
        // Fits the text rather than the label: text 40 wide starting at 17 gets a rectangle from
        // 16 to 58, cut at the label's right edge.
        RECT f{label.left - 1, (rc.top + rc.bottom - s.cy) / 2 - 1,
               std::min<LONG>(label.left + s.cx + 1, label.right),
               (rc.top + rc.bottom + s.cy) / 2 + 1};
        DrawFocusRect(hdc, &f);
    }
}

// The frame and the caption only: the inside is left as the dialog and the controls in the box
// drew it.
void Button::paint_group(HDC hdc, const RECT& rc) {
    HBRUSH brush = control_colors(WM_CTLCOLORSTATIC, hdc);
    COLORREF ink = GetTextColor(hdc);
    std::wstring caption = text();
    SIZE s = text_size(font(), caption);
    // The top line runs through the middle of the caption: text 12 high puts it 6 below the top.
    int mid = rc.top + s.cy / 2;
    RECT box{rc.left, mid, rc.right, rc.bottom};
    frame(hdc, box, sys(COLOR_WINDOWFRAME));
    if (!caption.empty()) {
        RECT label{rc.left + 6, rc.top, std::min<LONG>(rc.left + 6 + s.cx + 4, rc.right),
                   rc.top + s.cy};
        // Wipes the frame line behind the caption, with 2 pixels to spare on each side, so it must
        // follow frame().
        FillRect(hdc, &label, brush);
        label.left += 2;
        draw_text(hdc, font(), caption, label, DT_LEFT | DT_TOP | DT_SINGLELINE,
                  enabled() ? ink : sys(COLOR_GRAYTEXT));
    }
}

void Button::paint_owner_drawn(HDC hdc, const RECT& rc, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(id());
    dis.itemID = 0;
    dis.itemAction = action;
    dis.itemState =
        (pushed_ ? ODS_SELECTED : 0) | (focused() ? ODS_FOCUS : 0) | (enabled() ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd();
    dis.hDC = hdc;
    dis.rcItem = rc;
    HWND p = parent();
    // Sent, not posted: dis is on the stack and the DC is good only during this paint. Without a
    // parent nothing is drawn.
    if (p)
        SendMessageW(p, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

} // namespace

// Has to run before the first "BUTTON" window is created.
void register_button_class() {
    register_control_class(WC_BUTTON, control_proc<Button>, 0);
}

} // namespace handheld::controls
