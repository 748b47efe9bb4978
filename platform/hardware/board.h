// The simulated board: every modelled register page and the infrared link, behind one lock
// (internal to the hardware folder).
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/hardware/infrared_link.h"
#include "platform/hardware/pxa_pages.h"
#include "platform/hardware/s3c24xx_pages.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/suspension.h"

namespace handheld::hardware {

class Board {
  public:
    handheld::KernelRecursiveMutex lock;

    S3c24xxGpioPage s3c24xx_gpio;
    S3c24xxTimerPage s3c24xx_timer;
    PxaGpioPage pxa_gpio;
    PxaOsTimerPage pxa_os_timer;
    StoredPage pxa_interrupts;
    InfraredLink link;

    // Program accesses. A read of a time-dependent register lets virtual time pass only when it
    // continues a poll (the previous access was a read too), so a read-modify-write of an
    // output costs no time and emitted timings stay exact.
    bool note_read();
    void note_write(RegisterPage* page, DWORD offset, DWORD value);
    // Lets virtual time pass to the next event (a receiver edge or timer 3 expiring), at most
    // `poll_step_ns`.
    void wait_for_next_event();

    RegisterPage* page_at(DWORD physical_page);
    void set_present(DWORD physical_page, bool present);
    void reset();

    bool quiet = false; // set while a test peeks or pokes
    bool tracing = false;
    std::vector<RegisterWrite> trace;

    static constexpr int64_t poll_step_ns = 10'000;

  private:
    std::optional<DWORD> physical_of(RegisterPage* page) const;

    bool previous_was_read_ = false;
    std::map<DWORD, bool> absent_;
};

// The one board, never destroyed (static destructors may still touch it at exit).
Board& board();

} // namespace handheld::hardware
