/*
 * Drives the infrared pins directly through mapped registers and times every pulse by polling the
 * processor's running timer. Send and Learn switch their pin to plain input or output, hand over
 * to SerialIrPort and then restore the saved pin setup. TransmitFrom and Capture do the pin work
 * with interrupts masked, because a handler running in between would distort the timing. Without
 * the mappings the pin work is skipped and only the SerialIrPort calls remain.
 */
#include "driver/src/pxa_ir_port.h"

#include <algorithm>

#include "driver/src/capture_deadline.h"
#include "driver/src/code_bounds.h"
#include "driver/src/physical_registers.h"

namespace {

constexpr DWORD kGpioPhysical = 0x40E00000;
constexpr DWORD kOsTimerPhysical = 0x40A00000;
constexpr DWORD kInterruptsPhysical = 0x40D00000;

constexpr DWORD kTransmitterPin = 0x8000; // GPIO 47
constexpr DWORD kReceiverPin = 0x4000;    // GPIO 46
constexpr DWORD kGpio47Function = 3u << 30;
constexpr DWORD kGpio46Function = 3u << 28;

constexpr DWORD kFirstPulseWaitTicks = 18'432'000; // 5 s
constexpr DWORD kSilenceTicks = 3'686'400;         // 1 s
// No single wait for an edge may last longer than the silence that ends a code.
constexpr LONGLONG kEdgeWaitUs = 1'000'000;
// Half the counter's range, so that a late look at the counter still sees a difference above the
// wait and not one wrapped back to a small number.
constexpr DWORD kLongestWait = 0x7FFFFFFF;

constexpr double kTicksPerMicrosecond = 3.6864;
constexpr double kMicrosecondsPerTick = 0.2712673611;

// The sign tells a mark from a space, and the cast drops the fraction: 3686 ticks give 999 or
// -999.
int32_t Microseconds(DWORD ticks, double sign) {
    return static_cast<int32_t>(ticks * sign * kMicrosecondsPerTick);
}

} // namespace

PxaIrPort::PxaIrPort()
    : gpio_(MapPhysicalRegisters(kGpioPhysical)), osTimer_(MapPhysicalRegisters(kOsTimerPhysical)),
      interrupts_(MapPhysicalRegisters(kInterruptsPhysical)) {
    if (!Mapped())
        return;
    // Offsets count 32-bit registers, so gpio_ + 4 lies 16 bytes into the page.
    gplr1_ = gpio_ + 1;
    gpdr1_ = gpio_ + 4;
    gpsr1_ = gpio_ + 7;
    gpcr1_ = gpio_ + 10;
    gafr1L_ = gpio_ + 23;
    // Read before any pin is switched, since these values are written back after each send and
    // learn and on destruction.
    savedGpdr1_ = *gpdr1_;
    savedGafr1L_ = *gafr1L_;
    oscr_ = osTimer_ + 4;
    icmr_ = interrupts_ + 1;
}

PxaIrPort::~PxaIrPort() {
    // Has to come before the releases, while the registers can still be reached.
    if (Mapped())
        RestoreRegisters();
    ReleasePhysicalRegisters(interrupts_);
    ReleasePhysicalRegisters(osTimer_);
    ReleasePhysicalRegisters(gpio_);
    port_.Close();
}

// GPIO 47 is an output with its alternate function off only for the length of this call.
void PxaIrPort::Send(IrCodeBuffer* code, DoneCallback done) {
    if (Mapped()) {
        *gpdr1_ |= kTransmitterPin;
        *gafr1L_ &= ~kGpio47Function;
    }
    SerialIrPort::Send(code, done);
    if (Mapped())
        RestoreRegisters();
}

void PxaIrPort::Learn(IrCodeBuffer* code, bool analyse) {
    if (Mapped()) {
        *gpdr1_ &= ~kReceiverPin;
        *gafr1L_ &= ~kGpio46Function;
    }
    SerialIrPort::Learn(code, analyse);
    if (Mapped())
        RestoreRegisters();
}

void PxaIrPort::RestoreRegisters() {
    *gafr1L_ = savedGafr1L_;
    *gpdr1_ = savedGpdr1_;
}

// There is one saved mask, so calls must not nest: a second one before RestoreInterrupts would
// save 0.
void PxaIrPort::MaskInterrupts() {
    savedIcmr_ = *icmr_;
    *icmr_ = 0;
}

// The OR keeps any source that was enabled in the meantime.
void PxaIrPort::RestoreInterrupts() {
    *icmr_ = savedIcmr_ | *icmr_;
}

void PxaIrPort::Wait(DWORD ticks) {
    // Modulo 2^32, so a wrap of the counter does not disturb the wait.
    waitTarget_ = *oscr_;
    // waitTarget_ holds the starting reading, not the end. From 0xFFFFFFF0 to 0x10 the difference
    // is 32 ticks.
    while (static_cast<DWORD>(*oscr_ - waitTarget_) < ticks) {
    }
}

