// The repeat analysis over arbitrary records: it must stay inside the record and keep its
// results consistent, whatever count and durations it is given. Input: a 16-bit signed count,
// a 16-bit signed repeat start, then up to 200 durations of 32 bits, all little-endian.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "driver/src/repeat_analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    // The record alone on the heap, so that any read past it is caught.
    auto code = std::make_unique<IrCodeBuffer>();
    std::memset(code.get(), 0, sizeof(IrCodeBuffer));
    code->count = static_cast<int16_t>(data[0] | data[1] << 8);
    code->repeatStart = static_cast<int16_t>(data[2] | data[3] << 8);
    size_t bytes = size - 4 < sizeof code->durations ? size - 4 : sizeof code->durations;
    std::memcpy(code->durations, data + 4, bytes);
    const int32_t count = code->count;
    const int32_t repeatStart = code->repeatStart;
    AnalyseRepeats(code.get());
    if (code->count != count) {
        // The count only ever shrinks to the end of a frame inside the record.
        if (code->count <= 0 || code->count > count || code->count > IrCodeBuffer::capacity)
            std::abort();
    }
    if (code->repeatStart != repeatStart &&
        (code->repeatStart < 0 || code->repeatStart > code->count))
        std::abort();
    return 0;
}
