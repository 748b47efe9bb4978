/*
 * Takes inflated image data one byte at a time and builds an RGBA image from it. begin checks the
 * header fields and allocates the buffers; after that put receives first the filter byte of a row
 * and then its data, which is unfiltered against the rows kept so far and turned into pixels as
 * soon as enough bits are in. The end of a row swaps the two row buffers and may start the next
 * Adam7 pass. Palette, palette alpha and colour key are read from the sink while pixels are
 * stored, so they must be in place before the data arrives.
 */
#include "toolkit/base/png/png_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace toolkit {

namespace {

enum ColourType : std::uint32_t { kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6 };

// The colour type and bit depth pairs this decoder reads; begin refuses every other pair.
bool format_accepted(std::uint32_t colour_type, std::uint32_t bit_depth) {
    switch (colour_type) {
    case kGrey:
        return bit_depth == 1 || bit_depth == 8;
    case kRgb:
        return bit_depth == 8 || bit_depth == 16;
    case kPalette:
        return bit_depth == 4 || bit_depth == 8;
    case kGreyAlpha:
    case kRgba:
        return bit_depth == 8;
    default:
        return false;
    }
}

// Grey and palette images fall to the default of one channel; begin has already refused unknown
// colour types.
std::uint32_t channels_of(std::uint32_t colour_type) {
    switch (colour_type) {
    case kRgb:
        return 3;
    case kGreyAlpha:
        return 2;
    case kRgba:
        return 4;
    default:
        return 1;
    }
}

// Where the first pixel of a pass lies in the image and how far apart its neighbours are.
struct PassLayout {
    std::uint32_t x_origin, x_step, y_origin, y_step;
};

constexpr std::array<PassLayout, 7> kAdam7 = {{
    {0, 8, 0, 8},
    {4, 8, 0, 8},
    {0, 4, 4, 8},
    {2, 4, 0, 4},
    {0, 2, 2, 4},
    {1, 2, 0, 2},
    {0, 1, 1, 2},
}};

// A pass_ above this means an interlaced image is complete, and put refuses further bytes.
constexpr std::uint32_t kLastPass = 7;

// Divides rounding up. Size 3 with origin 4 and step 8 gives 6 / 8 = 0 pixels, size 5 gives 8 / 8
// = 1. Adding the step first keeps the value from going below zero, as each origin is smaller than
// its step.
std::uint32_t pass_extent(std::uint32_t size, std::uint32_t origin, std::uint32_t step) {
    return static_cast<std::uint32_t>((std::uint64_t{size} + step - 1 - origin) / step);
}

// Picks the neighbour nearest to a + b - c. For 10, 20 and 15 the estimate is 15, so c wins. Ties
// go to a, then b; another order would rebuild different bytes than the encoder filtered.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc)
        return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Cleared memory makes pixels that never arrive transparent black. The owners free it with
// std::free, so it must come from the C allocator.
std::uint8_t* allocate_cleared(std::uint64_t bytes) {
    return static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
}

} // namespace

// The row pointers point into row_storage_, so they are dropped together with it. Without pixels_,
// put refuses bytes.
void PngDecoder::clear_image() {
    image_width_ = 0;
    image_height_ = 0;
    pixels_.reset();
    row_storage_.reset();
    current_row_ = previous_row_ = nullptr;
}

int PngDecoder::begin() {
    clear_image();
    if (!format_accepted(colour_type, bit_depth))
        return 0;
    constexpr std::uint32_t kMaxSide = std::numeric_limits<std::int32_t>::max();
    // Must come before the product below: with both sides under 2 to the power 31, width x height
    // x 4 stays within 64 bits.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return 0;
    const std::uint64_t pixel_bytes = std::uint64_t{width} * height * 4;
    if (pixel_bytes > kMaxPixelBytes)
        return 0;

    colour_type_ = colour_type;
    bit_depth_ = bit_depth;
    interlace_method_ = interlace_method;
    bits_per_pixel_ = channels_of(colour_type) * bit_depth;
    // Filters work on whole bytes: 1-bit grey gives 1 / 8 = 0 and is raised to 1, 16-bit RGB gives
    // 48 / 8 = 6.
    filter_unit_ = std::max<std::size_t>(1, bits_per_pixel_ / 8);
    // A row is padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    const std::uint64_t row_bytes = (std::uint64_t{width} * bits_per_pixel_ + 7) / 8;

    pixels_.reset(allocate_cleared(pixel_bytes));
    row_storage_.reset(allocate_cleared(2 * row_bytes));
    if (!pixels_ || !row_storage_) {
        clear_image();
        return 0;
    }
    current_row_ = row_storage_.get();
    previous_row_ = row_storage_.get() + row_bytes;

    image_width_ = static_cast<std::int32_t>(width);
    image_height_ = static_cast<std::int32_t>(height);
    row_filter_ = 0;
    column_ = -1;
    row_ = 0;
    row_position_ = 0;
    pixel_bytes_ = 0;
    // start_pass reads the image size, the interlace method and this number, so all three are set
    // before the call.
    pass_ = 1;
    start_pass();
    return 1;
}

