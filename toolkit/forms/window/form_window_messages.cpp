// What the form window does with each platform message.
#include "platform/gdi/gdi.h"
#include "platform/kernel/timing.h"
#include "platform/locale/input_method.h"
#include "platform/shell/gesture.h"
#include "toolkit/base/canvas/canvas.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/screen/hdc_selector.h"
#include "toolkit/forms/core/wide_math.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/menu_manager.h"
#include "toolkit/forms/window/form_window.h"
#include "toolkit/forms/window/message_loop.h"

namespace {

// The 16-bit halves are read as signed, because client coordinates go negative when the pointer is
// left of or above the window during capture: a low word of 0xFFFB becomes -5, not 65531.
Point point_of(LPARAM lparam) {
    return {static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
}

constexpr WPARAM kScreenResolutionChanged = 0x3002;
constexpr WPARAM kWorkAreaChanged = 47;
constexpr WPARAM kInputPanelChanged = 224;

} // namespace

// Without a form nothing is handled and pass_on stays as the caller set it. Cases that return skip
// the menu update after the switch; cases that break get it.
LRESULT FormWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam, bool* pass_on) {
    Form* form = form_;
    if (!form)
        return 0;
    switch (message) {
    case WM_SIZE:
        form->set_rect({0, 0}, point_of(lparam));
        form->invalidate_all();
        break;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            log_stream() << "WM_ACTIVATE WA_INACTIVE\n";
            form->set_active(false);
        } else {
            log_stream() << "WM_ACTIVATE\n";
            form->set_active(true);
        }
        break;
    case WM_SETFOCUS:
        *pass_on = false;
        return 0;
    case WM_PAINT:
        paint();
        *pass_on = false;
        return 0;
    case WM_CLOSE:
        on_close();
        *pass_on = false;
        return 0;
    // Returning 1 tells the system the background is already erased. paint() covers the client
    // area itself, so a separate erase would only flash between frames.
    case WM_ERASEBKGND:
        *pass_on = false;
        return 1;
    case WM_SETTINGCHANGE:
    case WM_FORM_SETTINGS:
        on_setting_change(wparam);
        break;
    case WM_COPYDATA: {
        // cbData counts bytes, so half of it gives the UTF-16 units: 7 bytes yield 3 units and the
        // odd byte is dropped. A null lpData still activates the form, with an empty text.
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        if (data && data->dwData == 0) {
            const auto* units = static_cast<const uint16_t*>(data->lpData);
            std::wstring text;
            for (DWORD i = 0; units && i < data->cbData / 2; ++i)
                text.push_back(static_cast<wchar_t>(units[i]));
            form->activate(text);
        }
        break;
    }
    // Key releases come straight from the platform, while presses arrive as WM_FORM_KEY, which
    // dispatch_message sends with the typed character joined to the key.
    case WM_KEYUP:
    case WM_SYSKEYUP:
        form->on_key_up(map_virtual_key(static_cast<uint32_t>(wparam)));
        break;
    case WM_FORM_KEY:
        on_key_message(wparam, lparam);
        break;
    case WM_IME_COMPOSITION:
        on_ime_composition(lparam);
        return 1;
    case WM_COMMAND:
        menu_manager_->on_command(*form, wparam, lparam);
        break;
    case WM_INITMENUPOPUP:
        menu_manager_->on_init_popup(*form, wparam, lparam);
        break;
    case WM_HOTKEY:
        menu_manager_->on_hotkey(*form, wparam, lparam);
        break;
    case WM_TIMER:
        form->on_timer(static_cast<uint32_t>(wparam));
        break;
    case WM_MOUSEMOVE:
        form->pointer_move(point_of(lparam));
        break;
    case WM_LBUTTONDOWN:
        on_pen_down(point_of(lparam));
        break;
    // The second press of a double click goes directly to button_down with flag 1, without the
    // gesture wait that on_pen_down may make.
    case WM_LBUTTONDBLCLK:
        button_down(point_of(lparam), 0, 1);
        break;
    case WM_LBUTTONUP:
        button_up(point_of(lparam), 0);
        break;
    case WM_CAPTURECHANGED:
        on_capture_changed(lparam);
        break;
    default:
        break;
    }
    // The handler may have destroyed the form (and this window with it): look again.
    if (form_ == form && form->menu_main())
        menu_manager_->update(*form);
    return 0;
}

// Each step calls into the form, which may be detached meanwhile, so form_ is tested again before
// the next one. Values of wparam other than the three constants are ignored.
void FormWindow::on_setting_change(WPARAM wparam) {
    if (wparam == kScreenResolutionChanged || wparam == kWorkAreaChanged) {
        form_->follow_screen();
        if (form_)
            form_->on_command(L"#ScreenResolution#");
        if (form_)
            form_->place();
    } else if (wparam == kInputPanelChanged) {
        form_->place();
    }
}

// The character is offered first, and the key follows only if on_text declines it. For the A key
// with wparam 65 and lparam 97, on_text gets "a"; if that returns false, on_key_down gets KEY_A.
void FormWindow::on_key_message(WPARAM wparam, LPARAM lparam) {
    if (lparam != 0 && form_->on_text(std::wstring(1, static_cast<wchar_t>(lparam))))
        return;
    if (form_)
        form_->on_key_down(map_virtual_key(static_cast<uint32_t>(wparam)));
}

