/*
 * Turns the microsecond limit into counter ticks once, then compares the elapsed ticks with it on
 * every 64th poll, so expiry can show up to 63 polls late.
 */
#include "driver/src/capture_deadline.h"

CaptureDeadline::CaptureDeadline(LONGLONG microseconds) {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    start_ = now.QuadPart;
    limit_ = frequency.QuadPart * microseconds / 1'000'000;
}

bool CaptureDeadline::Expired() {
    if (++polls_ % kPollsPerLook != 0)
        return false;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart - start_ > limit_;
}
