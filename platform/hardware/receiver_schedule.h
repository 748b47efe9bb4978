// The infrared receiver's output line while a recorded signal is played into it. The line
// idles high; each carrier pulse of a mark pulls it low for half a carrier period; during a
// space it stays high. All times are nanoseconds on the one clock.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace handheld {

class ReceiverSchedule {
  public:
    ReceiverSchedule() = default;
    // `entries` are signed microseconds (mark positive, space negative); a mark of N us carries
    // ceil(N / carrier period) pulses. `carrier_hz` must be non-zero.
    ReceiverSchedule(std::span<const int32_t> entries, uint32_t carrier_hz, int64_t start_ns);

    // The line held low from `from_ns` to `until_ns` (a receiver stuck on).
    static ReceiverSchedule held_low(int64_t from_ns, int64_t until_ns);

    bool level_at(int64_t t) const;                          // true: high (idle)
    std::optional<int64_t> next_edge_after(int64_t t) const; // the first edge strictly later
    // Time of the last edge, or nullopt when the signal has no pulse.
    std::optional<int64_t> end() const;
    const std::vector<int64_t>& edges() const { return edges_; }

  private:
    // Alternating falling (even index) and rising (odd index) edges, strictly increasing.
    std::vector<int64_t> edges_;
};

} // namespace handheld