// Sets up the geometry of the current pass; for Adam7, passes without pixels are skipped, as
// they carry no data at all.
void PngDecoder::start_pass() {
    const auto columns = static_cast<std::uint32_t>(image_width_);
    const auto rows = static_cast<std::uint32_t>(image_height_);
    if (interlace_method_ != 1) {
        pass_columns_ = columns;
        pass_rows_ = rows;
        x_origin_ = y_origin_ = 0;
        x_step_ = y_step_ = 1;
        return;
    }
    // A 1 x 1 image has a pixel in pass 1 alone; the next call then runs through passes 2 to 7 and
    // leaves pass_ at 8.
    for (; pass_ <= kLastPass; ++pass_) {
        const PassLayout& layout = kAdam7[pass_ - 1];
        x_origin_ = layout.x_origin;
        x_step_ = layout.x_step;
        y_origin_ = layout.y_origin;
        y_step_ = layout.y_step;
        pass_columns_ = pass_extent(columns, x_origin_, x_step_);
        pass_rows_ = pass_extent(rows, y_origin_, y_step_);
        if (pass_columns_ != 0 && pass_rows_ != 0)
            return;
    }
    pass_columns_ = pass_rows_ = 0;
}

int PngDecoder::put(std::uint8_t byte) {
    if (!pixels_ || pass_ > kLastPass || row_ >= pass_rows_)
        return 0;
    // The byte before each row names its filter. It counts neither as a pixel nor as row data.
    if (column_ < 0) {
        row_filter_ = byte;
        row_position_ = 0;
        pixel_bytes_ = 0;
        column_ = 0;
        return 1;
    }
    // begin accepts such interlace methods, but their first data byte is refused here, so the
    // image keeps its size and stays cleared.
    if (interlace_method_ > 1)
        return 0;
    current_row_[row_position_] = unfilter(byte, row_position_);
    ++row_position_;
    emit_pixels();
    // Counting pixels rather than bytes ends a packed row correctly even when its last byte holds
    // padding bits.
    if (column_ >= pass_columns_)
        end_row();
    return 1;
}

std::uint8_t PngDecoder::unfilter(std::uint8_t byte, std::size_t index) const {
    const std::size_t n = filter_unit_;
    const bool has_left = index >= n;
    // row_ starts again at 0 in each pass, so the last row of the pass before never serves as the
    // row above. Missing neighbours count as 0.
    const bool has_up = row_ > 0;
    const int left = has_left ? current_row_[index - n] : 0;
    const int up = has_up ? previous_row_[index] : 0;
    const int upper_left = has_left && has_up ? previous_row_[index - n] : 0;
    switch (row_filter_) {
    case 1:
        return static_cast<std::uint8_t>(byte + left);
    case 2:
        return static_cast<std::uint8_t>(byte + up);
    case 3:
        // The sum is taken as int, so 200 and 100 average to 150 instead of wrapping first.
        return static_cast<std::uint8_t>(byte + (left + up) / 2);
    case 4:
        return static_cast<std::uint8_t>(byte + paeth(left, up, upper_left));
    default:
        return byte;
    }
}

// A byte completes either some packed pixels (depths below 8, most significant bits first) or,
// once all bytes of a pixel are in, one whole pixel.
void PngDecoder::emit_pixels() {
    if (bits_per_pixel_ < 8) {
        const std::uint8_t packed = current_row_[row_position_ - 1];
        const std::uint32_t mask = (1u << bits_per_pixel_) - 1;
        // At 4 bits the shifts are 4 and 0, at 1 bit they run from 7 down to 0. The column test
        // drops the padding: a row of 10 one-bit pixels takes two from its second byte.
        for (int shift = 8 - static_cast<int>(bits_per_pixel_);
             shift >= 0 && column_ < pass_columns_; shift -= static_cast<int>(bits_per_pixel_)) {
            store_pixel(static_cast<std::uint32_t>(column_), nullptr, (packed >> shift) & mask);
            ++column_;
        }
        return;
    }
    if (++pixel_bytes_ == filter_unit_) {
        pixel_bytes_ = 0;
        store_pixel(static_cast<std::uint32_t>(column_),
                    current_row_ + row_position_ - filter_unit_, 0);
        ++column_;
    }
}

