// The entry of the image library: picks the reader by the file's signature, then scales and
// converts what it read into a DIB section.
#include "platform/media/image_decode.h"

#include <cstring>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/media/picture_decoders.h"

namespace handheld::media {
namespace {

// Turns a picture stream into a bitmap handle. decompress runs the chain: kind_of looks at the
// leading bytes, decode_any calls the matching reader, output_size works out the final size, and
// image_to_bitmap builds the handle after a resize if one is needed. DecompressImageIndirect wraps
// this with argument checks, cleared outputs and the completion callback. decode_picture_file goes
// through that same public entry, with read_file supplying the bytes.
enum class Kind { unknown, bmp, gif, jpeg };

// Peeking leaves the bytes in the stream, since the readers start at the signature. The tests on n
// keep a short stream from matching on bytes it did not supply.
Kind kind_of(ByteSource& in) {
    uint8_t head[6] = {};
    size_t n = in.peek(head, sizeof head);
    if (n >= 2 && head[0] == 'B' && head[1] == 'M')
        return Kind::bmp;
    if (n >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0))
        return Kind::gif;
    if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return Kind::jpeg;
    return Kind::unknown;
}

std::optional<DecodedImage> decode_any(ByteSource& in, COLORREF transparent_color) {
    switch (kind_of(in)) {
    case Kind::bmp:
        return decode_bmp(in);
    case Kind::gif:
        return decode_gif(in, transparent_color);
    case Kind::jpeg:
        return decode_jpeg(in);
    case Kind::unknown:
        break;
    }
    return std::nullopt;
}

bool valid_depth(int depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// Sides are 64-bit because a large scale can exceed int before picture_size_ok has checked the
// result.
struct OutputSize {
    int64_t width;
    int64_t height;
};

// The size after the scale, shrunk to fit the maximum with the proportions kept.
OutputSize output_size(const DecodedImage& image, int scale, int max_width, int max_height) {
    if (scale <= 0)
        scale = 100;
    // The floor of 1 keeps a small scale from producing an empty picture: 50 pixels at 1 percent
    // would round down to 0.
    int64_t w = std::max<int64_t>(1, int64_t{image.width} * scale / 100);
    int64_t h = std::max<int64_t>(1, int64_t{image.height} * scale / 100);
    // A maximum of 0 or less sets no limit on that side.
    const int64_t mw = max_width > 0 ? max_width : w;
    const int64_t mh = max_height > 0 ? max_height : h;
    if (w > mw || h > mh) {
        // Compares the proportions without dividing. For 800x600 into 400x400, 800*400 exceeds
        // 600*400, so the width decides: h becomes 600*400/800 = 300, worked out before w is
        // overwritten.
        if (w * mh > h * mw) {
            h = std::max<int64_t>(1, h * mw / w);
            w = mw;
        } else {
            w = std::max<int64_t>(1, w * mh / h);
            h = mh;
        }
    }
    return {w, h};
}

HRESULT decompress(DecompressImageInfo& info) {
    const int depth =
        info.iBitDepth == 0 ? gdi::screen_surface()->bits_per_pixel() : info.iBitDepth;
    if (!valid_depth(depth))
        return E_INVALIDARG;
    ByteSource in(info.pfnGetData, info.lParam, info.pbBuffer, info.pbBuffer ? info.dwBufferMax : 0,
                  info.dwBufferCurrent);
    auto image = decode_any(in, info.crTransparentOverride);
    if (!image)
        return E_FAIL;
    const OutputSize size = output_size(*image, info.iScale, info.iMaxWidth, info.iMaxHeight);
    // Checked again after scaling, which can enlarge a picture the reader accepted; this also
    // makes the casts to int below fit.
    if (!picture_size_ok(size.width, size.height))
        return E_OUTOFMEMORY;
    if (size.width != image->width || size.height != image->height)
        image = resize_image(*image, static_cast<int>(size.width), static_cast<int>(size.height));
    HBITMAP bitmap = image_to_bitmap(*image, depth);
    if (!bitmap)
        return E_OUTOFMEMORY;
    *info.phBM = bitmap;
    return S_OK;
}

struct FileReader {
    HANDLE file;
};

// A failed read returns 0, the same as the end of the file, so the reader sees it as missing data.
DWORD read_file(LPSTR buffer, DWORD size, LPARAM user) {
    DWORD done = 0;
    auto* reader = reinterpret_cast<FileReader*>(user);
    if (!ReadFile(reader->file, buffer, size, &done, nullptr))
        return 0;
    return done;
}

} // namespace

HBITMAP decode_picture_file(LPCWSTR handheld_path, int depth) {
    HANDLE file = CreateFileW(handheld_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    FileReader reader{file};
    HBITMAP bitmap = nullptr;
    DecompressImageInfo info{};
    info.dwSize = sizeof info;
    info.phBM = &bitmap;
    info.iBitDepth = depth;
    // The reader and the bitmap variable live on this stack frame, which is enough because the
    // decode finishes within the call.
    info.lParam = reinterpret_cast<LPARAM>(&reader);
    info.iScale = 100;
    info.iMaxWidth = kMaxPictureSide;
    info.iMaxHeight = kMaxPictureSide;
    info.pfnGetData = read_file;
    info.crTransparentOverride = CLR_INVALID;
    HRESULT result = DecompressImageIndirect(&info);
    // Closed before SetLastError, so the close cannot replace the error code the caller is to see.
    CloseHandle(file);
    if (FAILED(result)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return bitmap;
}

} // namespace handheld::media

HRESULT DecompressImageIndirect(DecompressImageInfo* info) {
    if (!info || info->dwSize < sizeof(DecompressImageInfo) || !info->phBM || !info->pfnGetData)
        return E_INVALIDARG;
    *info->phBM = nullptr;
    // Both outputs are cleared before decoding, so a failure leaves null in them rather than the
    // caller's old values.
    if (info->ppImageRender)
        *info->ppImageRender = nullptr;
    HRESULT result = E_FAIL;
    // Pixel buffers are sized by the picture, so running out of memory becomes a result code here
    // instead of an exception in the caller.
    try {
        result = handheld::media::decompress(*info);
    } catch (const std::bad_alloc&) {
        result = E_OUTOFMEMORY;
    }
    // Called after success and failure alike, once *phBM is final, but not when the block itself
    // was rejected above.
    if (info->pfnImageProgress)
        info->pfnImageProgress(nullptr, TRUE, info->lParam);
    return result;
}
