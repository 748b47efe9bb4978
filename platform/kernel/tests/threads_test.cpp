/*
 * Checks the kernel's thread, event, mutex, wait, clock and scheduling calls by running real
 * threads against them and comparing results, suspend counts and error codes. Worker functions
 * that take a struct get a pointer to a local of the test, so a test has to wait for its threads
 * before that local goes away. Two kinds of time are in play: Sleep and wait limits run on the
 * kernel's clock, virtual in the fixture's tests, while the helpers that poll or pause use
 * std::chrono and take real time. Tests check that a thread is running, blocked or ended before
 * acting on it, since the outcome would otherwise depend on scheduling.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/testing/temp_device.h"

using handheld::testing::TempDevice;
namespace threads = handheld::threads;

namespace {

// The grace is the real time a virtual wait leaves for a signal to arrive before its time-out is
// taken. It is set outside the fixture object and outlives a test, hence the pair of calls.
class KernelThreads : public ::testing::Test {
  protected:
    // Short, because a wait that is meant to time out may spend this long in real time. Tests that
    // need a longer grace set it themselves, after this has run.
    void SetUp() override { threads::set_virtual_wait_grace(std::chrono::milliseconds(300)); }
    // Also undoes the 20 and 30 seconds that two of the tests set, so they need not restore
    // anything.
    void TearDown() override { threads::set_virtual_wait_grace(std::chrono::milliseconds(2000)); }
    TempDevice device;
};

// The parameter carries a number, not an address: 42 cast to a pointer comes back as exit code 42.
// The cast to DWORD keeps the low 32 bits.
DWORD return_parameter(LPVOID parameter) {
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

TEST_F(KernelThreads, AThreadHandleIsSignalledWithTheExitCode) {
    DWORD id = 0;
    HANDLE thread =
        CreateThread(nullptr, 0, return_parameter, reinterpret_cast<LPVOID>(42), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // The exit code is final only once the thread has ended; read earlier it could be
    // STILL_ACTIVE.
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // A finished thread stays signalled.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));
    // The test creates no handle after the close, so the old value cannot have come to name a new
    // object of its own.
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Brace initialisation with one value sets `go` and leaves `ran` false. `ran` is atomic because a
// test may read it while the thread is still alive.
struct Gate {
    HANDLE go;
    std::atomic<bool> ran{false};
};

// Sets `ran` before returning, so a test that has waited for the thread can rely on it. The exit
// code 7 differs from STILL_ACTIVE (259), which lets a test tell ended from running.
DWORD wait_at_gate(LPVOID parameter) {
    auto* gate = static_cast<Gate*>(parameter);
    WaitForSingleObject(gate->go, INFINITE);
    gate->ran = true;
    return 7;
}

TEST_F(KernelThreads, StillActiveUntilItEnds) {
    // Created unset, so the thread cannot end before the checks below, whether or not it has
    // started yet.
    Gate gate{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, wait_at_gate, &gate, 0, nullptr);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    SetEvent(gate.go);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
    CloseHandle(gate.go);
}

TEST_F(KernelThreads, SuspendedThreadsStartWhenResumed) {
    // Created already set, so the gate holds nothing back: the suspension alone keeps `ran` false.
    Gate gate{CreateEventW(nullptr, TRUE, TRUE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, wait_at_gate, &gate, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT);
    EXPECT_FALSE(gate.ran);
    // ResumeThread returns the count from before the call, and CREATE_SUSPENDED starts it at 1.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.ran);
    // Resuming an ended thread is expected to answer 0, the count of a thread that is not
    // suspended, and not the failure value 0xFFFFFFFF.
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
    CloseHandle(gate.go);
}

// The flag is stored first because the thread can do nothing more once suspended. SuspendThread
// returns here only after a resume, with the earlier count: 0 gives exit code 5, anything else 6.
DWORD suspend_self(LPVOID parameter) {
    static_cast<std::atomic<bool>*>(parameter)->store(true);
    return SuspendThread(GetCurrentThread()) == 0 ? 5 : 6;
}

TEST_F(KernelThreads, AThreadThatSuspendsItselfWaitsForResume) {
    std::atomic<bool> started{false};
    HANDLE thread = CreateThread(nullptr, 0, suspend_self, &started, 0, nullptr);
    while (!started)
        std::this_thread::yield();
    // Resuming before the thread got to suspend itself does nothing (count 0): try again.
    while (ResumeThread(thread) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    // 5 shows that the thread's own SuspendThread answered 0, even though it returned only after
    // the resume.
    EXPECT_EQ(code, 5u);
    CloseHandle(thread);
}

// Counts until told to stop; Sleep lets a stop signal in under ThreadSanitizer, which delivers
// signals only at calls it intercepts.
struct Tally {
    std::atomic<bool> stop{false};
    std::atomic<int> count{0};
    HANDLE go = nullptr; // when set, waited for before counting
};

// Reads `go` once, before counting, so a test must set it before it creates the thread. `stop` is
// read on each turn, so a suspended thread has to be resumed before it can see it and end.
DWORD count_until_stopped(LPVOID parameter) {
    auto* counter = static_cast<Tally*>(parameter);
    if (counter->go)
        WaitForSingleObject(counter->go, INFINITE);
    while (!counter->stop) {
        ++counter->count;
        Sleep(0);
    }
    return 0;
}

// Waits in real time until the count moves past `from`.
bool moves_past(const Tally& counter, int from) {
    // A real limit of 10 seconds turns a thread that never counts into a failed check instead of a
    // hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counter.count == from && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Reads the count again instead of reporting how the loop ended, so a move right at the limit
    // still passes.
    return counter.count != from;
}

// Whether the count stays where it is for a while of real time.
bool stays(const Tally& counter) {
    // Meaningful only if the thread would otherwise be counting: one that has not started, or has
    // ended, stays too. Callers establish that first or check it afterwards.
    const int at = counter.count;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return counter.count == at;
}

TEST_F(KernelThreads, SuspendingAnotherRunningThreadStopsItUntilItsCountIsZero) {
    Tally counter;
    HANDLE thread = CreateThread(nullptr, 0, count_until_stopped, &counter, 0, nullptr);
    // Proves that the thread is inside its loop, so the suspension hits running code and not a
    // thread that has yet to start.
    ASSERT_TRUE(moves_past(counter, 0));
    // Both calls answer the count before the change. Two suspends give 0 and 1, taking it to 2;
    // the resumes give 2 and 1, and the thread runs again only after the second. A further resume
    // finds 0 and changes nothing.
    EXPECT_EQ(SuspendThread(thread), 0u);
    EXPECT_TRUE(stays(counter));
    EXPECT_EQ(SuspendThread(thread), 1u);
    EXPECT_EQ(ResumeThread(thread), 2u);
    EXPECT_TRUE(stays(counter)) << "one suspension still holds it";
    // Taken while the thread is still held, so any higher count later must come from after the
    // resume.
    const int frozen = counter.count;
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_TRUE(moves_past(counter, frozen));
    EXPECT_EQ(ResumeThread(thread), 0u);
    counter.stop = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
}

TEST_F(KernelThreads, AThreadSuspendedInAWaitDoesNotGoOnWhenTheWaitEnds) {
    Tally counter;
    counter.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, count_until_stopped, &counter, 0, nullptr);
    // Without this the suspend could land before the thread reached its wait, and the test would
    // miss the case it is for.
    while (threads::waiter_count(counter.go) == 0)
        std::this_thread::yield();
    EXPECT_EQ(SuspendThread(thread), 0u);
    // The event is manual-reset and stays set, so the wait is satisfied even though the thread is
    // held. The count must remain 0 until the resume.
    SetEvent(counter.go);
    EXPECT_TRUE(stays(counter));
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_TRUE(moves_past(counter, 0));
    counter.stop = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(counter.go);
}

// The thread blocks the signals itself, because a mask set with pthread_sigmask covers the calling
// thread alone. It then counts normally, but a stop signal sent to it stays pending.
DWORD count_deaf_to_signals(LPVOID parameter) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    return count_until_stopped(parameter);
}

TEST_F(KernelThreads, SuspendingAThreadThatCannotBeStoppedAnswersFailure) {
    // Shortens the time the suspend tries before giving up, so the expected failure comes quickly.
    // The limit is put back to 5 seconds at the end because the fixture does not reset it.
    threads::set_stop_limit(std::chrono::milliseconds(200));
    Tally counter;
    HANDLE thread = CreateThread(nullptr, 0, count_deaf_to_signals, &counter, 0, nullptr);
    ASSERT_TRUE(moves_past(counter, 0));
    // Clears the thread's last error, so that the ERROR_TIMEOUT below must come from the suspend.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(SuspendThread(thread), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(ResumeThread(thread), 0u) << "a failed suspend leaves the count as it was";
    // The thread must still be running after the failed suspend: its count has to pass the value
    // read here.
    EXPECT_TRUE(moves_past(counter, counter.count));
    counter.stop = true;
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    threads::set_stop_limit(std::chrono::milliseconds(5000));
}

TEST_F(KernelThreads, AutoAndManualResetEvents) {
    HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0); // stays set
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    HANDLE automatic = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    SetEvent(automatic);
    SetEvent(automatic); // no count: two sets release one wait
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);

    // A pulse with nobody waiting is lost.
    PulseEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    CloseHandle(manual);
    CloseHandle(automatic);

    // The handle was closed above, so the call must be refused rather than reach an old event.
    EXPECT_FALSE(SetEvent(manual));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

struct PulseTarget {
    HANDLE event;
    std::atomic<int> released{0};
};

// Adds to `released` only for a real signal, so a failed wait does not pass for a release.
DWORD wait_for_pulse(LPVOID parameter) {
    auto* target = static_cast<PulseTarget*>(parameter);
    if (WaitForSingleObject(target->event, INFINITE) == WAIT_OBJECT_0)
        ++target->released;
    return 0;
}

// Returns once `count` threads are blocked waiting for the object (or after a generous real
// time, so a broken wait fails the test instead of hanging it).
void wait_until_blocked(HANDLE object, int count) {
    // Measured on the steady clock, so virtual time moved by other threads cannot cut it short.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (handheld::threads::waiter_count(object) < count &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Returns once the thread has ended.
void wait_until_ended(HANDLE thread) {
    WaitForSingleObject(thread, INFINITE);
}

TEST_F(KernelThreads, PulseReleasesTheWaitingThreads) {
    for (BOOL manual : {TRUE, FALSE}) {
        PulseTarget target{CreateEventW(nullptr, manual, FALSE, nullptr)};
        HANDLE a = CreateThread(nullptr, 0, wait_for_pulse, &target, 0, nullptr);
        HANDLE b = CreateThread(nullptr, 0, wait_for_pulse, &target, 0, nullptr);
        // Both threads must be blocked first, since a pulse leaves nothing behind for a thread
        // that arrives late.
        wait_until_blocked(target.event, 2);
        PulseEvent(target.event);
        // A manual event releases both waiters, an auto-reset one exactly one; the other stays
        // blocked (its count drops back to one).
        if (manual) {
            wait_until_ended(a);
            wait_until_ended(b);
        } else {
            // Either thread may be the one released, so the test cannot wait on a particular
            // handle and watches the counter instead.
            while (target.released.load() < 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(handheld::threads::waiter_count(target.event), manual ? 0 : 1);
        EXPECT_EQ(target.released, manual ? 2 : 1);
        EXPECT_EQ(WaitForSingleObject(target.event, 0), WAIT_TIMEOUT);
        // Frees the thread that the auto-reset pulse left blocked. In the manual case both have
        // ended already and this changes nothing.
        SetEvent(target.event);
        HANDLE both[] = {a, b};
        EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
        CloseHandle(a);
        CloseHandle(b);
        CloseHandle(target.event);
    }
}

TEST_F(KernelThreads, WaitForAnyGivesTheFirstSignalledIndex) {
    HANDLE events[3];
    for (auto& e : events)
        e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Set in reverse order, to show that the lowest index wins and not the earliest signal. These
    // are auto-reset events, so each successful wait uses one up: index 1, then index 2, then a
    // time-out.
    SetEvent(events[2]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    for (auto e : events)
        CloseHandle(e);
}

TEST_F(KernelThreads, WaitForAllTakesNothingUntilEverythingIsSignalled) {
    HANDLE events[2] = {CreateEventW(nullptr, FALSE, TRUE, nullptr),
                        CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_TIMEOUT);
    // The first event was not consumed by the failed wait.
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0);
    // The successful wait for all took both auto-reset signals together, so neither event is set
    // any more.
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(events[1], 0), WAIT_TIMEOUT);
    for (auto e : events)
        CloseHandle(e);
}

TEST_F(KernelThreads, WaitsRefuseWhatIsNotWaitable) {
    HANDLE bogus = reinterpret_cast<HANDLE>(0x12345670);
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The array exists only to give a valid pointer; the count of 0 is what must be refused.
    HANDLE none[1] = {nullptr};
    EXPECT_EQ(WaitForMultipleObjects(0, none, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(KernelThreads, NamedObjectsAreShared) {
    // TRUE makes this thread the owner at once, with one level of ownership to release.
    HANDLE first = CreateMutexW(nullptr, TRUE, L"MirelkClass_ZirkRemote");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, FALSE, L"MirelkClass_ZirkRemote");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_NE(second, first);
    // Both handles name one mutex: this thread owns it through either.
    EXPECT_TRUE(ReleaseMutex(second));
    // Ownership was taken once and given up through the other handle, so a second release finds no
    // owner.
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);

    // One name space covers both kinds: an event cannot take a name that a mutex holds.
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, L"MirelkClass_ZirkRemote"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Names are case-sensitive, so this creates a new mutex rather than opening the first one.
    HANDLE other_name = CreateMutexW(nullptr, FALSE, L"mirelkclass_zirkremote");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);

    HANDLE e1 = CreateEventW(nullptr, TRUE, FALSE, L"stop");
    HANDLE e2 = CreateEventW(nullptr, FALSE, FALSE, L"stop");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    SetEvent(e1);
    EXPECT_EQ(WaitForSingleObject(e2, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e2, 0), WAIT_OBJECT_0); // manual, as first created
    for (HANDLE h : {first, second, other_name, e1, e2})
        CloseHandle(h);
    // With every handle closed the name is free again.
    HANDLE fresh = CreateEventW(nullptr, FALSE, FALSE, L"stop");
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    CloseHandle(fresh);
}

struct MutexUse {
    HANDLE mutex;
    DWORD wait_result = 0;
};

// A wait of 0 only probes the mutex. If it is taken it is released again, so the thread does not
// end as its owner.
DWORD try_mutex(LPVOID parameter) {
    auto* use = static_cast<MutexUse*>(parameter);
    use->wait_result = WaitForSingleObject(use->mutex, 0);
    if (use->wait_result == WAIT_OBJECT_0)
        ReleaseMutex(use->mutex);
    return 0;
}

TEST_F(KernelThreads, MutexIsRecursiveForItsOwnerOnly) {
    MutexUse use{CreateMutexW(nullptr, FALSE, nullptr)};
    EXPECT_EQ(WaitForSingleObject(use.mutex, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(use.mutex, 0), WAIT_OBJECT_0);
    // The probe needs another thread, because the owner's own wait would succeed again.
    HANDLE other = CreateThread(nullptr, 0, try_mutex, &use, 0, nullptr);
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    EXPECT_EQ(use.wait_result, WAIT_TIMEOUT);
    // Two waits took the mutex twice, so it takes two releases to free it, and a third must fail.
    // The second probe then gets it.
    EXPECT_TRUE(ReleaseMutex(use.mutex));
    EXPECT_TRUE(ReleaseMutex(use.mutex));
    EXPECT_FALSE(ReleaseMutex(use.mutex));
    other = CreateThread(nullptr, 0, try_mutex, &use, 0, nullptr);
    WaitForSingleObject(other, INFINITE);
    CloseHandle(other);
    EXPECT_EQ(use.wait_result, WAIT_OBJECT_0);
    CloseHandle(use.mutex);
}

TEST_F(KernelThreads, VirtualSleepAdvancesTheTickCountExactly) {
    DWORD start = GetTickCount();
    LARGE_INTEGER before{}, after{}, frequency{};
    QueryPerformanceCounter(&before);
    QueryPerformanceFrequency(&frequency);
    auto real_start = std::chrono::steady_clock::now();
    Sleep(1500);
    Sleep(0);
    Sleep(25);
    // 1500 + 0 + 25 = 1525. The unsigned subtraction gives the right difference even if the tick
    // count wraps in between.
    EXPECT_EQ(GetTickCount() - start, 1525u);
    QueryPerformanceCounter(&after);
    // The counter must follow the same virtual clock. At a frequency of 1,000,000, for example,
    // 1525 ms is 1,525,000 counts; multiplying before dividing keeps the fraction of a second.
    EXPECT_EQ(after.QuadPart - before.QuadPart, frequency.QuadPart * 1525 / 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(1));
}

TEST_F(KernelThreads, VirtualTimeOutsAdvanceTheClockToTheDeadline) {
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(never, 200), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount() - start, 200u);
    HANDLE set = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(set, 10'000), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount() - start, 200u); // a satisfied wait takes no time
    CloseHandle(never);
    CloseHandle(set);
}

DWORD signal_later(LPVOID parameter) {
    // A real pause, not Sleep, which would move the virtual clock that the test expects to stand
    // still.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SetEvent(static_cast<HANDLE>(parameter));
    return 0;
}

TEST_F(KernelThreads, VirtualWaitsSeeASignalGivenInRealTime) {
    // A long grace: the signal ends the wait at once, and a loaded machine may take a while to
    // start the thread.
    threads::set_virtual_wait_grace(std::chrono::seconds(20));
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD start = GetTickCount();
    HANDLE thread = CreateThread(nullptr, 0, signal_later, event, 0, nullptr);
    // 5 ms of virtual time: the 30 ms the other thread takes in real time do not count.
    EXPECT_EQ(WaitForSingleObject(event, 5), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount(), start);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(event);
}

// Shared as a global because the sleeper gets no parameter; the test clears it before creating the
// thread.
std::atomic<bool> wait_over{false};

// Sleeps a virtual second at a time until the wait is over: a single sleep could run before the
// wait takes its deadline (the thread may start first), and then never pass it.
DWORD sleep_until_the_wait_is_over(LPVOID) {
    while (!wait_over) {
        Sleep(1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

TEST_F(KernelThreads, AVirtualWaitEndsWhenAnotherThreadMovesTheClockPastItsDeadline) {
    // Far longer than the 10 seconds allowed below, so waiting out the grace would fail the test.
    // The wait can pass only by noticing that the clock has moved: a Sleep(1000) begun after it
    // starts takes the clock past its 400 ms deadline.
    threads::set_virtual_wait_grace(std::chrono::seconds(30));
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    wait_over = false;
    HANDLE sleeper = CreateThread(nullptr, 0, sleep_until_the_wait_is_over, nullptr, 0, nullptr);
    auto real_start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(never, 400), WAIT_TIMEOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(10));
    wait_over = true;
    WaitForSingleObject(sleeper, INFINITE);
    CloseHandle(sleeper);
    CloseHandle(never);
}

// Stands outside the fixture and chooses the real clock itself, so the 60 ms limit must pass on
// the steady clock too.
TEST(KernelThreadsRealClock, TimeOutsTakeRealTime) {
    handheld::clock::set_mode(handheld::clock::Mode::real);
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(never, 60), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    CloseHandle(never);
}

// Reads the current values first and restores them in reverse order, which yields four recorded
// changes: quantum 5, priority 0, then the old priority and the old quantum.
DWORD change_scheduling(LPVOID) {
    HANDLE self = GetCurrentThread();
    int priority = CeGetThreadPriority(self);
    DWORD quantum = CeGetThreadQuantum(self);
    CeSetThreadQuantum(self, 5);
    CeSetThreadPriority(self, 0);
    CeSetThreadPriority(self, priority);
    CeSetThreadQuantum(self, quantum);
    return 0;
}

TEST_F(KernelThreads, SchedulingChangesAreRecordedPerThread) {
    HANDLE self = GetCurrentThread();
    EXPECT_EQ(CeGetThreadPriority(self), 251);
    EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_NORMAL);
    EXPECT_EQ(CeGetThreadQuantum(self), 100u);

    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, change_scheduling, nullptr, 0, &id);
    WaitForSingleObject(thread, INFINITE);
    using C = threads::Call;
    // The order of the calls counts, and the restored values 251 and 100 are the defaults a new
    // thread reads. The record is kept under the thread's id and can still be read after it has
    // ended.
    EXPECT_EQ(threads::scheduling_changes(id),
              (std::vector<threads::SchedulingChange>{{C::ce_set_thread_quantum, 5},
                                                      {C::ce_set_thread_priority, 0},
                                                      {C::ce_set_thread_priority, 251},
                                                      {C::ce_set_thread_quantum, 100}}));
    EXPECT_TRUE(threads::scheduling_changes(GetCurrentThreadId()).empty());

    // Through the thread's handle from outside, and the named levels on the same scale.
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
    // The named levels sit at the end of the 0 to 255 scale, where lower is more urgent: normal is
    // 251 and highest, two steps above it, is 249. A value above the named range, such as 10,
    // reads back as time-critical.
    EXPECT_EQ(CeGetThreadPriority(thread), 249);
    EXPECT_TRUE(CeSetThreadPriority(thread, 10));
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_TIME_CRITICAL);
    // 8 is one past the last named level and 256 one past the end of the full scale.
    EXPECT_FALSE(SetThreadPriority(thread, 8));
    EXPECT_FALSE(CeSetThreadPriority(thread, 256));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Four changes by the thread itself and the two accepted here make 6; the two refused calls
    // leave no record.
    EXPECT_EQ(threads::scheduling_changes(id).size(), 6u);
    CloseHandle(thread);

    threads::clear_scheduling_changes();
    EXPECT_TRUE(threads::scheduling_changes(id).empty());
}

// `plain` is an ordinary long guarded by `section`, while `interlocked` is changed outside it and
// relies on the atomic call alone.
struct Counter {
    CRITICAL_SECTION section;
    long plain = 0;
    LONG interlocked = 0;
};

// The section is entered twice and so must be left twice; with one leave missing, the other
// workers would block for good.
DWORD count_up(LPVOID parameter) {
    auto* counter = static_cast<Counter*>(parameter);
    for (int i = 0; i < 10'000; ++i) {
        EnterCriticalSection(&counter->section);
        EnterCriticalSection(&counter->section); // recursive
        ++counter->plain;
        LeaveCriticalSection(&counter->section);
        LeaveCriticalSection(&counter->section);
        InterlockedIncrement(&counter->interlocked);
    }
    return 0;
}

TEST_F(KernelThreads, CriticalSectionsAndInterlockedCountsAgree) {
    Counter counter;
    InitializeCriticalSection(&counter.section);
    HANDLE workers[4];
    for (auto& w : workers)
        w = CreateThread(nullptr, 0, count_up, &counter, 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(4, workers, TRUE, INFINITE), WAIT_OBJECT_0);
    for (auto w : workers)
        CloseHandle(w);
    // Deleted only after the wait for all four workers, as none may still be using it. That wait
    // also makes the unguarded reads of the totals valid: 4 × 10,000 = 40,000.
    DeleteCriticalSection(&counter.section);
    EXPECT_EQ(counter.plain, 40'000);
    EXPECT_EQ(counter.interlocked, 40'000);

    // Decrement answers the new value, while the exchange, compare and add calls answer the old
    // one. The value goes 5, 4, 9, stays 9 on the failed compare, then 1 and 11.
    LONG value = 5;
    EXPECT_EQ(InterlockedDecrement(&value), 4);
    EXPECT_EQ(InterlockedExchange(&value, 9), 4);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9); // no match: unchanged
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 10), 1);
    EXPECT_EQ(value, 11);
}

} // namespace
