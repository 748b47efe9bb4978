/*
 * Borrows the screen's context with GetDC for each query and gives it back with ReleaseDC when the
 * object goes out of scope.
 */
#include "toolkit/base/screen/screen_dc.h"

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

ScreenDC::ScreenDC() : dc_(GetDC(nullptr)) {}

ScreenDC::~ScreenDC() {
    if (dc_) {
        ReleaseDC(nullptr, dc_);
    }
}

Point get_screen_size() {
    ScreenDC screen;
    return {GetDeviceCaps(screen.get(), HORZRES), GetDeviceCaps(screen.get(), VERTRES)};
}

int screen_bits_per_pixel() {
    ScreenDC screen;
    return GetDeviceCaps(screen.get(), BITSPIXEL);
}
