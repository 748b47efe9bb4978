// JPEG files through libjpeg-turbo. A file that ends before the last row is refused rather than
// shown half grey.
#include "platform/media/picture_decoders.h"

#include <csetjmp>
#include <cstdio>

// After the platform's headers: the library defines TRUE and FALSE as macros.
#include <jpeglib.h>

namespace handheld::media {
namespace {

// Decodes a JPEG into 32-bit rows, feeding the library from a ByteSource through callbacks.
// decode_jpeg owns the library's structures, installs the callbacks and destroys the decompressor
// afterwards; run_decoder makes the calls that may fail, in the order the library needs. A library
// error jumps back into run_decoder, while running out of data is noted in ran_out and judged by
// decode_jpeg at the end.
constexpr size_t kChunk = 4096;
constexpr long kMaxDecoderMemory = 256L << 20;

// manager must stay the first member: the callbacks receive a pointer to it and cast that to the
// whole struct. JpegErrors relies on the same layout.
struct JpegSource {
    jpeg_source_mgr manager;
    ByteSource* in;
    bool ran_out;
    JOCTET buffer[kChunk];
};

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// Nothing to prepare: the zeroed manager has no bytes buffered, so the library asks for a fill at
// its first read.
void init_source(j_decompress_ptr) {}
void term_source(j_decompress_ptr) {}

// Returns TRUE even at the end, since FALSE would tell the library to suspend and wait for more
// data.
boolean fill_input_buffer(j_decompress_ptr info) {
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    size_t n = source->in->read(source->buffer, kChunk);
    if (n == 0) {
        // Hand the decoder an end marker so it stops cleanly; the decode is refused later.
        source->ran_out = true;
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        n = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = n;
    return TRUE;
}

void skip_input_data(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    if (count <= 0)
        return;
    // Skipping 10000 with 1000 buffered leaves 9000, then 4904 and 808 after full chunks of 4096;
    // the last 808 are stepped over below.
    while (static_cast<size_t>(count) > source->manager.bytes_in_buffer) {
        count -= static_cast<long>(source->manager.bytes_in_buffer);
        fill_input_buffer(info);
        // The buffer now holds the made-up end marker, which must stay for the decoder to find.
        if (source->ran_out)
            return;
    }
    source->manager.next_input_byte += count;
    source->manager.bytes_in_buffer -= static_cast<size_t>(count);
}

// The library does not allow this callback to return. The jump needs run_decoder to be still
// active.
[[noreturn]] void error_exit(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::longjmp(errors->escape, 1);
}

// Replaces the library's default, which prints to stderr.
void output_message(j_common_ptr) {}

// The libjpeg part, kept free of objects with destructors because errors leave it by longjmp.
bool run_decoder(jpeg_decompress_struct* info, JpegErrors* errors, JpegSource* source,
                 DecodedImage* image) {
    // Must come before the first library call, as any of them may jump here.
    if (setjmp(errors->escape))
        return false;
    jpeg_create_decompress(info);
    // Set after the create call, which clears the structure except for a few fields such as err.
    info->src = &source->manager;
    jpeg_read_header(info, TRUE);
    // The library has no conversion from CMYK or YCCK to the BGRX output chosen below.
    if (!picture_size_ok(info->image_width, info->image_height) ||
        info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
        return false;
    // Set between reading the header, which fills in defaults, and starting, which acts on them.
    info->out_color_space = JCS_EXT_BGRX;
    info->mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_start_decompress(info);
    image->width = static_cast<int>(info->output_width);
    image->height = static_cast<int>(info->output_height);
    image->indexed = false;
    while (info->output_scanline < info->output_height) {
        const auto y = static_cast<int>(info->output_scanline);
        // Grows row by row, so memory follows the data decoded. The row pointer is taken
        // afterwards because resize may move the buffer.
        image->pixels.resize(image->row_bytes() * static_cast<size_t>(y + 1));
        JSAMPROW row = image->row(y);
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return false;
    }
    return true;
}

} // namespace

std::optional<DecodedImage> decode_jpeg(ByteSource& in) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    // Fills in the default handlers, so the two replacements must follow it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = error_exit;
    errors.manager.output_message = output_message;

    JpegSource source{};
    source.in = &in;
    source.manager.init_source = init_source;
    source.manager.fill_input_buffer = fill_input_buffer;
    source.manager.skip_input_data = skip_input_data;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = term_source;

    DecodedImage image;
    // Checks ran_out even after success, because the made-up end marker lets the library finish a
    // cut-off file with filler rows.
    const bool ok = run_decoder(&info, &errors, &source, &image) && !source.ran_out;
    // Needed after failures too; info starts zeroed, so this also works if creation failed early.
    jpeg_destroy_decompress(&info);
    if (!ok)
        return std::nullopt;
    return image;
}

} // namespace handheld::media
