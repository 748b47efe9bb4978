/*
 * Maps the skin's action names to values and the values to the objects that give a button its
 * effect. make_button_impl() picks the class, and the two flags it or the class passes on settle
 * whether the button is drawn and may take focus. The special objects act on the form's window:
 * one writes its title, one posts a close and one shows the shell's "ok" and turns presses of it
 * back into clicks. They look that window up through the button's form, so the form should have
 * its window before they are made.
 */
#include "toolkit/forms/controls/button_action.h"

#include <array>

#include "platform/shell/full_screen.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/core/name_table.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/window/form_window.h"

namespace {

// Null while the button has no form or the form has no window.
HWND form_window_of(const ControlButton* button) {
    Form* form = button->get_form();
    return form && form->window() ? form->window()->window() : nullptr;
}

// Gives the form window the button's text as its title, now and whenever the text changes.
class CaptionImpl : public ControlButtonImpl {
  public:
    // Neither drawn nor focusable, as the text appears only in the title. The virtual call is fine
    // here: inside this constructor it reaches this class's own version.
    explicit CaptionImpl(ControlButton* button) : ControlButtonImpl(button, false, false) {
        on_text_changed();
    }
    void on_text_changed() override {
        SetWindowTextW(form_window_of(button()), button()->text().c_str());
    }
};

class ClosePocketImpl : public ControlButtonImpl {
  public:
    explicit ClosePocketImpl(ControlButton* button) : ControlButtonImpl(button, true, true) {}
    void fire() override {
        log_stream() << "ControlButtonImplClosePocket WM_CLOSE sent\n";
        // Posted, not sent, so fire() returns at once and the button's on_click still runs before
        // the window handles the close.
        PostMessageW(form_window_of(button()), WM_CLOSE, 0, 0);
    }
};

// The shell's "ok" for the form window; pressing it clicks the button.
class TitleOkImpl : public ControlButtonImpl, public WindowHook {
  public:
    explicit TitleOkImpl(ControlButton* button) : ControlButtonImpl(button, false, false) {
        HWND hwnd = form_window_of(button);
        SHDoneButton(hwnd, SHDB_SHOW);
        // Without a window there is nothing to listen to, and the destructor then finds no window
        // to hide the "ok" on.
        if (hwnd)
            attach(hwnd);
    }
    ~TitleOkImpl() override {
        // The window is asked for before detach(), while the hook still knows it.
        if (HWND hwnd = window())
            SHDoneButton(hwnd, SHDB_HIDE);
        detach();
    }
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM, bool*) override {
        // The shell reports its "ok" as a WM_COMMAND with IDOK in the low word. click_at_centre()
        // then takes the ordinary click path, so on_click runs as for a drawn button.
        if (message == WM_COMMAND && LOWORD(wparam) == IDOK)
            button()->click_at_centre();
        return 0;
    }
};

} // namespace

bool parse_button_action(const std::wstring& text, int32_t& value) {
    // A new action needs an enum value, a row here, a higher row count and, unless the default
    // suits it, a case in make_button_impl().
    static constexpr std::array<NameRow, 18> actions{{
        {ACTION_NOTHING, L"NOTHING"},
        {ACTION_CAPTION, L"CAPTION"},
        {ACTION_BORDER_LEFT, L"BORDER_LEFT"},
        {ACTION_BORDER_RIGHT, L"BORDER_RIGHT"},
        {ACTION_BORDER_BOTTOM, L"BORDER_BOTTOM"},
        {ACTION_BORDER_TOP, L"BORDER_TOP"},
        {ACTION_CORNER_BOTTOM_LEFT, L"CORNER_BOTTOM_LEFT"},
        {ACTION_CORNER_BOTTOM_RIGHT, L"CORNER_BOTTOM_RIGHT"},
        {ACTION_CORNER_TOP_LEFT, L"CORNER_TOP_LEFT"},
        {ACTION_CORNER_TOP_RIGHT, L"CORNER_TOP_RIGHT"},
        {ACTION_BUTTON_CLOSE, L"BUTTON_CLOSE"},
        {ACTION_BUTTON_MINIMIZE, L"BUTTON_MINIMIZE"},
        {ACTION_BUTTON_MAXIMIZE, L"BUTTON_MAXIMIZE"},
        {ACTION_BUTTON_SYSMENU, L"BUTTON_SYSMENU"},
        {ACTION_BUTTON_OK, L"BUTTON_OK"},
        {ACTION_BUTTON_CANCEL, L"BUTTON_CANCEL"},
        {ACTION_BUTTON_YES, L"BUTTON_YES"},
        {ACTION_BUTTON_NO_MENU, L"BUTTON_NO_MENU"},
    }};
    return find_name(actions, text, value);
}

bool parse_halignment(const std::wstring& text, int32_t& value) {
    static constexpr std::array<NameRow, 3> names{{{0, L"LEFT"}, {1, L"CENTER"}, {2, L"RIGHT"}}};
    return find_name(names, text, value);
}

bool parse_valignment(const std::wstring& text, int32_t& value) {
    // The middle is VCENTER here, where the horizontal table says CENTER.
    static constexpr std::array<NameRow, 3> names{{{0, L"TOP"}, {1, L"VCENTER"}, {2, L"BOTTOM"}}};
    return find_name(names, text, value);
}

std::unique_ptr<ControlButtonImpl> make_button_impl(ControlButton* button, int32_t action) {
    switch (action) {
    case ACTION_CAPTION:
        return std::make_unique<CaptionImpl>(button);
    case ACTION_BORDER_LEFT:
    case ACTION_BORDER_RIGHT:
    case ACTION_BORDER_BOTTOM:
    case ACTION_BORDER_TOP:
    case ACTION_CORNER_BOTTOM_LEFT:
    case ACTION_CORNER_BOTTOM_RIGHT:
    case ACTION_CORNER_TOP_LEFT:
    case ACTION_CORNER_TOP_RIGHT:
    // A system-menu button has nothing to do here: it stays inert rather than half made.
    case ACTION_BUTTON_SYSMENU:
        // Inert: the button is not painted, fails hit_test() and refuses the focus, so pen and
        // Enter do not click it.
        return std::make_unique<ControlButtonImpl>(button, false, false);
    case ACTION_BUTTON_CLOSE:
        return std::make_unique<ClosePocketImpl>(button);
    case ACTION_BUTTON_OK:
        return std::make_unique<TitleOkImpl>(button);
    // Also takes values outside the enum, so the result is never null. BUTTON_CANCEL, 15, lands
    // here: drawn and focusable, with a fire() that does nothing, which leaves the work to
    // on_click.
    default:
        return std::make_unique<ControlButtonImpl>(button, true, true);
    }
}
