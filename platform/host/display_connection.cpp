#include "platform/host/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace handheld::host {
namespace {

// Xlib calls both when a connection is lost: first the process's handler, whose default says so
// and ends the process, then the display's own, whose default ends it too. Returning from both
// lets the call that met the loss return empty-handed, so that the front end sees the loss and
// ends the program in order (and says why).
int pass_connection_loss(Display*) {
    return 0;
}

void note_connection_lost(Display*, void* lost) {
    static_cast<std::atomic<bool>*>(lost)->store(true);
}

XErrorHandler protocol_error_handler_found = nullptr;

// A request that names a window which has gone meanwhile fails with BadWindow: SDL wakes its
// event wait with an event sent to the window, from any thread, also while the window is being
// destroyed at the program's end. Xlib's own handling ends the process for it, before anything is
// saved; the request has simply done nothing. Every other error is handled as it was.
int pass_gone_window(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow)
        return 0;
    return protocol_error_handler_found ? protocol_error_handler_found(display, error) : 0;
}

} // namespace

void watch_display_connection(SDL_Window* window, std::atomic<bool>& lost) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetIOErrorHandler(pass_connection_loss);
    XErrorHandler found = XSetErrorHandler(pass_gone_window);
    if (found != pass_gone_window)
        protocol_error_handler_found = found;
    XSetIOErrorExitHandler(info.info.x11.display, note_connection_lost, &lost);
}

} // namespace handheld::host
