// The three picture readers of the image library. Each takes the stream just before its
// signature and returns the whole first picture, or nothing when the data is damaged,
// truncated, of a kind it does not read, or larger than the limits of decoded_image.h.
#pragma once

#include <optional>

#include "platform/media/byte_source.h"
#include "platform/media/decoded_image.h"

namespace handheld::media {

std::optional<DecodedImage> decode_bmp(ByteSource& in);
// Transparent pixels take `transparent_color` when it is not CLR_INVALID, else their own
// palette colour; the area the first frame leaves uncovered takes the transparent index (when
// the frame has one) or the background index.
std::optional<DecodedImage> decode_gif(ByteSource& in, COLORREF transparent_color);
std::optional<DecodedImage> decode_jpeg(ByteSource& in);

} // namespace handheld::media
