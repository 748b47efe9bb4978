// The dialog window class: DefDlgProcW and the caption's ok and close buttons.
#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_state.h"

namespace handheld::dialogs {
namespace {

constexpr int kCaptionButtonWidth = 28;
constexpr int kCaptionButtonHeight = 20;

// Messages whose answer is the dialog procedure's own return value.
bool returns_directly(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// Which caption button the dialog has: IDOK, IDCANCEL or 0.
int caption_command(HWND dialog) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE));
    // WS_CAPTION is made of two bits, so the whole mask is compared; a window with just a border
    // has one of them and no caption. Below, the ok button wins when both it and a system menu are
    // asked for.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return 0;
    if (ex & WS_EX_CAPTIONOKBTN)
        return IDOK;
    return (style & WS_SYSMENU) ? IDCANCEL : 0;
}

// The caption button in window coordinates, and where the client area starts in them.
RECT caption_button(HWND dialog, POINT* client_origin) {
    RECT window, client{0, 0, 0, 0};
    GetWindowRect(dialog, &window);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    GetClientRect(dialog, &client);
    POINT offset{origin.x - window.left, origin.y - window.top};
    if (client_origin)
        *client_origin = offset;
    // With a client origin of (1, 25), a client width of 240 and a caption height of 24, right is
    // 1 + 240 - 3 = 238, caption_top is 1 and top is 1 + (24 - 20) / 2 = 3. The button then covers
    // 210 to 238 across and 3 to 23 down.
    int right = offset.x + client.right - 3;
    int caption_top = offset.y - GetSystemMetrics(SM_CYCAPTION);
    int top = caption_top + (GetSystemMetrics(SM_CYCAPTION) - kCaptionButtonHeight) / 2;
    return RECT{right - kCaptionButtonWidth, top, right, top + kCaptionButtonHeight};
}

void paint_caption_button(HWND dialog, int command) {
    RECT r = caption_button(dialog, nullptr);
    // The caption lies outside the client area, so this needs the window's device context, whose
    // origin is the window's corner as in caption_button.
    HDC dc = GetWindowDC(dialog);
    if (!dc)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_CAPTIONTEXT));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    // The hollow brush leaves the caption's own colour showing inside the outline.
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, r.left, r.top, r.right, r.bottom, 6, 6);
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    const wchar_t* label = command == IDOK ? L"ok" : L"\u00D7";
    DrawTextW(dc, label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The old objects are selected back before the pen is deleted, because a pen still in use by
    // the device context cannot properly be deleted.
    SelectObject(dc, old_font);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(pen);
    ReleaseDC(dialog, dc);
}

bool on_caption_button(HWND dialog, LPARAM lp) {
    POINT offset;
    RECT r = caption_button(dialog, &offset);
    // Mouse positions are relative to the client area, so a point in the caption has a negative y.
    // With a client origin of (1, 25), the point (220, -12) becomes (221, 13) in window
    // coordinates.
    POINT p{GET_X_LPARAM(lp) + offset.x, GET_Y_LPARAM(lp) + offset.y};
    return PtInRect(&r, p) != 0;
}

