/*
 * Measures seconds as differences of the system's millisecond tick count, held as doubles.
 */
#include "toolkit/base/time/stopwatch.h"

#include "platform/kernel/timing.h"

namespace {

double now_ms() {
    return static_cast<double>(GetTickCount());
}

// Taken before the program's main routine runs.
const double program_start_ms = now_ms();

} // namespace

Stopwatch::Stopwatch() : start_ms_(now_ms()) {}

void Stopwatch::restart() {
    start_ms_ = now_ms();
}

double Stopwatch::elapsed() const {
    return (now_ms() - start_ms_) * 0.001;
}

// Reads the clock once for both the result and the new start, so no time is lost between laps.
double Stopwatch::lap() {
    double now = now_ms();
    double seconds = (now - start_ms_) * 0.001;
    start_ms_ = now;
    return seconds;
}

double seconds_since_start() {
    return (now_ms() - program_start_ms) * 0.001;
}
