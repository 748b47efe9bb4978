#include "driver/src/serial_ir_port.h"

#include "driver/src/code_bounds.h"
#include "driver/src/repeat_analysis.h"
#include "platform/kernel/threads.h"

namespace {

// The scheduling of the calling thread, kept so that it can be put back.
struct Scheduling {
    int priority;
    DWORD quantum;
};

Scheduling CurrentScheduling() {
    return {CeGetThreadPriority(GetCurrentThread()), CeGetThreadQuantum(GetCurrentThread())};
}

// Raised scheduling for one transmission pass or one capture: the highest real-time priority,
// with the given quantum (0: never time-sliced).
void Raise(DWORD quantum) {
    CeSetThreadQuantum(GetCurrentThread(), quantum);
    CeSetThreadPriority(GetCurrentThread(), 0);
}

void Restore(const Scheduling& kept) {
    CeSetThreadPriority(GetCurrentThread(), kept.priority);
    CeSetThreadQuantum(GetCurrentThread(), kept.quantum);
}

constexpr DWORD kSendQuantum = 5;
constexpr DWORD kLearnQuantum = 0;

} // namespace

bool CanTransmit(const IrCodeBuffer* code) {
    if (code->period != 0)
        return true;
    unsigned count = EntryCount(code);
    for (unsigned i = 0; i < count; ++i) {
        if (code->durations[i] > 0)
            return false;
    }
    return true;
}

const wchar_t* SerialIrPort::GetPortName() {
    return port_.Name();
}

void SerialIrPort::SetPortName(const wchar_t* name) {
    port_.SetName(name);
}

void SerialIrPort::Send(IrCodeBuffer* code, DoneCallback done) {
    if (!code || !CanTransmit(code))
        return;
    Scheduling kept = CurrentScheduling();
    port_.Open();
    unsigned start = 0;
    for (;;) {
        Raise(kSendQuantum);
        TransmitFrom(code, start);
        Restore(kept);
        start = static_cast<unsigned>(code->repeatStart);
        // Without a completion test the code goes out once.
        if (!done || done())
            break;
    }
    port_.Close();
}

void SerialIrPort::Learn(IrCodeBuffer* code, bool analyse) {
    if (!code)
        return;
    code->period = 0;
    code->count = 0;
    code->repeatStart = 0;
    Scheduling kept = CurrentScheduling();
    port_.Open();
    Raise(kLearnQuantum);
    Capture(code);
    Restore(kept);
    port_.Close();
    if (analyse)
        AnalyseRepeats(code);
}

void SerialIrPort::TransmitFrom(const IrCodeBuffer*, unsigned) {}

void SerialIrPort::Capture(IrCodeBuffer*) {}
