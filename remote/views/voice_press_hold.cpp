#include "remote/views/voice_press_hold.h"

#include <atomic>

#include "platform/kernel/threads.h"

namespace {

std::atomic<bool> holding{false};
std::atomic<VoicePressStep> heldStep{VoicePressStep::afterListening};
std::atomic<int> held{0};

// Manual-reset: set while the road goes freely. Never destroyed: a held thread may still wait on
// it while the process ends.
HANDLE Gate() {
    static HANDLE gate = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return gate;
}

} // namespace

void HoldVoicePressForTest(VoicePressStep step) {
    heldStep.store(step);
    ResetEvent(Gate());
    holding.store(true);
}

void LetVoicePressGoForTest() {
    holding.store(false);
    SetEvent(Gate());
}

int VoicePressesHeldForTest() {
    return held.load();
}

void PassVoicePressStepForTest(VoicePressStep step) {
    if (!holding.load() || heldStep.load() != step)
        return;
    ++held;
    WaitForSingleObject(Gate(), INFINITE);
    --held;
}
