// Running a form modally: the loop, the forms it disables meanwhile, and closing.
#include <algorithm>

#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/time/stopwatch.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/window/form_window.h"
#include "toolkit/forms/window/message_loop.h"

namespace {

// Disables the other enabled form windows while a form with an owner runs modally, and enables
// those still alive again afterwards.
class ModalDisabler {
  public:
    explicit ModalDisabler(Form* modal) {
        for (Form* form : Form::get_forms()) {
            if (form == modal || form->window()->is_capture_popup())
                continue;
            HWND hwnd = form->window()->window();
            if (!IsWindowEnabled(hwnd))
                continue;
            disabled_.push_back(form);
            EnableWindow(hwnd, FALSE);
        }
    }
    ~ModalDisabler() {
        const auto& alive = Form::get_forms();
        for (Form* form : disabled_) {
            if (std::find(alive.begin(), alive.end(), form) != alive.end())
                EnableWindow(form->window()->window(), TRUE);
        }
    }
    ModalDisabler(const ModalDisabler&) = delete;
    ModalDisabler& operator=(const ModalDisabler&) = delete;

  private:
    std::vector<Form*> disabled_;
};

void log_step(const char* step) {
    log_stream() << seconds_since_start() << " Form::do_modal: " << step << "\n";
}

} // namespace

void Form::do_modal() {
    Form* previous = get_modal_form();
    modal_form_ref() = this;
    modal_ = true;
    log_step("1");
    log_step("2");
    broadcast_sip_change(this);
    set_active(true);
    log_step("3");
    run_modal_loop();
    set_active(false);
    modal_ = false;
    modal_form_ref() = previous;
    if (previous)
        previous->reinstall_menu();
    broadcast_sip_change(this);
}

void Form::run_modal_loop() {
    std::unique_ptr<ModalDisabler> disabler;
    if (owner_)
        disabler = std::make_unique<ModalDisabler>(this);
    MSG msg{};
    bool quit = false;
    while (true) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
            quit = got == 0;
            break;
        }
        if (!dispatch_message(msg))
            break;
    }
    disabler.reset();
    if (owner_ && owner_->is_visible())
        bring_to_front(*owner_->window());
    // The program's own loop must still see the quit that ended this one.
    if (quit)
        PostQuitMessage(static_cast<int>(msg.wParam));
}

void Form::close() {
    if (window_->is_capture_popup()) {
        ReleaseCapture();
        return;
    }
    log_stream() << "Form WM_CLOSE sent\n";
    SendMessageW(window_->window(), WM_CLOSE, 0, 0);
}
