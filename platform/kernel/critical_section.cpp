/*
 * Backs each critical section with a recursive mutex on the heap, so the owning thread may enter
 * again but must leave as many times. Initialisation has to come before any other call and
 * deletion after the last.
 */
#include <mutex>

#include "platform/kernel/threads.h"

namespace {
std::recursive_mutex* lock_of(LPCRITICAL_SECTION section) {
    return static_cast<std::recursive_mutex*>(section->lock);
}
} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    section->lock = new std::recursive_mutex;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    delete lock_of(section);
    section->lock = nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
    lock_of(section)->lock();
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    return lock_of(section)->try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
    lock_of(section)->unlock();
}
