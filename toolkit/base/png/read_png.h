// Reads a PNG file into an ImageSink: keeps the header, palette and transparency chunks, gathers
// all image data and inflates it once into the sink.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "toolkit/base/png/image_sink.h"

namespace toolkit {

// The whole file's bytes. Returns -1 when the signature differs or a palette chunk's length is
// not a multiple of 3, else 1 (also when the sink refuses the image or the data is damaged: the
// decoder's image size tells whether there is an image).
int read_png(ImageSink& sink, std::span<const std::uint8_t> file);

// The file at a host path, opened for binary reading; -1 also when it cannot be read.
int read_png(ImageSink& sink, const std::string& path);

} // namespace toolkit
