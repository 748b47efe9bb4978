/*
 * Passes each frame on to the presenter it wraps and keeps an unscaled copy, which can be written
 * out as a PNG. The frame loop drives it through present and poll; poll ends the run by returning
 * false once the deadline has passed. save_png reads what the last present left, so it yields a
 * picture only after a frame was shown. The PNG is built under a temporary name and renamed only
 * when complete.
 */
#include "platform/host/recording_presenter.h"

#include <png.h>

#include <cstdio>
#include <system_error>

namespace handheld::host {

RecordingPresenter::RecordingPresenter(Presenter& shown,
                                       std::optional<std::chrono::milliseconds> quit_after)
    : shown_(shown) {
    // The time counts from construction, not from the first frame or poll, so setup done in
    // between uses some of it up.
    if (quit_after)
        deadline_ = std::chrono::steady_clock::now() + *quit_after;
}

void RecordingPresenter::present(const gdi::Surface& screen) {
    shown_.present(screen);
    width_ = screen.width();
    height_ = screen.height();
    // Scale 1 keeps one pixel per handheld pixel, whatever scale the wrapped presenter shows.
    scale_frame(screen, 1, frame_);
}

bool RecordingPresenter::poll(InputSink& sink, std::chrono::milliseconds wait) {
    if (deadline_) {
        auto now = std::chrono::steady_clock::now();
        if (now >= *deadline_) {
            timed_out_ = true;
            return false;
        }
        // The cast drops fractions, so the added millisecond keeps the last wait from becoming
        // zero and the loop from spinning: 0.4 ms left gives 1, and 5.4 gives 6.
        wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                  *deadline_ - now + std::chrono::milliseconds(1)));
    }
    return shown_.poll(sink, wait);
}

bool RecordingPresenter::save_png(const std::filesystem::path& path) const {
    if (frame_.empty())
        return false;
    return write_png(frame_, width_, height_, path);
}

namespace {

bool write_png_file(const std::vector<uint32_t>& pixels, int width, int height, FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        const uint32_t* source = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // The cast keeps the low eight bits: 0x00123456 gives 0x12, 0x34 and 0x56.
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(source[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(source[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool write_png(const std::vector<uint32_t>& pixels, int width, int height,
               const std::filesystem::path& path) {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        return false;
    std::filesystem::path part = path;
    part += ".part";
    FILE* file = std::fopen(part.c_str(), "wb");
    if (!file)
        return false;
    bool written = write_png_file(pixels, width, height, file);
    // fclose stands first so that the file is closed even after a failed write; it also flushes
    // buffered data, so its own failure counts too.
    written = std::fclose(file) == 0 && written;
    std::error_code ec;
    if (written)
        std::filesystem::rename(part, path, ec);
    if (!written || ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

} // namespace handheld::host
