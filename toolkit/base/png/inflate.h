// The toolkit's zlib inflater: decompresses a whole zlib stream held in memory and hands every
// output byte, in order, to an ImageSink.
#pragma once

#include <cstdint>

#include "toolkit/base/png/image_sink.h"

namespace toolkit {

// Returns 1 after the end of the final block, 0 on any failure. Bytes already handed to the
// sink stay there. The Adler-32 trailer is not read.
int inflate(ImageSink& sink, std::uint32_t length, const std::uint8_t* data);

} // namespace toolkit
