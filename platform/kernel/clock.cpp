#include "platform/kernel/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace handheld::clock {
namespace {

using steady = std::chrono::steady_clock;

const steady::time_point boot = steady::now();

int64_t real_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(steady::now() - boot).count();
}

std::atomic<Mode> current_mode{Mode::real};
// Virtual reading, and in real mode the offset that keeps time monotonic across switches.
std::atomic<int64_t> virtual_ns{0};
std::atomic<int64_t> real_offset_ns{0};

} // namespace

void set_mode(Mode m) {
    if (m == current_mode.load())
        return;
    if (m == Mode::virtual_time) {
        // A fixed start, not the real reading, so that the same run gives the same timings
        // (the simulated timers' phase) in every process.
        virtual_ns.store(std::max(virtual_start_ns, real_ns() + real_offset_ns.load()));
    } else {
        real_offset_ns.store(virtual_ns.load() - real_ns());
    }
    current_mode.store(m);
}

Mode mode() {
    return current_mode.load();
}

int64_t now_ns() {
    if (current_mode.load() == Mode::virtual_time)
        return virtual_ns.load();
    return real_ns() + real_offset_ns.load();
}

void advance_to(int64_t target_ns) {
    if (current_mode.load() != Mode::virtual_time)
        return;
    int64_t seen = virtual_ns.load();
    while (seen < target_ns && !virtual_ns.compare_exchange_weak(seen, target_ns)) {
    }
}

void advance_by(int64_t delta_ns) {
    if (current_mode.load() != Mode::virtual_time || delta_ns <= 0)
        return;
    virtual_ns.fetch_add(delta_ns);
}

} // namespace handheld::clock
