/*
 * Keeps one process-wide step observer in an atomic pointer, loaded once per step so that clearing
 * it meanwhile cannot cause a null call.
 */
#include <atomic>

#include "platform/user/window_manager.h"

namespace handheld::user {
namespace {

std::atomic<WindowStepObserver> step_observer{nullptr};

} // namespace

void set_window_step_observer(WindowStepObserver observer) {
    step_observer = observer;
}

void note_window_step(HWND hwnd, WindowStep step) {
    if (WindowStepObserver observer = step_observer.load())
        observer(hwnd, step);
}

} // namespace handheld::user
