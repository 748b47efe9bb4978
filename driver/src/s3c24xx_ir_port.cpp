#include "driver/src/s3c24xx_ir_port.h"

#include <algorithm>

#include "driver/src/capture_deadline.h"
#include "driver/src/code_bounds.h"
#include "driver/src/physical_registers.h"
#include "platform/kernel/timing.h"

namespace {

constexpr DWORD kPortHPhysical = 0x56000070;  // GPHCON
constexpr DWORD kTimersPhysical = 0x51000000; // TCFG0

constexpr DWORD kTransmitterPin = 0x40; // GPHDAT bit 6
constexpr DWORD kReceiverPin = 0x80;    // GPHDAT bit 7
constexpr DWORD kPin6Field = 3u << 12;  // GPHCON
constexpr DWORD kPin6Output = 1u << 12;
constexpr DWORD kPrescaler1Field = 0xFFu << 8; // TCFG0, timers 2 to 4
constexpr DWORD kTimer3Divider = 0xFu << 12;   // TCFG1
constexpr DWORD kTimer3Control = 0xFu << 16;   // TCON
constexpr DWORD kTimer3Start = 1u << 16;
constexpr DWORD kTimer3ManualUpdate = 1u << 17;

// Prescaler 0: ticks of 30 ns; prescaler 0x20: ticks of 0.99 us.
constexpr DWORD kFastPrescaler = 0;
constexpr DWORD kSlowPrescaler = 0x20;
constexpr DWORD kLongestRun = 0xFFFF;

constexpr LONGLONG kFirstPulseWaitUs = 3'000'000;
// The silence that ends a code, 65,535 ticks of 0.99 us: no single wait for an edge may last
// longer.
constexpr LONGLONG kEdgeWaitUs = 64'880;

} // namespace

S3C24xxIrPort::S3C24xxIrPort()
    : portH_(MapPhysicalRegisters(kPortHPhysical)), timers_(MapPhysicalRegisters(kTimersPhysical)) {
    if (!Mapped())
        return;
    gphcon_ = portH_;
    gphdat_ = portH_ + 1;
    savedGphcon_ = *gphcon_;
    tcfg0_ = timers_;
    tcfg1_ = timers_ + 1;
    tcon_ = timers_ + 2;
    tcntb3_ = timers_ + 12;
    tcnto3_ = timers_ + 14;
    savedTcfg0_ = *tcfg0_;
    savedTcfg1_ = *tcfg1_;
    savedTcon_ = *tcon_;
    savedTcntb3_ = *tcntb3_;
}

S3C24xxIrPort::~S3C24xxIrPort() {
    if (Mapped())
        RestoreRegisters();
    ReleasePhysicalRegisters(timers_);
    ReleasePhysicalRegisters(portH_);
    port_.Close();
}

void S3C24xxIrPort::Send(IrCodeBuffer* code, DoneCallback done) {
    if (Mapped())
        SetUp(true);
    SerialIrPort::Send(code, done);
    if (Mapped())
        RestoreRegisters();
}

void S3C24xxIrPort::Learn(IrCodeBuffer* code, bool analyse) {
    if (Mapped())
        SetUp(false);
    SerialIrPort::Learn(code, analyse);
    if (Mapped())
        RestoreRegisters();
}

void S3C24xxIrPort::SetUp(bool transmitting) {
    *gphcon_ = (*gphcon_ & ~kPin6Field) | (transmitting ? kPin6Output : 0);
    SetPrescaler(kSlowPrescaler);
    *tcfg1_ = *tcfg1_ & ~kTimer3Divider; // 1/2
    *tcon_ = *tcon_ & ~kTimer3Control;
}

void S3C24xxIrPort::RestoreRegisters() {
    *tcntb3_ = savedTcntb3_;
    *tcon_ = savedTcon_;
    *tcfg1_ = savedTcfg1_;
    *tcfg0_ = savedTcfg0_;
    *gphcon_ = savedGphcon_;
}

void S3C24xxIrPort::SetPrescaler(DWORD prescaler) {
    *tcfg0_ = (*tcfg0_ & ~kPrescaler1Field) | (prescaler << 8);
}

void S3C24xxIrPort::StartTimer(DWORD ticks) {
    *tcntb3_ = ticks;
    *tcon_ |= kTimer3ManualUpdate;
    *tcon_ &= ~kTimer3ManualUpdate;
    *tcon_ |= kTimer3Start;
    while (*tcnto3_ == 0) {
    }
}

void S3C24xxIrPort::StopTimer() {
    *tcon_ &= ~kTimer3Start;
}

