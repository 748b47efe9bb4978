// Helpers of the graphics tests: 32-bit drawing targets, PNG fixtures written with libpng, and
// pictures loaded from a temporary device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "toolkit/base/canvas/canvas.h"

namespace graphics_test {

// Pixels as 0xAARRGGBB words, row by row.
using Pixels = std::vector<uint32_t>;

// A top-down 32-bit DIB section in a memory context, with a canvas over all of it.
class Target {
  public:
    Target(int width, int height, uint32_t fill = 0xFF000000u);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    HDC dc() const { return dc_; }
    Canvas& canvas() { return *canvas_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour bytes of a pixel (alpha left out), as 0x00RRGGBB.
    uint32_t rgb(int x, int y) const;
    uint32_t& word(int x, int y) const;

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
    int width_;
    int height_;
    std::unique_ptr<Canvas> canvas_;
};

// An RGBA PNG written by libpng (colour type 6, 8 bits); `pixels` as 0xAARRGGBB.
std::string png_bytes(int width, int height, const Pixels& pixels);
// Grey PNG (colour type 0) from one byte per pixel.
std::string grey_png_bytes(int width, int height, const std::vector<uint8_t>& grey);

} // namespace graphics_test
