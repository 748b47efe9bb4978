// A manual-reset event that starts non-signalled, and interlocked counters.
#pragma once

#include <memory>

#include "platform/kernel/types.h"

class Event {
  public:
    Event();
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void wait();
    void set();
    void reset();

  private:
    std::unique_ptr<HANDLE> handle_;
};

// The new value.
LONG atomic_increment(LONG* value);
LONG atomic_decrement(LONG* value);
