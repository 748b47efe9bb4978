// The one clock of the emulated handheld. GetTickCount, the high-resolution counter and the
// simulated hardware all read it. In the desktop program it follows real time; under test it is
// virtual: it stands still until something advances it (Sleep, waits with time-outs, the test
// driver, or the simulated hardware being polled), so runs are deterministic.
#pragma once

#include <cstdint>

namespace handheld::clock {

enum class Mode { real, virtual_time };

// Virtual time starts here (unless the clock already reads later, since time never runs
// backwards), so every process that switches to it early starts at the same reading.
inline constexpr int64_t virtual_start_ns = 60'000'000'000;

// Switches the mode.
void set_mode(Mode mode);
Mode mode();

// Nanoseconds since the handheld was switched on.
int64_t now_ns();

// Virtual mode: moves time forward to `target_ns` (no effect when already past it).
// Real mode: returns at once; callers that need time to pass in real mode sleep instead.
void advance_to(int64_t target_ns);
void advance_by(int64_t delta_ns);

// A thread at the handheld's top real-time priority is never preempted there, so the hardware it
// polls sees an undisturbed run of time. On the host other threads run beside it: on the real
// clock the host preempts it, and a counter it waits for could run out unseen; on the virtual
// clock any thread may move time (a sleep, a timed wait, the test driver) while it is between
// two edges. So such a thread holds its own reading: it starts at the shared reading, stands
// still, and moves only through advance_to/advance_by on that thread. Releasing it moves the
// shared reading forward to where the thread got, so time never runs backwards; what other
// threads moved meanwhile shows only after the release.
void hold_thread();
void release_thread();
// Whether time passes on the calling thread only when something moves it (virtual mode, or a
// held thread).
bool stepped();

} // namespace handheld::clock
