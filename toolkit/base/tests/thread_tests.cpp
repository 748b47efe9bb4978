#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/kernel/threads.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/sync/event.h"
#include "toolkit/base/sync/thread.h"
#include "toolkit/base/time/stopwatch.h"

namespace {

using handheld::testing::TempDevice;

class Waiter : public Thread {
  public:
    void run() override {
        started.set();
        while (!stop_requested()) {
            Thread::sleep(1);
        }
        ++runs;
    }
    Event started;
    std::atomic<int> runs{0};
};

TEST(Threads, StartJoinRestartAndRefuseASecondStart) {
    TempDevice device;
    Waiter thread;
    EXPECT_FALSE(thread.is_running());
    ASSERT_TRUE(thread.start());
    thread.started.wait();
    EXPECT_TRUE(thread.is_running());
    EXPECT_FALSE(thread.start());
    thread.request_stop();
    thread.join();
    EXPECT_FALSE(thread.is_running());
    EXPECT_EQ(thread.runs, 1);
    thread.started.reset();
    ASSERT_TRUE(thread.start());
    thread.started.wait();
    thread.request_stop();
    thread.join();
    EXPECT_EQ(thread.runs, 2);
}

TEST(Threads, AThreadThatEndsAloneReleasesItsHandle) {
    TempDevice device;
    class Quick : public Thread {
      public:
        void run() override { done.set(); }
        Event done;
    } quick;
    ASSERT_TRUE(quick.start());
    quick.done.wait();
    // The thread's last steps after `run` take real time, which the emulated clock's sleep
    // does not give: a busy machine may take a while to get to them.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (quick.is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(quick.is_running());
    quick.join(); // nothing left to wait for
}

TEST(Threads, PrioritiesAreClampedAndMapped) {
    TempDevice device;
    handheld::threads::clear_scheduling_changes();
    Waiter thread;
    ASSERT_TRUE(thread.start());
    thread.started.wait();
    for (int p : {5, -9, 0, 1, -1}) {
        EXPECT_TRUE(thread.set_priority(p));
    }
    using handheld::threads::Call;
    std::vector<handheld::threads::SchedulingChange> expected;
    for (int level : {THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_NORMAL,
                      THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_BELOW_NORMAL}) {
        expected.push_back({Call::set_thread_priority, level});
    }
    EXPECT_EQ(handheld::threads::scheduling_changes(thread.id()), expected);
    thread.request_stop();
    thread.join();
    EXPECT_FALSE(thread.set_priority(0));
}

TEST(Events, ManualResetStaysSignalledUntilReset) {
    TempDevice device;
    Event event;
    event.set();
    event.wait();
    event.wait();
    event.reset();
    LONG counter = 0;
    EXPECT_EQ(atomic_increment(&counter), 1);
    EXPECT_EQ(atomic_increment(&counter), 2);
    EXPECT_EQ(atomic_decrement(&counter), 1);
}

} // namespace

namespace {

TEST(Clocks, StopwatchFollowsTheHandheldsTicks) {
    TempDevice device; // virtual clock: Sleep moves it exactly
    Stopwatch watch;
    double start = seconds_since_start();
    Sleep(1500);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 1.5);
    EXPECT_DOUBLE_EQ(watch.lap(), 1.5);
    Sleep(250);
    EXPECT_DOUBLE_EQ(watch.elapsed(), 0.25);
    // Both readings are seconds since a start taken on the real clock before the test switched to
    // the virtual one, so they are about a minute; their difference is right to the tick but
    // not to the last bits of a double.
    EXPECT_EQ(std::lround((seconds_since_start() - start) * 1000), 1750);
}

} // namespace
