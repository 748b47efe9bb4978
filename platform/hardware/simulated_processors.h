// The simulated processors of the emulated handheld: the register pages the infrared driver
// maps (Samsung S3C24xx GPIO port H and PWM timers; Intel PXA GPIO, OS timer and interrupt
// controller), all on the one clock. Both families are always wired; which one the handheld
// claims to be is the processor text (platform/kernel/processor.h).
//
// Virtual time: reading a register whose value depends on time lets the virtual clock move
// when the read continues a poll (the previous register access was a read too): TCNTO3 and
// OSCR to their next tick, an input pin to the next receiver edge or timer 3 expiry, at most
// 10 us. Every other access takes no time, so a timer run of N ticks takes exactly N ticks.
// In real clock mode reads simply see real time pass.
#pragma once

#include <vector>

#include "platform/hardware/register.h"

namespace handheld::hardware {

constexpr DWORD s3c24xx_gpio_page = 0x56000000;  // GPHCON at +0x70, GPHDAT +0x74, GPHUP +0x78
constexpr DWORD s3c24xx_timer_page = 0x51000000; // TCFG0, TCFG1, TCON, TCNTB3 +0x30, TCNTO3 +0x38
constexpr DWORD pxa_gpio_page = 0x40E00000;
constexpr DWORD pxa_os_timer_page = 0x40A00000;
constexpr DWORD pxa_interrupt_page = 0x40D00000;

// The register page wired at a physical page address (low 12 bits zero), or null.
RegisterPage* page_at(DWORD physical_page);
// Tests: takes a page off the bus (mapping it then fails), or puts it back.
void set_page_present(DWORD physical_page, bool present);

// Reads or writes a register by physical address the way a debugger would: no time passes.
DWORD peek(DWORD physical);
void poke(DWORD physical, DWORD value);

// Every register write of the program, in order, while tracing is on.
struct RegisterWrite {
    DWORD physical;
    DWORD value;
};
void trace_writes(bool on);
std::vector<RegisterWrite> traced_writes();

// Power-on state: registers at their reset values, every page present, the infrared link idle
// with its output cleared.
void reset();

} // namespace handheld::hardware
