// GIF files through giflib: the first frame on its logical screen.
#include <gif_lib.h>

#include <memory>

#include "platform/media/picture_decoders.h"

namespace handheld::media {
namespace {

// Walks a GIF's records up to its first image and paints that image onto a canvas of palette
// indices the size of the logical screen. decode_gif drives the walk: extensions met before the
// image may set a transparent index, which picks the canvas fill, and read_frame then lays the
// frame's rows over it. giflib pulls its bytes through read_from_source, which finds the
// ByteSource in UserData, so that source must outlive the GifFileType. A failed step gives up the
// whole picture.
int read_from_source(GifFileType* gif, GifByteType* buffer, int size) {
    if (size <= 0)
        return 0;
    auto* in = static_cast<ByteSource*>(gif->UserData);
    return static_cast<int>(in->read(buffer, static_cast<size_t>(size)));
}

// Lets decode_gif return early at any step without leaking the decoder; the close error is dropped
// because it cannot change the result.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

std::vector<RGBQUAD> palette_of(const ColorMapObject* map) {
    std::vector<RGBQUAD> palette;
    if (!map || !map->Colors || map->ColorCount <= 0) {
        // No colour table at all: a grey ramp stands in.
        for (int i = 0; i < 256; ++i) {
            auto v = static_cast<BYTE>(i);
            palette.push_back(RGBQUAD{v, v, v, 0});
        }
        return palette;
    }
    // Pixels are single bytes, so entries past 256 could not be addressed.
    const int count = map->ColorCount > 256 ? 256 : map->ColorCount;
    for (int i = 0; i < count; ++i) {
        const GifColorType& c = map->Colors[i];
        palette.push_back(RGBQUAD{c.Blue, c.Green, c.Red, 0});
    }
    return palette;
}

// The transparent index of a graphic control block, or -1.
int transparent_index(const GifByteType* block) {
    // Byte 0 is the block's length, bit 0 of byte 1 tells whether a transparent index is given,
    // and byte 4 holds it. The length test makes byte 4 readable.
    if (block && block[0] >= 4 && (block[1] & 0x01))
        return block[4];
    return -1;
}

// Skips an extension's remaining sub-blocks; false on a read error.
bool finish_extension(GifFileType* gif, GifByteType* block) {
    // giflib sets block to null after the last sub-block. Stopping sooner would make the next
    // DGifGetRecordType read extension data as a record type.
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
            return false;
    }
    return true;
}

// Row order of a frame: interlaced frames arrive in four passes.
int frame_row(int line, int height, bool interlaced) {
    if (!interlaced)
        return line;
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        int rows =
            height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (line < rows)
            return kStart[pass] + line * kStep[pass];
        line -= rows;
    }
    // Not reached while line is from 0 to height - 1, since the four passes together cover each
    // row once.
    return 0;
}

bool read_frame(GifFileType* gif, DecodedImage& image) {
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return false;
    const GifImageDesc& d = gif->Image;
    // A negative offset would write before the canvas; one past the right or bottom edge is
    // clipped in the loop below.
    if (!picture_size_ok(d.Width, d.Height) || d.Left < 0 || d.Top < 0)
        return false;
    // The frame's own colour table takes precedence over the file's global one.
    image.palette = palette_of(d.ColorMap ? d.ColorMap : gif->SColorMap);
    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    for (int i = 0; i < d.Height; ++i) {
        if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR)
            return false;
        // Rows below the canvas are still read, because giflib delivers lines in sequence and a
        // later interlaced line may lie higher up.
        const int64_t y = int64_t{d.Top} + frame_row(i, d.Height, d.Interlace);
        if (y >= image.height)
            continue;
        uint8_t* row = image.row(static_cast<int>(y));
        for (int x = 0; x < d.Width && int64_t{d.Left} + x < image.width; ++x)
            row[d.Left + x] = line[static_cast<size_t>(x)];
    }
    return true;
}

} // namespace

std::optional<DecodedImage> decode_gif(ByteSource& in, COLORREF transparent_color) {
    int error = 0;
    GifPtr gif(DGifOpen(&in, read_from_source, &error));
    if (!gif || !picture_size_ok(gif->SWidth, gif->SHeight))
        return std::nullopt;
    DecodedImage image;
    image.width = gif->SWidth;
    image.height = gif->SHeight;
    image.indexed = true;
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return std::nullopt;
        if (type == TERMINATE_RECORD_TYPE)
            return std::nullopt; // no frame at all
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return std::nullopt;
            // The last control block before the image counts; one without the transparency bit
            // sets the index back to -1.
            if (code == GRAPHICS_EXT_FUNC_CODE)
                transparent = transparent_index(block);
            if (!finish_extension(gif.get(), block))
                return std::nullopt;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            return std::nullopt;
        // The canvas is filled this late because the fill depends on the extensions read so far.
        const int fill = transparent >= 0 ? transparent : gif->SBackGroundColor;
        image.pixels.assign(image.row_bytes() * static_cast<size_t>(image.height),
                            static_cast<uint8_t>(fill));
        if (!read_frame(gif.get(), image))
            return std::nullopt;
        break;
    }
    if (transparent >= 0 && transparent_color != CLR_INVALID) {
        // The index may lie past the table: index 200 with 16 colours grows the palette to 201
        // entries, the new ones black.
        if (image.palette.size() <= static_cast<size_t>(transparent))
            image.palette.resize(static_cast<size_t>(transparent) + 1, RGBQUAD{0, 0, 0, 0});
        image.palette[static_cast<size_t>(transparent)] =
            RGBQUAD{GetBValue(transparent_color), GetGValue(transparent_color),
                    GetRValue(transparent_color), 0};
    }
    return image;
}

} // namespace handheld::media
