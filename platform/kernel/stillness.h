// Whether the program's threads all wait, and when the next thing they wait for falls due: what
// a test driver needs to move the virtual clock by itself while the program waits on it.
//
// Due times come from timed waits (their deadlines) and from sources that other platform parts
// register (the wave input's buffer ends). Message-queue timers belong to the window manager;
// the driver adds them itself.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::threads {

// A source answers its earliest due time on the one clock (nanoseconds), or -1 for none.
using DueTimeSource = std::function<int64_t()>;
int add_due_time_source(DueTimeSource source);
void remove_due_time_source(int id);

struct Stillness {
    // Every thread looked at has ended or is blocked: in a kernel wait whose objects are not
    // signalled, or (by `waits_for_messages`) in a message wait with nothing to take.
    bool all_wait = false;
    // Those of them blocked in a kernel wait (not in a message wait).
    std::vector<DWORD> kernel_waiters;
    // The earliest due time after `after_ns` of any timed wait or source, or -1.
    int64_t next_due_ns = -1;
    // Something was due at or before `after_ns` and has not happened yet (a waiting thread or
    // the wave input has not looked at the clock since it moved).
    bool due_already = false;
};

// Looks at every thread started with CreateThread that has not ended, and at `also`.
Stillness stillness(std::span<const DWORD> also, int64_t after_ns,
                    const std::function<bool(DWORD)>& waits_for_messages);

} // namespace handheld::threads
