#include "remote/views/hint_hold.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/kernel/threads.h"
#include "platform/user/user.h"

namespace {

// Never destroyed: a held thread may still wait here while the process ends.
struct Hold {
    std::atomic<uint32_t> milliseconds{0};
    std::mutex lock;
    std::condition_variable endBegun;
    bool ending = false;
    int held = 0;
};

Hold& TheHold() {
    static Hold* hold = new Hold;
    return *hold;
}

void KeepExitOpen() {
    std::this_thread::sleep_for(std::chrono::milliseconds(TheHold().milliseconds.load() * 2));
}

} // namespace

void SetHintHoldForTest(uint32_t milliseconds) {
    milliseconds = std::min(milliseconds, kLongestHintHoldForTestMs);
    Hold& hold = TheHold();
    static std::once_flag exitKeptOpen;
    if (milliseconds)
        std::call_once(exitKeptOpen, [] { std::atexit(KeepExitOpen); });
    std::lock_guard guard(hold.lock);
    hold.milliseconds.store(milliseconds);
    hold.ending = false;
}

void NoteProgramEndBegun() {
    Hold& hold = TheHold();
    {
        std::lock_guard guard(hold.lock);
        hold.ending = true;
    }
    hold.endBegun.notify_all();
}

void HoldHintForTest() {
    Hold& hold = TheHold();
    const uint32_t milliseconds = hold.milliseconds.load();
    if (!milliseconds)
        return;
    // Held as a thread busy with its layout would be: what other threads send it is served.
    std::unique_lock guard(hold.lock);
    ++hold.held;
    while (
        !hold.endBegun.wait_for(guard, std::chrono::milliseconds(5), [&] { return hold.ending; })) {
        guard.unlock();
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        guard.lock();
    }
    guard.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    guard.lock();
    --hold.held;
}

int HintsHeldForTest() {
    Hold& hold = TheHold();
    std::lock_guard guard(hold.lock);
    return hold.held;
}

namespace {

// Manual-reset: set while hint starts go freely. Never destroyed: a hint may still wait on it
// while the process ends.
HANDLE HintStartGate() {
    static HANDLE gate = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return gate;
}

} // namespace

void HoldHintStartsForTest(bool hold) {
    if (hold)
        ResetEvent(HintStartGate());
    else
        SetEvent(HintStartGate());
}

// A wait of the handheld's kernel: a test's driver sees the thread waiting, and its clock does
// not move for it.
void DelayHintStartForTest() {
    WaitForSingleObject(HintStartGate(), INFINITE);
}
