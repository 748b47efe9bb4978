#include "toolkit/forms/form/form_combo.h"

#include "toolkit/base/app/application.h"
#include "toolkit/base/log/inserters.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/forms/window/form_window.h"

namespace {

constexpr DWORD kToolWindow = 0x80;
constexpr DWORD kChild = 0x40000000;

// A child "STATIC" window at the owner's client point, with a form window on it that holds
// the capture as a popup.
FormWindow* make_popup_window(Form* owner, Point position, Point size) {
    HWND parent = owner && owner->window() ? owner->window()->window() : nullptr;
    POINT at{position.x, position.y};
    if (parent)
        ClientToScreen(parent, &at);
    Application* app = Application::instance();
    HWND window = CreateWindowExW(kToolWindow, L"STATIC", L"", kChild, at.x, at.y, size.x, size.y,
                                  parent, nullptr, app ? app->get_hinstance() : nullptr, nullptr);
    return new FormWindow(window, true);
}

} // namespace

FormCombo::FormCombo(Form* owner, Properties* skin, const std::wstring& id,
                     OwnerInterface* listener, Point position, Point size)
    : Form(owner, make_popup_window(owner, position, size), skin, id, listener) {
    log_stream() << "FormCombo::FormCombo 1\n";
    Container::set_rect({0, 0}, size);
    log_stream() << "FormCombo::FormCombo 2\n";
    HWND popup = window()->window();
    SetFocus(popup);
    // A top-level window from now on, so that it is drawn over everything and takes taps.
    SetParent(popup, nullptr);
    SetCapture(popup);
    ShowWindow(popup, SW_SHOWNORMAL);
    RECT rect{};
    GetWindowRect(popup, &rect);
    log_stream() << "FormCombo::FormCombo 3\n";
}

FormCombo::~FormCombo() = default;

bool FormCombo::can_close() {
    log_stream() << "FormCombo::can_close 1\n";
    return true;
}
