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

std::atomic<uint32_t> dialogActivationDelay{0};
std::atomic<uint32_t> openerWaitForHint{0};
std::atomic<uint32_t> overRemoteWaitForHint{0};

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

struct SawFront {
    std::mutex lock;
    std::condition_variable seen;
    uint64_t count = 0;
    bool dialogStarting = false;
};

SawFront& TheSawFront() {
    static SawFront* saw = new SawFront;
    return *saw;
}

} // namespace

void HoldHintStartsForTest(bool hold) {
    if (hold)
        ResetEvent(HintStartGate());
    else
        SetEvent(HintStartGate());
}

void SetDialogActivationDelayForTest(uint32_t milliseconds) {
    dialogActivationDelay.store(std::min(milliseconds, kLongestHintHoldForTestMs));
}

// A wait of the handheld's kernel: a test's driver sees the thread waiting, and its clock does
// not move for it.
void DelayHintStartForTest() {
    WaitForSingleObject(HintStartGate(), INFINITE);
}

void NoteHintSawFrontForTest(HWND front) {
    SawFront& saw = TheSawFront();
    bool dialogWaits = false;
    {
        std::lock_guard guard(saw.lock);
        ++saw.count;
        dialogWaits = std::exchange(saw.dialogStarting, false);
    }
    saw.seen.notify_all();
    const uint32_t milliseconds = dialogWaits ? dialogActivationDelay.load() : 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (milliseconds && GetForegroundWindow() == front &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

uint64_t BeginDialogHintForTest() {
    SawFront& saw = TheSawFront();
    std::lock_guard guard(saw.lock);
    saw.dialogStarting = dialogActivationDelay.load() != 0;
    return saw.count;
}

void DelayDialogActivationForTest(uint64_t seenBefore) {
    const uint32_t milliseconds = dialogActivationDelay.load();
    if (!milliseconds)
        return;
    SawFront& saw = TheSawFront();
    std::unique_lock guard(saw.lock);
    saw.seen.wait_for(guard, std::chrono::milliseconds(milliseconds),
                      [&] { return saw.count > seenBefore; });
}

void SetOpenerWaitsForHintInFrontForTest(uint32_t milliseconds) {
    openerWaitForHint.store(std::min(milliseconds, kLongestHintHoldForTestMs));
}

namespace {

// Serves what other threads send until a window of a thread that `isHint` accepts is shown and
// in front, at most `milliseconds` of real time.
template <class IsHint> void WaitForFrontOf(uint32_t milliseconds, IsHint isHint) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
        HWND front = GetForegroundWindow();
        if (front && IsWindowVisible(front) && isHint(GetWindowThreadProcessId(front, nullptr)))
            return;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

void WaitForHintInFrontForTest(DWORD hintThread) {
    const uint32_t milliseconds = openerWaitForHint.load();
    if (!milliseconds || !hintThread)
        return;
    WaitForFrontOf(milliseconds, [hintThread](DWORD thread) { return thread == hintThread; });
}

void SetWindowOverRemoteWaitsForHintForTest(uint32_t milliseconds) {
    overRemoteWaitForHint.store(std::min(milliseconds, kLongestHintHoldForTestMs));
}

void LetHintInFrontFirstForTest() {
    const uint32_t milliseconds = overRemoteWaitForHint.load();
    if (!milliseconds)
        return;
    HoldHintStartsForTest(false);
    const DWORD self = GetCurrentThreadId();
    WaitForFrontOf(milliseconds, [self](DWORD thread) { return thread != self; });
}
