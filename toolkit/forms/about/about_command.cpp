/*
 * Runs the About form from setup to teardown in one blocking call. The application object, skin,
 * window and form are built in that order, and the owned objects are released in reverse once the
 * modal loop ends. A file-wide flag, also read by about_form_open, turns away a call made while
 * the form is up.
 */
#include "toolkit/forms/about/about_command.h"

#include <memory>

#include "platform/shell/full_screen.h"
#include "platform/shell/menu_bar.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/screen/screen_dc.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/about/about_form.h"
#include "toolkit/forms/window/form_window.h"

namespace {

// A plain flag without a lock: it stops re-entry on one thread, not two threads calling at once.
bool open_now = false;

// Cleared however the run ends.
class OpenFlag {
  public:
    OpenFlag() { open_now = true; }
    ~OpenFlag() { open_now = false; }
    OpenFlag(const OpenFlag&) = delete;
    OpenFlag& operator=(const OpenFlag&) = delete;
};

} // namespace

bool about_form_open() {
    return open_now;
}

bool run_about_command(HINSTANCE instance, const std::wstring& program_folder,
                       const std::wstring& product_text) {
    // A second form of the same name would be fatal, and so would a second application object.
    if (open_now)
        return false;
    OpenFlag flag;
    auto application = std::make_unique<Application>(instance, L"Remote");
    std::wstring folder = program_folder;
    // Both "\App" and "\App\" must lead to "\App\skin\dialogs.skin", without a doubled backslash.
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    auto skin = std::make_unique<Properties>(folder + L"\\skin\\dialogs.skin", get_screen_size());
    skin->load_dictionary(folder + L"\\ZirkRemote.lng");
    HWND foreground = GetForegroundWindow();
    SHFullScreen(foreground, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
    FormWindow* window = FormWindow::create(foreground, false, true);
    auto form = std::make_unique<AboutForm>(nullptr, window, skin.get(), L"About", product_text);
    SHMENUBARINFO bar{};
    bar.cbSize = kHandheldMenuBarInfoSize;
    bar.hwndParent = window->window();
    bar.dwFlags = SHCMBF_EMPTYBAR;
    SHCreateMenuBar(&bar);
    form->do_modal();
    // The form was given a raw pointer to the skin, so it has to go first.
    form.reset();
    skin.reset();
    application.reset();
    return true;
}
