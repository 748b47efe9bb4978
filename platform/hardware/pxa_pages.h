// The register pages of the simulated Intel PXA that carry the infrared transceiver: the GPIO
// block (transmitter on GPIO 47, receiver on GPIO 46) and the OS timer (OSCR, 3.6864 MHz).
// The interrupt controller's registers keep what is written (a StoredPage).
#pragma once

#include "platform/hardware/stored_page.h"

namespace handheld::hardware {

class PxaGpioPage : public StoredPage {
  public:
    static constexpr DWORD gplr1 = 0x04;
    static constexpr DWORD gpdr1 = 0x10;
    static constexpr DWORD gpsr1 = 0x1C;
    static constexpr DWORD gpcr1 = 0x28;
    static constexpr DWORD gafr1_l = 0x5C;

    DWORD read(DWORD offset) override;
    void write(DWORD offset, DWORD value) override;
    void reset() override;

  private:
    void drive_transmitter();
    DWORD levels1_ = 0; // output latch of GPIO 32 to 63
};

class PxaOsTimerPage : public StoredPage {
  public:
    static constexpr DWORD oscr = 0x10;

    DWORD read(DWORD offset) override;
    void write(DWORD offset, DWORD value) override;
    void reset() override;

  private:
    DWORD offset_ = 0; // added to the ticks since boot; moved by writes to OSCR
};

// Ticks of a 3.6864 MHz counter since boot at `ns`, and the first tick boundary after `ns`.
int64_t os_timer_ticks(int64_t ns);
int64_t os_timer_next_tick(int64_t ns);

} // namespace handheld::hardware
