#include "platform/hardware/transmitter_decoder.h"

#include <algorithm>

namespace handheld {

int64_t TransmitterDecoder::cycle_ns() const {
    if (pulses_ >= 2)
        return (last_rise_ - first_rise_ + (pulses_ - 1) / 2) / (pulses_ - 1);
    // One pulse: the carrier's duty is taken as half its cycle.
    return 2 * (last_fall_ - last_rise_);
}

void TransmitterDecoder::edge(int64_t t, bool level) {
    if (level == high_)
        return;
    high_ = level;
    if (!level) {
        if (in_burst_)
            last_fall_ = t;
        return;
    }
    if (in_burst_) {
        int64_t cycle = std::max<int64_t>(cycle_ns(), 1);
        if (t - last_fall_ <= separating_cycles * cycle) {
            ++pulses_;
            last_rise_ = t;
            return;
        }
        close_burst();
    }
    if (space_from_) {
        emit(t - *space_from_, false);
        space_from_.reset();
    }
    in_burst_ = true;
    first_rise_ = last_rise_ = last_fall_ = t;
    pulses_ = 1;
}

void TransmitterDecoder::close_burst() {
    int64_t mark_end = last_rise_ + cycle_ns();
    emit(mark_end - first_rise_, true);
    space_from_ = mark_end;
    in_burst_ = false;
}

void TransmitterDecoder::flush(int64_t now) {
    if (in_burst_) {
        if (high_)
            last_fall_ = now;
        close_burst();
    }
    // A trailing space too short to round to a microsecond is no entry at all: written, it
    // would read back as a zero-length mark after the mark.
    if (space_from_ && now - *space_from_ >= 500)
        emit(now - *space_from_, false);
    space_from_.reset();
}

void TransmitterDecoder::reset() {
    in_burst_ = false;
    high_ = false;
    pulses_ = 0;
    space_from_.reset();
}

void TransmitterDecoder::emit(int64_t ns, bool mark) {
    // Never 0: a zero entry has no sign, so marks and spaces would stop alternating.
    int64_t us = std::clamp<int64_t>((ns + 500) / 1000, 1, INT32_MAX);
    sink_(static_cast<int32_t>(mark ? us : -us));
}

} // namespace handheld
