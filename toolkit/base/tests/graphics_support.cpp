/*
 * Gives the graphics tests memory they can both draw into and read back, and encodes PNG fixtures
 * in memory. A Target selects a DIB section into a memory context, so what GDI draws through the
 * canvas lands in the same words that rgb and word read. The two PNG functions reduce their input
 * to plain sample bytes and share one libpng writer, which collects the encoded file in a string.
 */
#include "toolkit/base/tests/graphics_support.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace graphics_test {

Target::Target(int width, int height, uint32_t fill) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height stores row 0 first in memory, which the index y * width_ + x in word
    // relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) {
        bits_[i] = fill;
    }
    dc_ = CreateCompatibleDC(nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    canvas_ = std::make_unique<Canvas>(dc_, Point{0, 0}, Point{width, height});
}

Target::~Target() {
    // The order matters: the canvas goes while its context still exists, and the bitmap is
    // selected out before it is deleted, because GDI does not delete a bitmap that a context still
    // holds.
    canvas_.reset();
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

uint32_t Target::rgb(int x, int y) const {
    return word(x, y) & 0x00FFFFFFu;
}

uint32_t& Target::word(int x, int y) const {
    return bits_[y * width_ + x];
}

namespace {

void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flush(png_structp) {}

std::string write_png(int width, int height, int colour_type, int channels,
                      const std::vector<uint8_t>& samples) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here with a non-zero value; its structures are freed
    // before the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    png_set_write_fn(png, &out, append, flush);
    png_set_IHDR(png, info, width, height, 8, colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, samples.data() + size_t(y) * width * channels);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::string png_bytes(int width, int height, const Pixels& pixels) {
    std::vector<uint8_t> samples;
    for (uint32_t p : pixels) {
        // PNG stores R, G, B, A in that order, so the word 0xFF336699 becomes the bytes 33 66 99
        // FF.
        samples.push_back(static_cast<uint8_t>(p >> 16));
        samples.push_back(static_cast<uint8_t>(p >> 8));
        samples.push_back(static_cast<uint8_t>(p));
        samples.push_back(static_cast<uint8_t>(p >> 24));
    }
    return write_png(width, height, PNG_COLOR_TYPE_RGBA, 4, samples);
}

std::string grey_png_bytes(int width, int height, const std::vector<uint8_t>& grey) {
    return write_png(width, height, PNG_COLOR_TYPE_GRAY, 1, grey);
}

} // namespace graphics_test
