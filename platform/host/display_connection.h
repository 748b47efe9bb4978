// The desktop window's connection to its display, as far as the front end must know it.
#pragma once

#include <atomic>

struct SDL_Window;

namespace handheld::host {

// Makes the loss of the window's X display connection (a log-out, the server stopped, the
// window's client killed) set `lost` instead of ending the process: Xlib's own handling ends the
// process there and then, on whichever thread met the loss, while the program's threads still run
// and before anything is saved. Nothing may be asked of the display once `lost` is set. A request
// that names a window which has gone meanwhile (BadWindow) no longer ends the process either; other
// protocol errors are handled as before. A window on another kind of display is left as it is.
void watch_display_connection(SDL_Window* window, std::atomic<bool>& lost);

} // namespace handheld::host