void PngDecoder::store_pixel(std::uint32_t pass_column, const std::uint8_t* samples,
                             std::uint32_t packed_sample) {
    // Column 1 of pass 2 lands at x = 4 + 1 x 8 = 12.
    const std::uint64_t x = x_origin_ + std::uint64_t{pass_column} * x_step_;
    const std::uint64_t y = y_origin_ + std::uint64_t{row_} * y_step_;
    std::uint8_t* out = pixels_.get() + (y * std::uint64_t(image_width_) + x) * 4;

    const std::size_t sample_bytes = bit_depth_ == 16 ? 2 : 1;
    // The full value of sample c (16-bit samples big-endian), and its most significant byte.
    auto value = [&](std::size_t c) -> std::int32_t {
        if (!samples)
            return static_cast<std::int32_t>(packed_sample);
        const std::uint8_t* s = samples + c * sample_bytes;
        return sample_bytes == 2 ? (s[0] << 8) | s[1] : s[0];
    };
    // Needs samples, so packed pixels must not come here; grey tests for that first.
    auto top_byte = [&](std::size_t c) { return samples[c * sample_bytes]; };

    switch (colour_type_) {
    case kGrey: {
        const std::int32_t grey = value(0);
        // Stretches packed samples over the full range: at 1 bit the factor is 255 / 1, so 1
        // becomes 255.
        const std::uint8_t level =
            samples ? top_byte(0)
                    : static_cast<std::uint8_t>(grey * (255 / ((1 << bit_depth_) - 1)));
        out[0] = out[1] = out[2] = level;
        out[3] = grey == colour_key[0] ? 0 : 255;
        break;
    }
    case kRgb: {
        // Compares full samples, so 16-bit colours that differ in their low bytes alone are told
        // apart although they are stored alike.
        const bool keyed =
            value(0) == colour_key[0] && value(1) == colour_key[1] && value(2) == colour_key[2];
        out[0] = top_byte(0);
        out[1] = top_byte(1);
        out[2] = top_byte(2);
        out[3] = keyed ? 0 : 255;
        break;
    }
    case kPalette: {
        const std::uint32_t index = static_cast<std::uint32_t>(value(0));
        // An index beyond the palette leaves the pixel as it was (cleared).
        if (index >= palette_count())
            break;
        std::memcpy(out, &palette[index * 3], 3);
        // The alpha table may be shorter than the palette; entries past its end are opaque.
        out[3] = index < palette_alpha.size() ? palette_alpha[index] : 255;
        break;
    }
    case kGreyAlpha:
        out[0] = out[1] = out[2] = top_byte(0);
        out[3] = top_byte(1);
        break;
    case kRgba:
        for (std::size_t c = 0; c < 4; ++c)
            out[c] = top_byte(c);
        break;
    default:
        break;
    }
}

void PngDecoder::end_row() {
    column_ = -1;
    // The finished row becomes the row above without copying. The other buffer still holds older
    // data, which is overwritten byte by byte before unfilter reads it.
    std::swap(current_row_, previous_row_);
    ++row_;
    // A non-interlaced image leaves row_ at pass_rows_ instead, which makes put refuse surplus
    // bytes.
    if (interlace_method_ == 1 && row_ >= pass_rows_) {
        row_ = 0;
        ++pass_;
        start_pass();
    }
}

std::span<const std::uint8_t> PngDecoder::pixels() const {
    if (!pixels_)
        return {};
    return {pixels_.get(), std::size_t(image_width_) * std::size_t(image_height_) * 4};
}

bool PngDecoder::copy_to_dib(std::span<std::uint8_t> bits) const {
    const std::span<const std::uint8_t> source = pixels();
    if (bits.size() < source.size())
        return false;
    const std::size_t stride = std::size_t(image_width_) * 4;
    for (std::int32_t y = 0; y < image_height_; ++y) {
        const std::uint8_t* from = source.data() + std::size_t(y) * stride;
        // Row 0 of the image goes to the last row of the bitmap; at height 3, row 0 lands in row
        // 2.
        std::uint8_t* to = bits.data() + std::size_t(image_height_ - 1 - y) * stride;
        for (std::size_t i = 0; i < stride; i += 4) {
            to[i] = from[i + 2];
            to[i + 1] = from[i + 1];
            to[i + 2] = from[i];
            to[i + 3] = from[i + 3];
        }
    }
    return true;
}

void PngDecoder::flip_vertical() {
    if (!pixels_)
        return;
    const std::size_t stride = std::size_t(image_width_) * 4;
    // Stops at half the height, as going further would swap the rows back. The middle row of an
    // odd height stays where it is.
    for (std::int32_t y = 0; y < image_height_ / 2; ++y)
        std::swap_ranges(pixels_.get() + std::size_t(y) * stride,
                         pixels_.get() + std::size_t(y + 1) * stride,
                         pixels_.get() + std::size_t(image_height_ - 1 - y) * stride);
}

} // namespace toolkit
