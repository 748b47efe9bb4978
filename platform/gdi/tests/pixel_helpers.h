// Small drawing targets for the tests: a memory context with a DIB section of a chosen depth,
// pixel reads, character pictures of small areas and PNG output.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gdi_test {

// A memory DC with a DIB section selected; everything is released at the end.
class DibCanvas {
  public:
    // Indexed depths get the palette (grey ramp when empty: entry i = (i, i, i) scaled).
    DibCanvas(int width, int height, int bpp, bool top_down = true,
              std::vector<RGBQUAD> palette = {}, const DWORD* masks = nullptr);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    void* bits() const { return bits_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void fill(COLORREF color);
    // Reads the bitmap itself, whatever the context's clip.
    COLORREF at(int x, int y) const;
    // Rows of characters: '#' for `ink`, '.' for `paper`, '?' for anything else.
    std::vector<std::string> picture(COLORREF ink, COLORREF paper) const;
    std::vector<std::string> picture(const RECT& area, COLORREF ink, COLORREF paper) const;
    // Bounding box of the pixels that differ from `paper`; empty when none do.
    RECT ink_box(COLORREF paper) const;
    int count(COLORREF color) const;

  private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
    int width_;
    int height_;
};

std::vector<RGBQUAD> grey_palette(int entries);

// Writes the context's pixels in the area as an RGB PNG with libpng.
bool write_png(const std::string& path, HDC dc, int width, int height);
// Reads an RGB or RGBA PNG back with libpng; pixels as COLORREF, row by row.
bool read_png(const std::string& path, int& width, int& height, std::vector<COLORREF>& pixels);

// Where tests may leave files: the build folder when the test runner says so.
std::string output_path(const std::string& name);

} // namespace gdi_test
