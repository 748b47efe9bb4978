// Turns the edges of the infrared transmitter pin into marks and spaces. A mark is a burst of
// carrier pulses: n pulses last n measured carrier cycles, from the first rising edge to where
// the next cycle would rise. A space runs from there to the next burst's first rising edge.
// A low phase longer than a few carrier cycles ends a burst. Times are nanoseconds.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace handheld {

class TransmitterDecoder {
  public:
    // Receives each finished entry in microseconds, rounded to nearest (at least 1): a mark
    // positive, a space negative. Marks and spaces alternate, starting with a mark.
    using Sink = std::function<void(int32_t)>;
    explicit TransmitterDecoder(Sink sink) : sink_(std::move(sink)) {}

    // The pin changed to `level` at time `t` (times never decrease).
    void edge(int64_t t, bool level);
    // Ends the running burst and writes the pending space up to `now`; the next burst then
    // starts a new sequence.
    void flush(int64_t now);
    void reset();

  private:
    static constexpr int64_t separating_cycles = 3;

    int64_t cycle_ns() const;
    void close_burst();
    void emit(int64_t ns, bool mark);

    Sink sink_;
    bool in_burst_ = false;
    bool high_ = false;
    int64_t first_rise_ = 0;
    int64_t last_rise_ = 0;
    int64_t last_fall_ = 0;
    int64_t pulses_ = 0;
    std::optional<int64_t> space_from_; // end of the last mark while its space is still open
};

} // namespace handheld
