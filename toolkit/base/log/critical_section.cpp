/*
 * Ties the section's initialisation and deletion to the object's lifetime. The owning thread may
 * lock again but must unlock as many times.
 */
#include "toolkit/base/log/critical_section.h"

#include "platform/kernel/threads.h"

CriticalSection::CriticalSection() : section_(std::make_unique<CRITICAL_SECTION>()) {
    InitializeCriticalSection(section_.get());
}

CriticalSection::~CriticalSection() {
    DeleteCriticalSection(section_.get());
}

void CriticalSection::lock() {
    EnterCriticalSection(section_.get());
}

void CriticalSection::unlock() {
    LeaveCriticalSection(section_.get());
}