// The remembered control may have been destroyed or moved elsewhere since, so it is checked before
// use. Otherwise the first tab stop gets the focus, and with no tab stop the focus is not moved.
void focus_first(HWND dialog, DialogState& s) {
    HWND target = s.saved_focus;
    if (!target || !IsWindow(target) || !IsChild(dialog, target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        SetFocus(target);
}

// Runs for messages that the dialog procedure did not handle. The state is null for a window that
// has none attached, so each case that uses it checks first. Holding it by shared pointer keeps it
// alive even if a message sent from here destroys the dialog.
LRESULT default_handling(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    auto s = state_of(dialog);
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wp);
        // The colour is asked for by a message to the dialog itself, so that the dialog procedure
        // can supply its own brush before the default below is used.
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageW(dialog, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(dialog)));
        if (!brush)
            brush = GetSysColorBrush(COLOR_WINDOW);
        RECT rc;
        GetClientRect(dialog, &rc);
        FillRect(dc, &rc, brush);
        return 1;
    }
    case WM_CTLCOLORDLG:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Labels and buttons sit on the dialog's white.
        SetTextColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CLOSE:
        // Closing is turned into the cancel command and nothing is destroyed here; whether the
        // dialog ends is up to whoever handles IDCANCEL.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_SETFOCUS:
        if (s)
            focus_first(dialog, *s);
        return 0;
    case WM_ACTIVATE:
        if (s) {
            // On the way out the focused control is remembered, and focus_first restores it on the
            // way back in. If the focus is already outside the dialog, the earlier remembered
            // control is kept.
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(dialog, focus))
                    s->saved_focus = focus;
            } else {
                focus_first(dialog, *s);
            }
            return 0;
        }
        break;
    case WM_GETFONT:
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_SETFONT:
        // Setting the font already in use must do nothing, or an owned font would be deleted and
        // then kept as a dead handle. A new font stays the sender's property: owns_font becomes
        // false, so detach_state will not delete it.
        if (s && s->font != reinterpret_cast<HFONT>(wp)) {
            if (s->owns_font && s->font)
                DeleteObject(s->font);
            s->owns_font = false;
            s->font = reinterpret_cast<HFONT>(wp);
        }
        return 0;
    case DM_GETDEFID:
        // The id goes in the low word and the mark in the high word, which is the form
        // IsDialogMessageW checks when Enter is pressed.
        return s ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->default_id), DC_HASDEFID))
                 : 0;
    case DM_SETDEFID:
        if (s)
            s->default_id = static_cast<int>(wp);
        return TRUE;
    case WM_NCPAINT: {
        // The normal frame and caption are drawn first; in the other order they would cover the
        // button.
        DefWindowProcW(dialog, msg, wp, lp);
        if (int command = caption_command(dialog))
            paint_caption_button(dialog, command);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // A negative y lies above the client area, where the caption is. The capture makes sure
        // the release comes to this window even if the pointer has left it by then.
        if (s && GET_Y_LPARAM(lp) < 0 && caption_command(dialog) && on_caption_button(dialog, lp)) {
            s->caption_button_down = true;
            SetCapture(dialog);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        // The button acts only when the press and the release are both on it; sliding off before
        // letting go cancels. The flag and the capture are cleared before the command is sent,
        // since its handler may end the dialog.
        if (s && s->caption_button_down) {
            s->caption_button_down = false;
            if (GetCapture() == dialog)
                ReleaseCapture();
            int command = caption_command(dialog);
            if (command && on_caption_button(dialog, lp))
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                             0);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(dialog, msg, wp, lp);
}

} // namespace

void register_dialog_class() {
    // The initializer of a function-local static runs once, even when several threads arrive
    // together. DLGWINDOWEXTRA reserves the window bytes where DefDlgProcW finds the dialog
    // procedure and the message result.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefDlgProcW;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.lpszClassName = WC_DIALOG;
        RegisterClassW(&wc);
        return true;
    }();
    (void)registered;
}

} // namespace handheld::dialogs

using namespace handheld::dialogs;

// Offers each message to the dialog procedure first and falls back to default_handling when it
// answers 0. Until a procedure has been stored in the window bytes, messages go to the default
// side directly.
LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (msg == WM_NCDESTROY) {
        // The dialog's state goes whatever its procedure answers.
        if (proc)
            proc(dialog, msg, wp, lp);
        // Done after the procedure has seen the message, so it can still use the dialog's state
        // during its own clean-up.
        detach_state(dialog);
        return DefWindowProcW(dialog, msg, wp, lp);
    }
    if (proc) {
        // Cleared before each call, so that a procedure which handles a message without setting a
        // result returns 0 and not the result of an earlier message.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, msg, wp, lp);
        if (!IsWindow(dialog))
            return handled; // the procedure destroyed its dialog
        // A nonzero answer means handled. For WM_CTLCOLORSTATIC that answer is the brush itself
        // and is passed on; for WM_COMMAND it is just a yes, and the real result is read from
        // DWLP_MSGRESULT.
        if (handled) {
            if (returns_directly(msg))
                return handled;
            return GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
        }
    }
    // A window of this class without dialog state gets the ordinary window colours instead of the
    // dialog's.
    if (msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORDLG) {
        if (!state_of(dialog))
            return DefWindowProcW(dialog, msg, wp, lp);
    }
    return default_handling(dialog, msg, wp, lp);
}
