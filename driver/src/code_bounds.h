// How many entries of a code record may be read: `count` kept inside the record, so that a
// damaged count never reads past its 200 durations.
#pragma once

#include "driver/Tarvel.h"

// A negative count holds nothing; a count above 200 holds the 200 entries there are.
inline unsigned EntryCount(const IrCodeBuffer* code) {
    if (code->count <= 0)
        return 0;
    if (code->count > IrCodeBuffer::capacity)
        return IrCodeBuffer::capacity;
    return static_cast<unsigned>(code->count);
}