// Acts only on committed text; changes to an unfinished composition return at once. The first
// query, with no buffer, yields the length in bytes, so 6 bytes make room for 3 characters, and
// the second query fills them. A negative result is an error code and leaves the text empty.
void FormWindow::on_ime_composition(LPARAM lparam) {
    if (!(lparam & GCS_RESULTSTR))
        return;
    HIMC context = ImmGetContext(window());
    LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    std::wstring text;
    if (bytes > 0) {
        text.resize(static_cast<size_t>(bytes) / 2);
        ImmGetCompositionStringW(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(bytes));
    }
    ImmReleaseContext(window(), context);
    form_->on_text(text);
}

// SHRecognizeGesture waits to see whether the pen is held. If it is, the context press and release
// are both delivered here, since the ordinary button path is skipped; otherwise the touch becomes
// a plain press of button 0.
void FormWindow::on_pen_down(Point p) {
    if (form_->gestures_at(p)) {
        SHRGINFO info{};
        info.cbSize = kHandheldShrgInfoSize;
        info.hwndClient = window();
        info.ptDown = POINT{p.x, p.y};
        info.dwFlags = SHRG_RETURNCMD;
        if (SHRecognizeGesture(&info) == GN_CONTEXTMENU) {
            if (form_)
                form_->context_down(p, 0);
            if (form_)
                form_->context_up(p, 0);
            return;
        }
    }
    button_down(p, 0, 0);
}

// Once capture is lost, the button-up message may go to another window, so the releases are made
// up here from the last pointer position and the flags kept for each button.
void FormWindow::on_capture_changed(LPARAM lparam) {
    log_stream() << "WM_CAPTURECHANGED\n";
    for (int b = 0; b < 3; ++b) {
        if (!held_[b])
            continue;
        // Cleared before pointer_up, so that a further capture change raised by that call cannot
        // release the same button twice.
        held_[b] = false;
        if (form_)
            form_->pointer_up(b, last_pointer_, flags_[b]);
    }
    // lparam is the window gaining capture. A popup closes when that is not itself, for instance
    // after a click elsewhere.
    if (capture_popup_ && reinterpret_cast<HWND>(lparam) != window()) {
        log_stream() << "ComboForm WM_CLOSE sent\n";
        SendMessageW(window(), WM_CLOSE, 0, 0);
    }
}

// WM_FORM_END_MODAL has to be posted, not sent: dispatch_message recognises it only as a message
// taken from the queue. A capture popup hands focus to its owner and skips can_close, whereas any
// other form may refuse to close.
void FormWindow::on_close() {
    log_stream() << static_cast<int>(GetTickCount()) << " WM_CLOSE received\n";
    if (capture_popup_) {
        Form* owner = form_->owner();
        SetFocus(owner ? owner->window()->window() : nullptr);
        PostMessageW(window(), WM_FORM_END_MODAL, 0, 0);
        return;
    }
    if (!form_->can_close())
        return;
    // The parent comes to the front before this window is hidden; in the other order the system
    // would choose the next active window, possibly one of another program.
    HWND parent = GetParent(window());
    PostMessageW(window(), WM_FORM_END_MODAL, 0, 0);
    if (parent)
        SetForegroundWindow(parent);
    ShowWindow(window(), SW_HIDE);
}

// BeginPaint and EndPaint stay paired even without a device context, because they validate the
// update region; left invalid, it would bring WM_PAINT again and again.
void FormWindow::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window(), &ps);
    RECT client{};
    GetClientRect(window(), &client);
    if (dc) {
        if (flicker_)
            paint_direct(dc, client);
        else
            paint_cached(dc, client);
    }
    EndPaint(window(), &ps);
}

void FormWindow::paint_cached(HDC dc, const RECT& client) {
    if (!cached_) {
        // Made from the window's context so that the bitmap has the screen's colour format. On
        // failure the pending rectangle is untouched and the next paint tries again.
        cached_ = CreateCompatibleBitmap(dc, client.right, client.bottom);
        // A window larger than can be backed paints nothing.
        if (!cached_)
            return;
        HDCSelector fill(dc, cached_);
        HBRUSH cyan = CreateSolidBrush(RGB(0, 255, 255));
        FillRect(fill.get(), &client, cyan);
        DeleteObject(cyan);
        // A new bitmap holds none of the form yet, so the whole form becomes pending, whatever was
        // marked before.
        pending_origin_ = {};
        pending_size_ = form_->size();
    }
    HDCSelector memory(dc, cached_);
    // With nothing pending, the form is not asked to draw and the cached picture is simply copied
    // to the window.
    if (pending_size_ != Point{}) {
        Canvas canvas(memory.get(), pending_origin_, pending_size_);
        form_->background().draw(canvas, {0, 0}, form_->size());
        form_->paint(canvas, pending_origin_, pending_size_);
        pending_size_ = {};
    }
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

// Without a bitmap to copy from, the area drawn is the pending rectangle widened to take in the
// whole client area. A pending origin (10, 20) of size (50, 30) in a 240 by 320 client gives
// origin (0, 0) and size (240, 320).
void FormWindow::paint_direct(HDC dc, const RECT& client) {
    Point low = point_min(pending_origin_, {client.left, client.top});
    Point high =
        point_max(add_clamped(pending_origin_, pending_size_), {client.right, client.bottom});
    Point size = sub_clamped(high, low);
    Canvas canvas(dc, low, size);
    canvas.fill_rect(low, size, Rgb{255, 0, 255});
    form_->background().draw(canvas, {0, 0}, form_->size());
    form_->paint(canvas, low, size);
    pending_size_ = {};
}
