/*
 * Turns a picture name into a bitmap by trying one source after another until `out` is filled.
 * Archive entries and most files go through decode_stream, which lets the platform library pull
 * bytes from a stream; load_zipped_image and load_png_file use the toolkit's own readers instead.
 * For the loaders that return bool, true means that the search may go on, not that a picture was
 * found, so callers must look at `out` as well. The finished bitmap is handed to the caller, who
 * then has to delete it.
 */
#include "toolkit/base/picture/picture_sources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/media/image_decode.h"
#include "toolkit/base/io/file.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/path/path_macros.h"
#include "toolkit/base/path/paths.h"
#include "toolkit/base/picture/bmp_source.h"
#include "toolkit/base/png/png_decoder.h"
#include "toolkit/base/png/read_png.h"
#include "toolkit/base/screen/screen_dc.h"
#include "toolkit/base/text/ansi.h"
#include "toolkit/base/zip/zip_reader.h"

namespace {

constexpr DWORD decode_buffer_bytes = 4096;
constexpr int decode_scale_percent = 100;
constexpr int decode_largest_side = 10000;

DWORD read_from_stream(LPSTR buffer, DWORD size, LPARAM user) {
    // The user value is the stream pointer that decode_stream put in lParam; the stream outlives
    // the call because decoding ends before decode_stream returns.
    return reinterpret_cast<OctetStreamIn*>(user)->read(buffer, size);
}

void ignore_progress(IImageRender*, BOOL, LPARAM) {}

// Files are opened by their ANSI name, as the handheld's narrow file calls would see it.
std::wstring ansi_file_path(const std::wstring& path) {
    return widen(expanded_narrow_path(path));
}

} // namespace

// The library asks for data in blocks of up to 4096 bytes through read_from_stream. A depth of 0
// selects the screen's bits per pixel. The result code and the bitmap are reported separately, so
// a caller can tell a failed decode from one that gave no bitmap.
HBITMAP decode_stream(OctetStreamIn& in, int depth, bool& decoded) {
    ScreenDC screen;
    std::vector<BYTE> buffer(decode_buffer_bytes);
    HBITMAP bitmap = nullptr;
    DecompressImageInfo info{};
    info.dwSize = sizeof info;
    info.pbBuffer = buffer.data();
    info.dwBufferMax = decode_buffer_bytes;
    info.dwBufferCurrent = 0;
    info.phBM = &bitmap;
    info.ppImageRender = nullptr;
    info.iBitDepth = depth != 0 ? depth : GetDeviceCaps(screen.get(), BITSPIXEL);
    info.lParam = reinterpret_cast<LPARAM>(&in);
    info.hdc = screen.get();
    info.iScale = decode_scale_percent;
    info.iMaxWidth = decode_largest_side;
    info.iMaxHeight = decode_largest_side;
    info.pfnGetData = read_from_stream;
    info.pfnImageProgress = ignore_progress;
    info.crTransparentOverride = CLR_INVALID;
    // The result is an HRESULT, where negative values are failures.
    decoded = DecompressImageIndirect(&info) >= 0;
    return bitmap;
}

bool decode_zip_entry(ZipReader& archive, const std::wstring& entry, int depth, HBITMAP& out) {
    // `out` is left untouched for a missing entry, so load_image_any simply moves on to its next
    // source.
    if (!archive.find(entry)) {
        return true;
    }
    bool decoded = false;
    out = decode_stream(archive, depth, decoded);
    return decoded;
}

HBITMAP decode_file(const std::wstring& path, int depth) {
    File file(ansi_file_path(path), 0);
    if (!file.ok()) {
        return nullptr;
    }
    // The flag is dropped here; callers judge a file by the returned bitmap alone.
    bool decoded = false;
    return decode_stream(file, depth, decoded);
}

bool load_zipped_image(ZipReader& archive, const std::wstring& entry, HBITMAP& out) {
    if (!archive.find(entry)) {
        return true;
    }
    std::optional<BmpLayout> layout = read_bmp_layout(archive);
    if (!layout) {
        return true;
    }
    // Pixel data may start later than the end of what read_bmp_layout consumed, so the gap is
    // skipped. With pixel_offset 1078 and the reader at 54, 1024 bytes are skipped, or just the
    // remaining bytes if there are fewer. An offset at or before the position skips nothing.
    const uint32_t position = archive.tell();
    if (layout->pixel_offset > position) {
        archive.skip(static_cast<int32_t>(
            std::min<uint32_t>(layout->pixel_offset - position, archive.remaining())));
    }
    log_stream() << "load_zipped_image: " << entry << " - " << static_cast<int>(layout->pixel_bytes)
                 << "\n";
    out = read_bmp_pixels(archive, *layout);
    return true;
}

bool load_png_file(const std::wstring& file_name, const std::wstring& folder, HBITMAP& out) {
    File file(ansi_file_path(join_path(folder, file_name)), 0);
    if (!file.ok()) {
        return true;
    }
    std::vector<uint8_t> bytes(file.size());
    // Shrinks the buffer to the bytes really read, so a short read does not pass zero filler to
    // the decoder.
    bytes.resize(file.read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    toolkit::PngDecoder decoder;
    toolkit::read_png(decoder, bytes);
    const int32_t width = decoder.image_width();
    const int32_t height = decoder.image_height();
    // The decoder's size is the test for success here; read_png's own result is not used.
    if (width == 0 || height == 0) {
        return true;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // bottom-up, as the decoder's copy expects
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A section without a pixel pointer cannot be filled, so it is deleted and `out` stays as it
    // was.
    if (!section || !bits) {
        if (section) {
            DeleteObject(section);
        }
        return true;
    }
    // Rows of 32-bit pixels are already multiples of four bytes and need no padding, so a 10 by 3
    // picture takes exactly 120 bytes. The factors are widened first to keep the product out of
    // 32-bit arithmetic.
    const size_t byte_count = size_t(width) * size_t(height) * 4;
    decoder.copy_to_dib({static_cast<uint8_t*>(bits), byte_count});
    out = section;
    return true;
}

// The order of the calls is the priority of the sources, and `out` is tested after each so that a
// later source cannot overwrite a bitmap already found.
bool load_image_any(const std::wstring& name, const std::wstring& folder, ZipReader& archive,
                    int depth, HBITMAP& out) {
    if (out) {
        return true;
    }
    if (!decode_zip_entry(archive, name + L".gif", depth, out)) {
        return false;
    }
    if (out) {
        return true;
    }
    if (!decode_zip_entry(archive, name + L".bmp", depth, out)) {
        return false;
    }
    if (out) {
        return true;
    }
    // Reached when the entry is missing or the library reported success without a bitmap; a failed
    // decode has already returned false.
    if (!load_zipped_image(archive, name + L".bmp", out)) {
        return false;
    }
    if (out) {
        return true;
    }
    // load_png_file returns true in every case, so the condition tests `out` instead.
    if (load_png_file(name + L".png", folder, out); out) {
        return true;
    }
    const std::wstring bmp_path = expanded_path(join_path(folder, name + L".bmp"));
    log_stream() << "load_image_any 10 fullname ='" << bmp_path << "'\n";
    if ((out = decode_file(bmp_path, 0))) {
        return true;
    }
    if ((out = decode_file(join_path(folder, name + L".gif"), 0))) {
        return true;
    }
    // The last source ends the search with true even when it gives null, so true with an empty
    // `out` means that no source had the picture.
    out = decode_file(join_path(folder, name + L".jpg"), 0);
    return true;
}
