// The screen's device context for as long as the object lives, and the screen's size.
#pragma once

#include "platform/gdi/types.h"
#include "toolkit/base/text/point.h"

class ScreenDC {
  public:
    ScreenDC();
    ~ScreenDC();
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_;
};

// (horizontal resolution, vertical resolution) of the screen.
Point get_screen_size();
// The screen's bits per pixel.
int screen_bits_per_pixel();
