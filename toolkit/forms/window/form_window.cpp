/*
 * Creates or adopts a Win32 window for a form and carries repaint requests, timers, style changes
 * and pointer buttons between the two. Each constructor runs init() first and then goes on to
 * attach(), directly or through create_window(). Repaint requests gather in one pending rectangle
 * that is passed to InvalidateRect(). Presses and releases share held_ and flags_, so a release
 * reaches the form with the flags of its press.
 */
#include "toolkit/forms/window/form_window.h"

#include "platform/gdi/gdi.h"
#include "platform/user/resources/resources.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/registry/registry_helpers.h"
#include "toolkit/forms/core/wide_math.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/menu_manager.h"
#include "toolkit/forms/window/message_loop.h"

namespace {

constexpr DWORD kStyleWithParentVisible = 0x92000000;
constexpr DWORD kStyleWithParent = 0x82000000;
constexpr DWORD kStyleTopVisible = 0x12080000;
constexpr DWORD kStyleTop = 0x02080000;

// Shared by all windows, so two of them do not get the same timer id while the counter runs up
// from 1.
uint32_t next_timer_id = 1;

HINSTANCE module_instance() {
    Application* app = Application::instance();
    return app ? app->get_hinstance() : nullptr;
}

std::wstring class_name() {
    Application* app = Application::instance();
    return app ? app->class_name() : std::wstring(L"MirelkClass_");
}

// Registered again at every creation; one that exists already is fine.
void register_form_class() {
    std::wstring name = class_name();
    WNDCLASSW wc{};
    wc.style = 11;
    // Messages sent while CreateWindowExW runs get the default handling, since attach() is called
    // only after it returns.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = module_instance();
    wc.hIcon = LoadIconW(module_instance(), MAKEINTRESOURCEW(116));
    wc.lpszClassName = name.c_str();
    RegisterClassW(&wc);
}

} // namespace

FormWindow::FormWindow(HWND parent, bool capture_popup, bool visible) {
    init(capture_popup);
    create_window(parent, visible);
}

FormWindow::FormWindow(Form* owner) {
    init(false);
    // An owner that is null or has no window yet gives a null parent, and create_window() then
    // picks the top-level style.
    HWND parent = owner && owner->window() ? owner->window()->window() : nullptr;
    create_window(parent, true);
}

FormWindow::FormWindow(HWND existing, bool capture_popup) {
    init(capture_popup);
    attach(existing);
}

// The caller owns the returned object and has to delete it.
FormWindow* FormWindow::create(HWND parent, bool capture_popup, bool visible) {
    return new FormWindow(parent, capture_popup, visible);
}

void FormWindow::init(bool capture_popup) {
    flicker_ = read_flicker();
    capture_popup_ = capture_popup;
    menu_manager_ = std::make_unique<MenuManagerImplPocket>(false);
}

void FormWindow::create_window(HWND parent, bool visible) {
    register_form_class();
    DWORD style = parent ? (visible ? kStyleWithParentVisible : kStyleWithParent)
                         : (visible ? kStyleTopVisible : kStyleTop);
    std::wstring name = class_name();
    HWND hwnd = CreateWindowExW(0, name.c_str(), L"Loading...", style, CW_USEDEFAULT, 0,
                                CW_USEDEFAULT, 0, parent, nullptr, module_instance(), nullptr);
    // On failure the constructor still completes, but with nothing attached, so later methods test
    // window() before using it.
    if (!hwnd)
        return;
    UpdateWindow(hwnd);
    attach(hwnd);
}

FormWindow::~FormWindow() {
    // The handle is read before detach() and destroyed after it, so the order of these steps must
    // stay.
    HWND hwnd = window();
    detach();
    if (hwnd)
        DestroyWindow(hwnd);
    delete_cached();
    menu_manager_.reset();
}