void S3C24xxIrPort::RunTimer(DWORD ticks) {
    // A count of 0 would never start the timer.
    if (ticks == 0)
        return;
    StartTimer(ticks);
    while (*tcnto3_ != 0) {
    }
    StopTimer();
}

void S3C24xxIrPort::WaitTicks(uint64_t ticks) {
    // The timer holds 16 bits: a longer wait is timed in several runs.
    while (ticks > 0) {
        auto run = static_cast<DWORD>(std::min<uint64_t>(ticks, kLongestRun));
        RunTimer(run);
        ticks -= run;
    }
}

bool S3C24xxIrPort::ReceiverHigh() {
    return (*gphdat_ & kReceiverPin) != 0;
}

void S3C24xxIrPort::TransmitFrom(const IrCodeBuffer* code, unsigned start) {
    if (!Mapped())
        return;
    const DWORD half = (code->period * 100u / 2u) / 3u; // half a carrier period in 30 ns ticks
    const unsigned count = EntryCount(code);
    for (unsigned index = start; index < count; ++index) {
        SetPrescaler(kFastPrescaler);
        int32_t v = code->durations[index];
        if (v < 0) {
            SetPrescaler(kSlowPrescaler);
            WaitTicks(static_cast<uint64_t>(-static_cast<int64_t>(v)) * 100 / 99);
            continue;
        }
        for (int64_t d = v; d > 0; d -= code->period) {
            *gphdat_ |= kTransmitterPin;
            RunTimer(half);
            *gphdat_ &= ~kTransmitterPin;
            RunTimer(half);
        }
    }
}

void S3C24xxIrPort::Capture(IrCodeBuffer* code) {
    if (!Mapped())
        return;
    RegisterPtr gphup = portH_ + 2;
    *gphup &= ~(kTransmitterPin | kReceiverPin); // pull-ups on
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    const LONGLONG limit = frequency.QuadPart * kFirstPulseWaitUs / 1'000'000;
    QueryPerformanceCounter(&start);
    while (ReceiverHigh()) {
        QueryPerformanceCounter(&now);
        if (now.QuadPart - start.QuadPart > limit)
            return;
    }
    if (!CaptureFrames(code)) {
        // The receiver line stuck: nothing usable was received.
        code->period = 0;
        code->count = 0;
    }
}

namespace {

// Waits until the receiver reads `high`; false when the line stays as it is for longer than
// the silence that ends a code.
template <class Port> bool WaitForLevel(Port& port, bool high) {
    CaptureDeadline deadline(kEdgeWaitUs);
    while (port() != high) {
        if (deadline.Expired())
            return false;
    }
    return true;
}

} // namespace

bool S3C24xxIrPort::CaptureFrames(IrCodeBuffer* code) {
    auto receiver = [this] { return ReceiverHigh(); };
    auto cycle = [&receiver] {
        return WaitForLevel(receiver, true) && WaitForLevel(receiver, false);
    };
    for (int i = 0; i < 5; ++i) {
        if (!cycle())
            return false;
    }
    SetPrescaler(kFastPrescaler);
    StartTimer(kLongestRun);
    for (int i = 0; i < 4; ++i) {
        if (!cycle()) {
            StopTimer();
            return false;
        }
    }
    StopTimer();
    DWORD ticks = (kLongestRun - *tcnto3_) >> 2;
    code->period = static_cast<uint8_t>(static_cast<unsigned>(ticks * 0.03));

    SetPrescaler(kSlowPrescaler);
    const DWORD gap = code->period * 198u / 100u; // about two carrier periods
    for (int k = 0; k < IrCodeBuffer::capacity; k += 2) {
        int t = 0;
        for (;;) {
            if (!WaitForLevel(receiver, true))
                return false;
            ++t;
            StartTimer(kLongestRun);
            bool silent = false;
            while (ReceiverHigh()) {
                if (*tcnto3_ == 0) {
                    silent = true;
                    break;
                }
            }
            if (silent) {
                // About 64.9 ms without a pulse: the code is over, ending on this mark.
                code->durations[k] = code->period * t;
                code->count += 1;
                StopTimer();
                return true;
            }
            StopTimer();
            DWORD remaining = *tcnto3_;
            if (kLongestRun - remaining < gap)
                continue; // a low phase inside the mark
            code->durations[k] = code->period * t;
            // 6,487,965 = 65,535 x 99: the elapsed ticks in 0.99 us, in microseconds.
            code->durations[k + 1] = -static_cast<int32_t>((6'487'965u - 99u * remaining) / 100u);
            code->count += 2;
            break;
        }
    }
    return true;
}
