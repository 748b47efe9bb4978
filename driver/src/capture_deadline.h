// A time limit for one wait on the receiver pin, on the high-resolution counter. The counter is
// looked at only every few polls, so the poll loop stays as tight as the pin allows.
#pragma once

#include "platform/kernel/timing.h"

class CaptureDeadline {
  public:
    explicit CaptureDeadline(LONGLONG microseconds);
    // Called once per poll; true once the limit has passed.
    bool Expired();

  private:
    static constexpr unsigned kPollsPerLook = 64;
    LONGLONG start_;
    LONGLONG limit_;
    unsigned polls_ = 0;
};
