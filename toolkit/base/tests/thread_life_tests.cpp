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

// Where Thread sits in a class: alone, as a second base, as a virtual base, and with run
// overridden two levels down. Each run says which overrider ran and on which object; run uses
// nothing of its own object, so destroying it right after start is sound.
struct Reached {
    const char* overrider = nullptr;
    const void* object = nullptr;
};
std::atomic<int> shapes_begun{0};
std::atomic<int> shapes_ended{0};
// Written by one run at a time: each thread is joined before the next starts.
Reached reached;

void note_run(const char* overrider, const void* object, const Thread& thread) {
    ++shapes_begun;
    reached = {overrider, object};
    while (!thread.stop_requested())
        Thread::sleep(1);
    ++shapes_ended;
}

// A base with a vtable and data of its own, so that the Thread part does not begin the object.
class Ahead {
  public:
    virtual ~Ahead() = default;
    virtual int ahead() { return filler[0]; }
    int filler[3] = {1, 2, 3};
};

class Alone : public Thread {
  public:
    void run() override { note_run("Alone", this, *this); }
};

class SecondBase : public Ahead, public Thread {
  public:
    void run() override { note_run("SecondBase", this, *this); }
};

// Its run is reached through the object's vtable as it is called, so, as Thread asks of such a
// class, it stops and joins in its own destructor.
class VirtualBase : public Ahead, public virtual Thread {
  public:
    ~VirtualBase() override {
        request_stop();
        join();
    }
    void run() override { note_run("VirtualBase", this, *this); }
};

class Middle : public Thread {
  public:
    void run() override { note_run("Middle", this, *this); }
};

class TwoDown : public Middle {
  public:
    void run() override { note_run("TwoDown", this, *this); }
};

// What a normal virtual call reaches, made on this thread with the object whole.
template <class Shape> Reached reached_by_a_virtual_call() {
    reached = {};
    Shape shape;
    Thread& thread = shape;
    thread.request_stop();
    thread.run();
    EXPECT_EQ(reached.object, static_cast<const void*>(&shape));
    return reached;
}

// What the thread that start makes reaches.
template <class Shape> Reached reached_by_start() {
    reached = {};
    const int begun = shapes_begun;
    Shape shape;
    EXPECT_TRUE(shape.start());
    while (shapes_begun == begun)
        std::this_thread::yield();
    shape.request_stop();
    shape.join();
    EXPECT_EQ(reached.object, static_cast<const void*>(&shape));
    return reached;
}

template <class Shape> void check_shape(const char* name) {
    SCOPED_TRACE(name);
    TempDevice device;
    const Reached by_call = reached_by_a_virtual_call<Shape>();
    ASSERT_STREQ(by_call.overrider, name);
    EXPECT_STREQ(reached_by_start<Shape>().overrider, name);
    shapes_begun = 0;
    shapes_ended = 0;
    for (int i = 0; i < 1000; ++i) {
        auto shape = std::make_unique<Shape>();
        ASSERT_TRUE(shape->start());
        shape.reset();
        ASSERT_EQ(shapes_begun, shapes_ended) << "a run still going after its object was gone";
    }
}

TEST(ThreadLife, StartReachesTheOverriderAVirtualCallReachesWhereverThreadSits) {
    check_shape<Alone>("Alone");
    check_shape<SecondBase>("SecondBase");
    check_shape<VirtualBase>("VirtualBase");
    check_shape<TwoDown>("TwoDown");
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