bool FormWindow::read_flicker() {
    DWORD value = 0;
    registry_get_dword(L"HKEY_CURRENT_USER\\Software\\Zirk", L"Flicker", value);
    return value != 0;
}

void FormWindow::delete_cached() {
    if (cached_)
        DeleteObject(cached_);
    cached_ = nullptr;
}

// Grows the pending area to the smallest rectangle that holds both. Pending (10, 10) sized 20 by
// 20 plus (50, 0) sized 10 by 10 becomes (10, 0) sized 50 by 30. A size of zero means nothing is
// pending yet.
void FormWindow::add_pending(Point origin, Point size) {
    if (pending_size_ == Point{}) {
        pending_origin_ = origin;
        pending_size_ = size;
    } else {
        Point low = point_min(origin, pending_origin_);
        Point high =
            point_max(add_clamped(origin, size), add_clamped(pending_origin_, pending_size_));
        pending_origin_ = low;
        pending_size_ = sub_clamped(high, low);
    }
    Point end = add_clamped(pending_origin_, pending_size_);
    RECT r{pending_origin_.x, pending_origin_.y, end.x, end.y};
    if (window())
        InvalidateRect(window(), &r, FALSE);
}

void FormWindow::repaint_all(Point size) {
    pending_origin_ = {};
    pending_size_ = size;
    // The cached bitmap is dropped here, so a full repaint cannot reuse it.
    delete_cached();
    if (window())
        InvalidateRect(window(), nullptr, FALSE);
    add_pending({0, 0}, pending_size_);
}

uint32_t FormWindow::set_timer(double seconds) {
    uint32_t id = next_timer_id++;
    // Seconds become whole milliseconds and the rest is cut off: 0.25 gives 250.
    SetTimer(window(), id, static_cast<UINT>(seconds * 1000.0), nullptr);
    return id;
}

void FormWindow::update_style(Form&, Point origin, Point size) {
    HWND hwnd = window();
    if (!hwnd)
        return;
    auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD wanted = style & ~0x00030000u;
    if (wanted != style) {
        log_stream() << "Changing window style for the window hwnd="
                     << static_cast<int>(reinterpret_cast<intptr_t>(hwnd)) << "\n";
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, 0x217);
    }
    MoveWindow(hwnd, origin.x, origin.y, size.x, size.y, TRUE);
}

void FormWindow::show_no_activate() {
    if (form_)
        form_->set_bounds({0, 0}, form_->size());
    ShowWindow(window(), SW_SHOWNOACTIVATE);
}

void FormWindow::button_down(Point p, int button, uint32_t flags) {
    // Must be tested before held_ is set below, so that only the first of several buttons takes
    // the capture.
    if (!held_[0] && !held_[1] && !held_[2] && !capture_popup_)
        SetCapture(window());
    last_pointer_ = {-1, -1};
    held_[button] = true;
    flags_[button] = static_cast<uint8_t>(flags);
    if (!form_)
        return;
    if (capture_popup_) {
        POINT screen{p.x, p.y};
        ClientToScreen(window(), &screen);
        RECT r{};
        GetWindowRect(window(), &r);
        // The right and bottom edges count as outside. Such a press closes the popup and is not
        // passed on to the form.
        if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) {
            form_->close();
            return;
        }
    }
    form_->pointer_down(button, p, flags_[button]);
}

// The button must be 0, 1 or 2, since it indexes held_ and flags_ directly. The capture is kept
// while another button is still down.
void FormWindow::button_up(Point p, int button) {
    if (!capture_popup_) {
        last_pointer_ = p;
        bool others = false;
        for (int b = 0; b < 3; ++b)
            others = others || (b != button && held_[b]);
        if (!others)
            ReleaseCapture();
    }
    // A release without a recorded press is dropped. The mark is cleared before the form is
    // called, so code run from there already sees the button as up.
    if (held_[button]) {
        held_[button] = false;
        if (form_)
            form_->pointer_up(button, p, flags_[button]);
    }
}
