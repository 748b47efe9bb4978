/*
 * Gives the tests small bitmaps to draw on and ways to read the result back. A canvas builds a DIB
 * section and keeps it selected in its own memory context until it is destroyed. Drawing goes
 * through that context, while the readers all rest on one pixel read that goes straight to the
 * bitmap's surface. The PNG functions stand apart from the canvas: one takes pixels from a
 * context, the other returns them as a plain list.
 */
#include "pixel_helpers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <png.h>

#include "platform/gdi/surface_dc.h"

namespace gdi_test {

// Spreads the entries evenly from 0 to 255: two give 0 and 255, sixteen go up in steps of 17, and
// 256 give i itself. A single entry is black, which also avoids dividing by zero.
std::vector<RGBQUAD> grey_palette(int entries) {
    std::vector<RGBQUAD> p;
    for (int i = 0; i < entries; ++i) {
        auto v = static_cast<BYTE>(entries > 1 ? i * 255 / (entries - 1) : 0);
        p.push_back({v, v, v, 0});
    }
    return p;
}

DibCanvas::DibCanvas(int width, int height, int bpp, bool top_down, std::vector<RGBQUAD> palette,
                     const DWORD* masks)
    : width_(width), height_(height) {
    // BITMAPINFO declares room for one colour only, so the header and up to 256 entries are laid
    // out in a byte buffer. It starts zeroed, which covers the header fields not set below.
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = top_down ? -height : height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bpp);
    h->biCompression = masks ? BI_BITFIELDS : BI_RGB;
    // With BI_BITFIELDS the three channel masks follow the header directly, in the place where a
    // colour table would start.
    if (masks) {
        auto* m = reinterpret_cast<DWORD*>(info.data() + sizeof(BITMAPINFOHEADER));
        m[0] = masks[0];
        m[1] = masks[1];
        m[2] = masks[2];
    }
    // An empty palette becomes a full grey ramp, 1 << 8 = 256 entries at 8 bits. A given palette
    // must not be longer than 256, the room in the buffer.
    if (bpp <= 8) {
        if (palette.empty())
            palette = grey_palette(1 << bpp);
        h->biClrUsed = static_cast<DWORD>(palette.size());
        auto* colors = reinterpret_cast<RGBQUAD*>(info.data() + sizeof(BITMAPINFOHEADER));
        for (size_t i = 0; i < palette.size(); ++i)
            colors[i] = palette[i];
    }
    dc_ = CreateCompatibleDC(nullptr);
    // The section owns the memory behind bits_, so the pointer is valid only as long as the
    // bitmap.
    bitmap_ = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                               &bits_, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
}

DibCanvas::~DibCanvas() {
    // The old bitmap goes back first, so that ours is no longer selected when it is deleted.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF DibCanvas::at(int x, int y) const {
    auto s = handheld::gdi::surface_of_bitmap(bitmap_);
    // Positions outside the bitmap give CLR_INVALID instead of being read.
    return s && s->contains(x, y) ? s->color_at(x, y) : CLR_INVALID;
}

// Paints through the context, so a clip set there limits it. The brush is passed directly and
// never selected, so it can be deleted right away.
void DibCanvas::fill(COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    RECT r{0, 0, width_, height_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
}

std::vector<std::string> DibCanvas::picture(COLORREF ink, COLORREF paper) const {
    return picture({0, 0, width_, height_}, ink, paper);
}

std::vector<std::string> DibCanvas::picture(const RECT& a, COLORREF ink, COLORREF paper) const {
    std::vector<std::string> rows;
    for (int y = a.top; y < a.bottom; ++y) {
        std::string row;
        for (int x = a.left; x < a.right; ++x) {
            COLORREF c = at(x, y);
            // Ink is tested first and wins if both colours are equal. Positions outside the canvas
            // read as CLR_INVALID and normally show as '?'.
            row.push_back(c == ink ? '#' : c == paper ? '.' : '?');
        }
        rows.push_back(row);
    }
    return rows;
}

RECT DibCanvas::ink_box(COLORREF paper) const {
    // The box starts inside out, so the first differing pixel sets all four sides. Right and
    // bottom are exclusive: a lone pixel at (3, 2) gives {3, 2, 4, 3}.
    RECT box{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (at(x, y) != paper) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left >= box.right)
        return {0, 0, 0, 0};
    return box;
}

int DibCanvas::count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            n += at(x, y) == color;
    return n;
}

bool write_png(const std::string& path, HDC dc, int width, int height) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here with a nonzero result, so a failure in the calls
    // below ends in this branch.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A pixel the context cannot read comes back as CLR_INVALID, all bits set, and is
            // written as white.
            COLORREF c = GetPixel(dc, x, y);
            row[x * 3] = GetRValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetBValue(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

bool read_png(const std::string& path, int& width, int& height, std::vector<COLORREF>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr))
        return false;
    // The outputs are touched only after decoding has succeeded, so a failed read leaves the
    // caller's values as they were.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.clear();
    for (size_t i = 0; i + 2 < buffer.size(); i += 3)
        pixels.push_back(RGB(buffer[i], buffer[i + 1], buffer[i + 2]));
    return true;
}

std::string output_path(const std::string& name) {
    return std::string(ZIRK_BINARY_DIR) + "/" + name;
}

} // namespace gdi_test