void PxaIrPort::WaitLong(uint64_t ticks) {
    while (ticks > 0) {
        // A wait of 0x80000000 ticks runs as 0x7FFFFFFF and then 1.
        auto run = static_cast<DWORD>(std::min<uint64_t>(ticks, kLongestWait));
        Wait(run);
        ticks -= run;
    }
}

bool PxaIrPort::ReceiverHigh() {
    return (*gplr1_ & kReceiverPin) != 0;
}

void PxaIrPort::TransmitFrom(const IrCodeBuffer* code, unsigned start) {
    if (!Mapped())
        return;
    // Half a carrier period in ticks: 26 microseconds give 47.
    const auto half = static_cast<DWORD>(code->period * 1.8432);
    MaskInterrupts();
    const unsigned count = EntryCount(code);
    for (unsigned index = start; index < count; ++index) {
        int32_t v = code->durations[index];
        if (v < 0) {
            // Converted to double before the sign is turned, so that the lowest 32-bit value does
            // not overflow. A space of -1000 waits 3686 ticks.
            WaitLong(static_cast<uint64_t>(-static_cast<double>(v) * kTicksPerMicrosecond));
            continue;
        }
        // Whole carrier cycles are sent, rounded up: a mark of 560 with period 26 takes 22. A
        // duration of 0 sends nothing.
        for (int64_t d = v; d > 0; d -= code->period) {
            *gpsr1_ = kTransmitterPin;
            Wait(half);
            *gpcr1_ = kTransmitterPin;
            Wait(half);
        }
    }
    RestoreInterrupts();
}

void PxaIrPort::Capture(IrCodeBuffer* code) {
    if (!Mapped())
        return;
    waitTarget_ = *oscr_;
    // The line rests high and a pulse pulls it low. Interrupts stay on during this wait of up to
    // five seconds, and a timeout leaves the code as the caller passed it.
    while (ReceiverHigh()) {
        if (static_cast<DWORD>(*oscr_ - waitTarget_) > kFirstPulseWaitTicks)
            return; // nothing received; the interrupt mask was never touched
    }
    MaskInterrupts();
    if (!CaptureFrames(code)) {
        // The receiver line stuck: nothing usable was received.
        code->period = 0;
        code->count = 0;
    }
    RestoreInterrupts();
}

namespace {

// Waits until the receiver reads `high`; false when the line stays as it is for longer than
// the silence that ends a code.
template <class Receiver> bool WaitForLevel(Receiver& receiver, bool high) {
    // The limit starts afresh for each edge, so a long code does not use it up.
    CaptureDeadline deadline(kEdgeWaitUs);
    while (receiver() != high) {
        if (deadline.Expired())
            return false;
    }
    return true;
}

} // namespace

bool PxaIrPort::CaptureFrames(IrCodeBuffer* code) {
    auto receiver = [this] { return ReceiverHigh(); };
    // Capture has just seen the line go low, so each high-then-low round spans one carrier cycle.
    // At 26 microseconds three rounds take about 288 ticks, which gives 26.
    DWORD start = *oscr_;
    for (int i = 0; i < 3; ++i) {
        if (!WaitForLevel(receiver, true) || !WaitForLevel(receiver, false))
            return false;
    }
    // Microseconds per cycle: ticks / 3.6864 / 3.
    code->period = static_cast<uint8_t>(
        static_cast<unsigned>(static_cast<DWORD>(*oscr_ - start) * 0.0904224537));
    // Two carrier periods, 191 ticks at period 26; a shorter high phase still belongs to the mark.
    const auto gap = static_cast<DWORD>((2 * code->period) * kTicksPerMicrosecond);

    code->count = 0;
    // Marks go to even entries and spaces to odd ones.
    for (int k = 0; k < IrCodeBuffer::capacity; k += 2) {
        markStart_ = *oscr_;
        for (;;) {
            if (!WaitForLevel(receiver, true))
                return false;
            // The mark provisionally ends here; if the high phase proves short, the next round
            // moves this on while markStart_ stays.
            waitTarget_ = *oscr_;
            bool silent = false;
            while (ReceiverHigh()) {
                if (static_cast<DWORD>(*oscr_ - waitTarget_) > kSilenceTicks) {
                    silent = true;
                    break;
                }
            }
            if (silent) {
                // A second without a pulse: the code is over, ending on this mark.
                code->durations[k] = Microseconds(waitTarget_ - markStart_, 1.0);
                code->count += 1;
                return true;
            }
            if (static_cast<DWORD>(*oscr_ - waitTarget_) < gap)
                continue; // a low phase inside the mark
            code->durations[k] = Microseconds(waitTarget_ - markStart_, 1.0);
            code->durations[k + 1] = Microseconds(*oscr_ - waitTarget_, -1.0);
            code->count += 2;
            break;
        }
    }
    // All 200 entries are filled, so the capture ends without waiting for silence.
    return true;
}
