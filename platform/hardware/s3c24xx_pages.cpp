/*
 * Models GPIO port H and PWM timer 3 on top of plain stored registers. Each read and write takes
 * the board's lock and reports the access; note_read's answer decides whether this read may move
 * time on. Pin writes reach the infrared link through drive_transmitter. The timer does no work
 * per tick: its count is derived from the start time whenever it is asked for.
 */
#include "platform/hardware/s3c24xx_pages.h"

#include "platform/hardware/board.h"
#include "platform/kernel/clock.h"

namespace handheld::hardware {
namespace {

constexpr int transmitter_pin = 6;
constexpr int receiver_pin = 7;
constexpr DWORD start_bit = 1u << 16;
constexpr DWORD manual_update_bit = 1u << 17;
// PCLK is 200/3 MHz: one clock is exactly 15 ns.
constexpr int64_t pclk_ns = 15;

} // namespace

// GPIO port H.

bool S3c24xxGpioPage::pin_is_output(int pin) {
    // Two configuration bits per pin, with 01 meaning output; pin 6 uses bits 12 and 13.
    return ((word(gphcon) >> (2 * pin)) & 3) == 1;
}

void S3c24xxGpioPage::drive_transmitter() {
    bool on = pin_is_output(transmitter_pin) && (word(gphdat) & (1u << transmitter_pin));
    board().link.drive(on);
}

DWORD S3c24xxGpioPage::read(DWORD offset) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    bool polling = b.note_read();
    if (offset != gphdat)
        return word(offset);
    if (polling) {
        // The link is told the time before the wait, while the pin level below is sampled after
        // it.
        b.link.receiver_polled(clock::now_ns());
        b.wait_for_next_event();
    }
    DWORD value = word(gphdat);
    if (!pin_is_output(transmitter_pin))
        value &= ~(1u << transmitter_pin);
    if (!pin_is_output(receiver_pin)) {
        value &= ~(1u << receiver_pin);
        if (b.link.receiver_level(clock::now_ns()))
            value |= 1u << receiver_pin;
    }
    return value;
}

void S3c24xxGpioPage::write(DWORD offset, DWORD value) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    b.note_write(this, offset, value);
    word(offset) = value;
    // Either register can switch the transmitter, since it is on only while the pin is an output
    // and its data bit is set.
    if (offset == gphcon || offset == gphdat)
        drive_transmitter();
}

void S3c24xxGpioPage::reset() {
    StoredPage::reset();
    board().link.drive(false);
}

// PWM timers: only timer 3 counts; the other registers keep what is written.

int64_t S3c24xxTimerPage::tick_ns() {
    DWORD prescaler = (word(tcfg0) >> 8) & 0xFF;
    DWORD mux = (word(tcfg1) >> 12) & 0xF;
    // Dividers 1/2 to 1/16; the external clock input is not wired and counts as 1/16.
    int64_t divider = mux < 4 ? (int64_t{2} << mux) : 16;
    // With prescaler 1 and mux 1 this is 15 * 2 * 4 = 120 ns.
    return pclk_ns * (prescaler + 1) * divider;
}

DWORD S3c24xxTimerPage::count_at(int64_t now) const {
    if (!running_)
        return count_;
    int64_t ticks = (now - since_) / tick_ns_;
    // The count stays at 0 once it runs out; it is not reloaded.
    return ticks >= count_ ? 0 : static_cast<DWORD>(count_ - ticks);
}

std::optional<int64_t> S3c24xxTimerPage::expiry() const {
    if (!running_ || count_ == 0)
        return std::nullopt;
    return since_ + static_cast<int64_t>(count_) * tick_ns_;
}

DWORD S3c24xxTimerPage::read(DWORD offset) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    bool polling = b.note_read();
    if (offset != tcnto3)
        return word(offset);
    int64_t now = clock::now_ns();
    if (polling && running_ && count_at(now) > 0 && clock::stepped()) {
        int64_t ticks = (now - since_) / tick_ns_;
        // Moves exactly to the next tick boundary, so a poll sees the count fall one at a time.
        clock::advance_to(since_ + (ticks + 1) * tick_ns_);
        now = clock::now_ns();
    }
    return count_at(now);
}

void S3c24xxTimerPage::write_tcon(DWORD value) {
    DWORD old = word(tcon);
    int64_t now = clock::now_ns();
    // Handled before the start bit, so one write with both bits loads the count and then starts
    // from it.
    if (value & manual_update_bit) {
        count_ = word(tcntb3) & 0xFFFF;
        since_ = now;
    }
    if ((value & start_bit) && !(old & start_bit)) {
        running_ = true;
        since_ = now;
        tick_ns_ = tick_ns();
    } else if (!(value & start_bit) && running_) {
        // Must be worked out while `running_` is still true; a later start without an update
        // resumes from this count.
        count_ = count_at(now);
        running_ = false;
    }
    word(tcon) = value;
}

void S3c24xxTimerPage::write(DWORD offset, DWORD value) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    b.note_write(this, offset, value);
    if (offset == tcon) {
        write_tcon(value);
        return;
    }
    if (offset == tcnto3)
        return; // read-only
    word(offset) = value;
}

void S3c24xxTimerPage::reset() {
    StoredPage::reset();
    running_ = false;
    count_ = 0;
    since_ = 0;
    tick_ns_ = 1;
}

} // namespace handheld::hardware
