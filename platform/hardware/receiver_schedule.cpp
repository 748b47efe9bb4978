/*
 * Turns a recorded signal into one list of edge times, built once by the constructor or held_low.
 * level_at and next_edge_after binary-search that list, so both depend on its strictly increasing
 * order.
 */
#include "platform/hardware/receiver_schedule.h"

#include <algorithm>
#include <cmath>

namespace handheld {

ReceiverSchedule::ReceiverSchedule(std::span<const int32_t> entries, uint32_t carrier_hz,
                                   int64_t start_ns) {
    const double period = 1e9 / carrier_hz;
    const int64_t low_ns = std::max<int64_t>(1, std::llround(period / 2));
    double t = static_cast<double>(start_ns);
    auto push = [this](int64_t edge) {
        // A pulse that would overlap the previous one starts right after it.
        if (!edges_.empty() && edge <= edges_.back())
            edge = edges_.back() + 1;
        edges_.push_back(edge);
    };
    for (int32_t entry : entries) {
        double length_ns = std::abs(static_cast<double>(entry)) * 1000.0;
        if (entry > 0) {
            // The 1e-9 keeps rounding error from adding a pulse to a mark of whole periods: at
            // 40000 Hz the period is 25000 ns, so 50 us gives 2 pulses and 51 us gives 3.
            auto pulses = static_cast<int64_t>(std::ceil(length_ns / period - 1e-9));
            for (int64_t k = 0; k < pulses; ++k) {
                int64_t fall = std::llround(t + static_cast<double>(k) * period);
                push(fall);
                push(fall + low_ns);
            }
        }
        t += length_ns;
    }
}

ReceiverSchedule ReceiverSchedule::held_low(int64_t from_ns, int64_t until_ns) {
    ReceiverSchedule line;
    if (until_ns > from_ns)
        line.edges_ = {from_ns, until_ns};
    return line;
}

bool ReceiverSchedule::level_at(int64_t t) const {
    auto passed = std::upper_bound(edges_.begin(), edges_.end(), t) - edges_.begin();
    // An edge exactly at `t` counts as passed, so the line is already low at a falling edge's own
    // time; an even count means high.
    return passed % 2 == 0;
}

std::optional<int64_t> ReceiverSchedule::next_edge_after(int64_t t) const {
    auto it = std::upper_bound(edges_.begin(), edges_.end(), t);
    if (it == edges_.end())
        return std::nullopt;
    return *it;
}

std::optional<int64_t> ReceiverSchedule::end() const {
    if (edges_.empty())
        return std::nullopt;
    return edges_.back();
}

} // namespace handheld
