/*
 * Turns the program's register accesses into transmitter levels, receiver readings and timer
 * counts. Each read or write holds the board's lock and is first reported to the board, whose
 * answer to a read says whether the program is polling; a polling read of the pin levels or the
 * counter then moves on to the next event or tick.
 */
#include "platform/hardware/pxa_pages.h"

#include "platform/hardware/board.h"
#include "platform/kernel/clock.h"

namespace handheld::hardware {
namespace {

constexpr DWORD transmitter_bit = 1u << 15; // GPIO 47
constexpr DWORD receiver_bit = 1u << 14;    // GPIO 46
// 3.6864 MHz: 36864 ticks every 10^7 ns.
constexpr int64_t ticks_per_unit = 36864;
constexpr int64_t ns_per_unit = 10'000'000;

} // namespace

// The 128-bit product is needed because 64 bits would overflow after about 69 hours. Fractions are
// dropped: 1,000,000 ns gives 3686 ticks.
int64_t os_timer_ticks(int64_t ns) {
    return static_cast<int64_t>(static_cast<__int128>(ns) * ticks_per_unit / ns_per_unit);
}

int64_t os_timer_next_tick(int64_t ns) {
    __int128 next = os_timer_ticks(ns) + 1;
    // Rounds up, so that the result already counts as the new tick: from 0 it gives 272 ns, while
    // 271 ns is still tick 0.
    return static_cast<int64_t>((next * ns_per_unit + ticks_per_unit - 1) / ticks_per_unit);
}

// GPIO block (only bank 1 is modelled; the rest keep what is written).

void PxaGpioPage::drive_transmitter() {
    bool output = word(gpdr1) & transmitter_bit;
    // Each pin has a two-bit function field, and pin 15 of the bank has bits 30 and 31; zero means
    // plain GPIO.
    bool plain_gpio = ((word(gafr1_l) >> 30) & 3) == 0;
    board().link.drive(output && plain_gpio && (levels1_ & transmitter_bit));
}

DWORD PxaGpioPage::read(DWORD offset) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    bool polling = b.note_read();
    if (offset == gpsr1 || offset == gpcr1)
        return 0; // write-only
    if (offset != gplr1)
        return word(offset);
    if (polling) {
        // Comes before the wait, so that a learn signal started by this poll is already scheduled.
        b.link.receiver_polled(clock::now_ns());
        b.wait_for_next_event();
    }
    DWORD outputs = word(gpdr1);
    DWORD value = levels1_ & outputs;
    // The clock is read again because the wait may have moved it.
    if (!(outputs & receiver_bit) && b.link.receiver_level(clock::now_ns()))
        value |= receiver_bit;
    return value;
}

void PxaGpioPage::write(DWORD offset, DWORD value) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    b.note_write(this, offset, value);
    switch (offset) {
    case gplr1:
        return; // read-only
    case gpsr1:
        levels1_ |= value;
        break;
    case gpcr1:
        levels1_ &= ~value;
        break;
    default:
        word(offset) = value;
        break;
    }
    drive_transmitter();
}

void PxaGpioPage::reset() {
    StoredPage::reset();
    levels1_ = 0;
    board().link.drive(false);
}

// OS timer: OSCR counts up from boot; a write moves it.

DWORD PxaOsTimerPage::read(DWORD offset) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    bool polling = b.note_read();
    if (offset != oscr)
        return word(offset);
    if (polling)
        clock::advance_to(os_timer_next_tick(clock::now_ns()));
    return static_cast<DWORD>(os_timer_ticks(clock::now_ns())) + offset_;
}

void PxaOsTimerPage::write(DWORD offset, DWORD value) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    b.note_write(this, offset, value);
    // Unsigned wraparound makes this work for any value: writing 0 at tick 1000 stores 2^32 -
    // 1000, and tick 1500 then reads 500.
    if (offset == oscr)
        offset_ = value - static_cast<DWORD>(os_timer_ticks(clock::now_ns()));
    else
        word(offset) = value;
}

void PxaOsTimerPage::reset() {
    StoredPage::reset();
    offset_ = 0;
}

} // namespace handheld::hardware
