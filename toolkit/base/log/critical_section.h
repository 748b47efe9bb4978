// A lock over the platform's critical section.
#pragma once

#include <memory>

// Holds the platform's section through a pointer, so this declaration is enough here and the
// section's address never changes.
struct CRITICAL_SECTION;

class CriticalSection {
  public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock();
    void unlock();

  private:
    std::unique_ptr<CRITICAL_SECTION> section_;
};
