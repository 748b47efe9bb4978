/*
 * Wraps a kernel event: set releases the waiting threads and later waits pass at once, until reset
 * makes them block again.
 */
#include "toolkit/base/sync/event.h"

#include "platform/kernel/threads.h"

Event::Event() : handle_(std::make_unique<HANDLE>(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

Event::~Event() {
    // The handle is null if creation failed.
    if (*handle_) {
        CloseHandle(*handle_);
    }
}

void Event::wait() {
    WaitForSingleObject(*handle_, INFINITE);
}

void Event::set() {
    SetEvent(*handle_);
}

void Event::reset() {
    ResetEvent(*handle_);
}

LONG atomic_increment(LONG* value) {
    return InterlockedIncrement(value);
}

LONG atomic_decrement(LONG* value) {
    return InterlockedDecrement(value);
}
