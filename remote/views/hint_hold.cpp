#include "remote/views/hint_hold.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/kernel/threads.h"
#include "platform/user/user.h"

namespace {

std::atomic<uint32_t> hintStartDelay{0};
std::atomic<uint32_t> dialogActivationDelay{0};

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

void SetHintStartDelayForTest(uint32_t milliseconds) {
    hintStartDelay.store(std::min(milliseconds, kLongestHintHoldForTestMs));
}

void SetDialogActivationDelayForTest(uint32_t milliseconds) {
    dialogActivationDelay.store(std::min(milliseconds, kLongestHintHoldForTestMs));
}

// Both wait on the one clock: under a test's own clock the time passes when the test moves it
// (or, for a thread with windows, when every thread waits).
void DelayHintStartForTest() {
    if (const uint32_t milliseconds = hintStartDelay.load())
        Sleep(milliseconds);
}

void DelayDialogActivationForTest() {
    if (const uint32_t milliseconds = dialogActivationDelay.load())
        Sleep(milliseconds);
}
