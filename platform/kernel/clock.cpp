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

// The calling thread's own reading while it is held; negative when it is not.
thread_local int64_t held_ns = -1;

int64_t shared_now_ns() {
    if (current_mode.load() == Mode::virtual_time)
        return virtual_ns.load();
    return real_ns() + real_offset_ns.load();
}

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
    if (held_ns >= 0)
        return held_ns;
    return shared_now_ns();
}

void advance_to(int64_t target_ns) {
    if (held_ns >= 0) {
        held_ns = std::max(held_ns, target_ns);
        return;
    }
    if (current_mode.load() != Mode::virtual_time)
        return;
    int64_t seen = virtual_ns.load();
    while (seen < target_ns && !virtual_ns.compare_exchange_weak(seen, target_ns)) {
    }
}

void advance_by(int64_t delta_ns) {
    if (delta_ns <= 0)
        return;
    if (held_ns >= 0) {
        held_ns += delta_ns;
        return;
    }
    if (current_mode.load() != Mode::virtual_time)
        return;
    virtual_ns.fetch_add(delta_ns);
}

void hold_thread() {
    if (held_ns >= 0)
        return;
    held_ns = shared_now_ns();
}

void release_thread() {
    if (held_ns < 0)
        return;
    int64_t reached = held_ns;
    held_ns = -1;
    if (current_mode.load() == Mode::virtual_time) {
        advance_to(reached);
        return;
    }
    int64_t offset = real_offset_ns.load();
    while (real_ns() + offset < reached &&
           !real_offset_ns.compare_exchange_weak(offset, reached - real_ns())) {
    }
}

bool stepped() {
    return held_ns >= 0 || current_mode.load() == Mode::virtual_time;
}

} // namespace handheld::clock
