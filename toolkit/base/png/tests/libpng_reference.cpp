/*
 * Produces and reads PNG files for the tests in two ways: through libpng, which serves as the
 * yardstick, and chunk by chunk, which permits files libpng would not write. Both libpng
 * directions work on memory through callbacks. The public wrappers own the buffers and row
 * pointers, while the inner functions own the libpng structs and turn a libpng error into false.
 * Reading sets up the conversion to RGBA before any row buffer is sized. The builder starts from
 * the signature and appends chunks in the order they are called.
 */
#include "toolkit/base/png/tests/libpng_reference.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <stdexcept>
#include <zlib.h>

namespace png_test {

namespace {

// The io pointer is the Bytes object handed to png_set_write_fn. libpng calls this many times per
// file, so each call must append.
void append_to(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A null flush callback would make libpng use its stdio one, which takes the io pointer for a
// FILE.
void flush_nothing(png_structp) {}

struct ReadCursor {
    std::span<const std::uint8_t> data;
    std::size_t position = 0;
};

void read_from(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // The position never passes the size, so the subtraction cannot wrap, whereas position +
    // length could. png_error does not return: it jumps back to the setjmp in read_png, and the
    // copy below is not reached.
    if (cursor->data.size() - cursor->position < length)
        png_error(png, "read past the end");
    std::memcpy(data, cursor->data.data() + cursor->position, length);
    cursor->position += length;
}

// libpng reports errors by longjmp; every C++ object lives in the callers' frames.
bool write_png(const PngImageSpec& spec, std::vector<png_bytep>& row_pointers, Bytes& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The first pass gets 0 and goes on. A later libpng error lands here again with a non-zero
    // value, and the structs are freed on this path instead of at the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_to, flush_nothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bit_depth, spec.colour_type,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(spec.palette.data()),
                     static_cast<int>(spec.palette.size() / 3));
    png_color_16 key{};
    if (spec.key) {
        // Grey and red both take the first value. libpng writes the one that fits the colour type,
        // so a single assignment serves both kinds of image.
        key.gray = (*spec.key)[0];
        key.red = (*spec.key)[0];
        key.green = (*spec.key)[1];
        key.blue = (*spec.key)[2];
        png_set_tRNS(png, info, nullptr, 0, &key);
    } else if (!spec.palette_alpha.empty()) {
        png_set_tRNS(png, info, spec.palette_alpha.data(),
                     static_cast<int>(spec.palette_alpha.size()), nullptr);
    }
    // This only records a gAMA chunk. The samples are written unchanged.
    if (spec.gamma)
        png_set_gAMA_fixed(png, info, 45455);
    // With one filter bit every row uses that filter; with several, libpng chooses row by row.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, spec.filters);
    png_set_compression_level(png, spec.level);
    png_write_info(png, info);
    // The row pointers cover the full image even when it is interlaced, as png_write_image runs
    // over them once per pass.
    png_write_image(png, row_pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool read_header(png_structp png, png_infop info, ReadCursor& cursor, ReferenceImage& image) {
    png_set_read_fn(png, &cursor, read_from);
    png_read_info(png, info);
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    // Everything to 8-bit RGBA, the key and palette transparency as alpha, 16-bit samples cut to
    // their high byte; no gamma transformation is asked for, so none is applied.
    png_set_expand(png);
    // Expansion turns palettes and low-depth grey into 8-bit samples and "tRNS" into alpha. The
    // filler alpha 0xFF below then goes only to images that still have no alpha.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow all the transformation requests, since it makes png_get_rowbytes report the
    // converted row size and not the one in the file.
    png_read_update_info(png, info);
    // Guards the buffer read_png allocates: a width of 5 must give 20 bytes per row, or libpng
    // would write rows of another size into it.
    return png_get_rowbytes(png, info) == std::size_t{image.width} * 4;
}

bool read_png(ReadCursor& cursor, ReferenceImage& image, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // This failure is an ordinary return and not a jump, so the structs have to be freed here as
    // well.
    if (!read_header(png, info, cursor, image)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // The buffer gets its final size before row pointers are taken into it, because a later
    // reallocation would leave them dangling. Widening to size_t keeps the product from wrapping
    // at 32 bits.
    image.rgba.assign(std::size_t{image.width} * image.height * 4, 0);
    rows.resize(image.height);
    for (std::uint32_t y = 0; y < image.height; ++y)
        rows[y] = image.rgba.data() + std::size_t{y} * image.width * 4;
    png_read_image(png, rows.data());
    // Reads on to the end of the file, so an error after the last pixel also makes the whole read
    // fail.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

// Needs at least spec.height rows, each of the full packed length, because libpng trusts the
// pointers and knows no sizes.
Bytes write_png_with_libpng(const PngImageSpec& spec, const std::vector<Bytes>& rows) {
    std::vector<png_bytep> pointers;
    for (const Bytes& row : rows)
        pointers.push_back(const_cast<png_bytep>(row.data()));
    Bytes out;
    if (!write_png(spec, pointers, out))
        throw std::runtime_error("libpng could not write the image");
    return out;
}

std::optional<ReferenceImage> read_png_with_libpng(std::span<const std::uint8_t> file) {
    ReadCursor cursor{file};
    ReferenceImage image;
    std::vector<png_bytep> rows;
    if (!read_png(cursor, image, rows))
        return std::nullopt;
    return image;
}

PngFileBuilder::PngFileBuilder() : file_{137, 'P', 'N', 'G', 13, 10, 26, 10} {}

// The length field counts the data alone, while the CRC runs over type and data. A length of 13 is
// stored as 0, 0, 0, 13.
PngFileBuilder& PngFileBuilder::chunk(const std::string& type, std::span<const std::uint8_t> data) {
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        file_.push_back(static_cast<std::uint8_t>(length >> shift));
    // An index and not a pointer, as the inserts below may move the buffer.
    const std::size_t type_at = file_.size();
    file_.insert(file_.end(), type.begin(), type.end());
    file_.insert(file_.end(), data.begin(), data.end());
    const uLong crc = crc32(0, file_.data() + type_at, static_cast<uInt>(file_.size() - type_at));
    for (int shift = 24; shift >= 0; shift -= 8)
        file_.push_back(static_cast<std::uint8_t>(crc >> shift));
    return *this;
}

// Values go in unchecked, which lets tests write headers a decoder has to refuse.
PngFileBuilder& PngFileBuilder::header(std::uint32_t width, std::uint32_t height,
                                       std::uint8_t bit_depth, std::uint8_t colour_type,
                                       std::uint8_t interlace) {
    Bytes data;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(static_cast<std::uint8_t>(v >> shift));
    // The two zeros are the compression and filter methods.
    data.insert(data.end(), {bit_depth, colour_type, 0, 0, interlace});
    return chunk("IHDR", data);
}

PngFileBuilder& PngFileBuilder::image_data(std::span<const std::uint8_t> filtered_rows, int level) {
    return chunk("IDAT", zlib_compress(filtered_rows, {.level = level}));
}

PngFileBuilder& PngFileBuilder::end() {
    return chunk("IEND", {});
}

} // namespace png_test
