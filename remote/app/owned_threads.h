// Threads the program starts that run message loops of their own (the hint windows): kept until
// the program ends, when each is told to end and waited for, so that none outlives the program.
#pragma once

#include <vector>

#include "platform/kernel/types.h"

class COwnedThreads {
  public:
    COwnedThreads() = default;
    ~COwnedThreads();
    COwnedThreads(const COwnedThreads&) = delete;
    COwnedThreads& operator=(const COwnedThreads&) = delete;

    // Takes over the thread's handle; threads that have ended meanwhile are let go.
    void Add(HANDLE thread, DWORD threadId);
    // Tells every thread to end (a quit to its queue, again until it answers, so that a modal
    // loop on it ends too) and waits for each while serving what other threads send to the
    // caller. TRUE when all ended; one that will not end after many asks is let go.
    BOOL EndAll();

  private:
    struct Owned {
        HANDLE handle;
        DWORD id;
    };
    void ForgetEnded();

    std::vector<Owned> m_threads;
};
