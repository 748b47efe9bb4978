/*
 * Walks the chunks of a PNG in file order, copies header, palette and transparency into the sink's
 * fields and joins the payloads of all data chunks in one buffer. The zlib stream may be split
 * between data chunks at any byte, which is why it is inflated only after the walk. By then the
 * fields are filled, so the sink's begin can judge them before inflate feeds it. The overload that
 * takes a path loads the file into memory and calls the other one.
 */
#include "toolkit/base/png/read_png.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <vector>

#include "toolkit/base/png/inflate.h"

namespace toolkit {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {137, 'P', 'N', 'G', 13, 10, 26, 10};

// Packs the letters high byte first, so the result equals big_endian32 of a chunk's type field:
// IHDR becomes 0x49484452. The casts to an unsigned byte keep a negative char from spreading its
// sign bits.
constexpr std::uint32_t chunk_type(const char (&name)[5]) {
    return (std::uint32_t(std::uint8_t(name[0])) << 24) |
           (std::uint32_t(std::uint8_t(name[1])) << 16) |
           (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}

constexpr std::uint32_t kHeader = chunk_type("IHDR");
constexpr std::uint32_t kPalette = chunk_type("PLTE");
constexpr std::uint32_t kData = chunk_type("IDAT");
constexpr std::uint32_t kEnd = chunk_type("IEND");
constexpr std::uint32_t kTransparency = chunk_type("tRNS");

constexpr std::uint32_t kColourGrey = 0;
constexpr std::uint32_t kColourRgb = 2;
constexpr std::uint32_t kColourPalette = 3;

// Widened before shifting, since a byte of 128 or more shifted by 24 would not fit a signed int.
std::uint32_t big_endian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::int32_t big_endian16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

void read_header(ImageSink& sink, std::span<const std::uint8_t> data) {
    // A header that is too short leaves the sink's fields as they were, and begin then judges
    // those.
    if (data.size() < 13)
        return;
    sink.width = big_endian32(&data[0]);
    sink.height = big_endian32(&data[4]);
    sink.bit_depth = data[8];
    sink.colour_type = data[9];
    sink.compression_method = data[10];
    sink.filter_method = data[11];
    sink.interlace_method = data[12];
}

// The layout of the data depends on the colour type, so the header chunk must have been read
// before this one.
void read_transparency(ImageSink& sink, std::span<const std::uint8_t> data) {
    switch (sink.colour_type) {
    case kColourGrey:
        if (data.size() >= 2)
            sink.colour_key[0] = big_endian16(&data[0]);
        break;
    case kColourRgb:
        if (data.size() >= 6)
            for (int i = 0; i < 3; ++i)
                sink.colour_key[i] = big_endian16(&data[2 * i]);
        break;
    case kColourPalette:
        sink.palette_alpha.assign(data.begin(), data.end());
        break;
    default:
        break;
    }
}

} // namespace

int read_png(ImageSink& sink, std::span<const std::uint8_t> file) {
    if (file.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), file.begin()))
        return -1;

    std::vector<std::uint8_t> image_data;
    std::size_t position = kSignature.size();
    // Every chunk must lie whole inside the file; the first one that does not ends the chunk
    // stream as if the end chunk had come, and what was gathered is decoded.
    for (;;) {
        // position never passes the end of the file, so this subtraction cannot wrap.
        if (file.size() - position < 8)
            break;
        const std::uint32_t length = big_endian32(&file[position]);
        const std::uint32_t type = big_endian32(&file[position + 4]);
        position += 8;
        // The length is tested first, which keeps the second subtraction from wrapping; the 4
        // bytes are the CRC.
        if (length > file.size() - position || file.size() - position - length < 4)
            break;
        const std::span<const std::uint8_t> data = file.subspan(position, length);
        position += std::size_t{length} + 4; // the CRC is not checked
        if (type == kEnd)
            break;
        if (type == kData) {
            image_data.insert(image_data.end(), data.begin(), data.end());
        } else if (type == kHeader) {
            read_header(sink, data);
        } else if (type == kPalette) {
            if (length % 3 != 0)
                return -1;
            sink.palette.assign(data.begin(), data.end());
        } else if (type == kTransparency) {
            read_transparency(sink, data);
        }
        // Gamma and every other chunk are skipped: no gamma correction is applied.
    }

    // A refused image still counts as a readable file, and its data is not inflated.
    if (sink.begin() != 1)
        return 1;
    // The result is dropped on purpose of the contract above read_png: pixels decoded before the
    // damage stay in the sink.
    inflate(sink, static_cast<std::uint32_t>(image_data.size()), image_data.data());
    sink.finish();
    return 1;
}

int read_png(ImageSink& sink, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -1;
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
    if (in.bad())
        return -1;
    return read_png(sink, std::span<const std::uint8_t>(file));
}

} // namespace toolkit
