#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/kernel/last_error.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/sync/event.h"
#include "toolkit/base/sync/thread.h"

namespace {

using handheld::testing::TempDevice;

std::atomic<int> runs_begun{0};
std::atomic<int> runs_ended{0};

// Runs until asked to stop, using nothing of its own: what its base class holds outlives run.
class Idler : public Thread {
  public:
    void run() override {
        ++runs_begun;
        while (!stop_requested())
            Thread::sleep(1);
        ++runs_ended;
    }
};

TEST(ThreadLife, AThreadDestroyedRightAfterStartNeitherCrashesNorOutlivesIt) {
    TempDevice device;
    runs_begun = 0;
    runs_ended = 0;
    for (int i = 0; i < 1000; ++i) {
        // On the heap, where AddressSanitizer sees a thread that reads the freed object.
        auto thread = std::make_unique<Idler>();
        ASSERT_TRUE(thread->start());
        thread.reset();
        ASSERT_EQ(runs_begun, runs_ended) << "a run still going after its object was gone";
    }
    // Both kinds of object on the stack too: one left at once, one whose run has begun.
    for (int i = 0; i < 100; ++i) {
        Idler thread;
        ASSERT_TRUE(thread.start());
    }
    const int begun = runs_begun;
    {
        Idler thread;
        ASSERT_TRUE(thread.start());
        while (runs_begun == begun)
            std::this_thread::yield();
    }
    EXPECT_EQ(runs_begun, runs_ended);
}

// Counts while it runs; Thread::sleep lets the stop signal in under ThreadSanitizer.
class Counter : public Thread {
  public:
    ~Counter() override {
        request_stop();
        join();
    }
    void run() override {
        started.set();
        while (!stop_requested()) {
            ++count;
            Thread::sleep(0);
        }
    }
    Event started;
    std::atomic<int> count{0};
};

bool moves(const Counter& counter) {
    const int from = counter.count;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counter.count == from && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return counter.count != from;
}

bool stays(const Counter& counter) {
    const int at = counter.count;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return counter.count == at;
}

TEST(ThreadLife, SuspendingARunningThreadStopsItOrSaysItCannot) {
    TempDevice device;
    Counter counter;
    ASSERT_TRUE(counter.start());
    counter.started.wait();
    ASSERT_TRUE(moves(counter));
    SetLastError(ERROR_SUCCESS);
    const DWORD previous = counter.suspend();
    if (previous == 0xFFFFFFFFu) {
        // Not stopped: then it must not claim so, nor keep a count that resume would lower.
        EXPECT_NE(GetLastError(), ERROR_SUCCESS);
        EXPECT_TRUE(moves(counter));
        EXPECT_EQ(counter.resume(), 0u);
        return;
    }
    EXPECT_EQ(previous, 0u);
    EXPECT_TRUE(stays(counter)) << "suspend answered success and the thread goes on";
    EXPECT_EQ(counter.suspend(), 1u);
    EXPECT_EQ(counter.resume(), 2u);
    EXPECT_TRUE(stays(counter));
    EXPECT_EQ(counter.resume(), 1u);
    EXPECT_TRUE(moves(counter));
}

} // namespace
