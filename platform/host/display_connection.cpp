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

} // namespace

void watch_display_connection(SDL_Window* window, std::atomic<bool>& lost) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetIOErrorHandler(pass_connection_loss);
    XSetIOErrorExitHandler(info.info.x11.display, note_connection_lost, &lost);
}

} // namespace handheld::host
