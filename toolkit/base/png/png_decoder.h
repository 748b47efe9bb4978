// The ImageSink that turns inflated PNG image data into 32-bit pixels: it undoes the row filters
// and the Adam7 interlacing and keeps only two rows of filtered data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "toolkit/base/png/image_sink.h"

namespace toolkit {

class PngDecoder : public ImageSink {
  public:
    // Largest pixel store begin accepts (width x height x 4 bytes).
    static constexpr std::uint64_t kMaxPixelBytes = std::uint64_t{1} << 28;

    PngDecoder() = default;
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    int begin() override;
    int put(std::uint8_t byte) override;
    int finish() override { return 1; }

    // Both 0 while no image has been accepted.
    std::int32_t image_width() const { return image_width_; }
    std::int32_t image_height() const { return image_height_; }

    // Four bytes per pixel, R, G, B, A (not premultiplied), rows top to bottom.
    std::span<const std::uint8_t> pixels() const;

    // Fills the bits of a bottom-up 32-bit bitmap of the image's size (B, G, R, A per pixel).
    // False, writing nothing, when the bits are too small for the image.
    bool copy_to_dib(std::span<std::uint8_t> bits) const;

    void flip_vertical();

  private:
    struct FreeBytes {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };

    void clear_image();
    void start_pass();
    void end_row();
    std::uint8_t unfilter(std::uint8_t byte, std::size_t index) const;
    void emit_pixels();
    void store_pixel(std::uint32_t pass_column, const std::uint8_t* samples,
                     std::uint32_t packed_sample);

    std::int32_t image_width_ = 0;
    std::int32_t image_height_ = 0;
    std::unique_ptr<std::uint8_t[], FreeBytes> pixels_;

    // The header as begin accepted it; later changes to the sink's fields do not reach here.
    std::uint32_t colour_type_ = 0;
    std::uint32_t bit_depth_ = 0;
    std::uint32_t interlace_method_ = 0;
    // Layout of one pixel in the filtered data.
    std::uint32_t bits_per_pixel_ = 0;
    std::size_t filter_unit_ = 1; // bytes per pixel, at least 1

    std::uint8_t row_filter_ = 0;
    std::int64_t column_ = -1;     // next pixel of the row, -1 while the filter byte is due
    std::uint32_t row_ = 0;        // row within the current pass
    std::size_t row_position_ = 0; // next byte of the row
    std::size_t pixel_bytes_ = 0;  // bytes of the pixel being gathered that have arrived
    std::uint32_t pass_ = 1;       // 1 to 7 for Adam7; a non-interlaced image is one pass

    // Geometry of the current pass: its size and where its pixels lie in the image.
    std::uint32_t pass_columns_ = 0;
    std::uint32_t pass_rows_ = 0;
    std::uint32_t x_origin_ = 0, x_step_ = 1, y_origin_ = 0, y_step_ = 1;

    std::unique_ptr<std::uint8_t[], FreeBytes> row_storage_;
    std::uint8_t* current_row_ = nullptr;
    std::uint8_t* previous_row_ = nullptr;
};

} // namespace toolkit
