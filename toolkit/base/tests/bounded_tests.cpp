// Faults of the foundation that reviews found, each kept from coming back: a quit lost while a
// cancel waits, spans written past a scanline's table, a destroyed thread still running on its
// object, a log that stays silent after a switch, a failure answered as success, a fatal box
// without owner; and the free-space query and thread suspension.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/testing/responders.h"
#include "platform/testing/temp_device.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "toolkit/base/active/active_object.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/fs/file_info.h"
#include "toolkit/base/log/gluck.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/raster/cover_scanline.h"
#include "toolkit/base/registry/registry_helpers.h"
#include "toolkit/base/sync/event.h"
#include "toolkit/base/sync/thread.h"
#include "toolkit/base/tests/test_support.h"

namespace {

using handheld::testing::Driver;
using handheld::testing::TempDevice;

// Its cancel only asks the program to quit; the completion it promises comes later, from
// another thread.
class QuitOnCancel : public CActive {
  public:
    void RunL() override { ++runs; }
    void DoCancel() override { PostQuitMessage(5); }
    std::atomic<int> runs{0};
};

TEST(Bounded, AQuitTakenWhileCancelWaitsEndsTheProgramAndTheCancelledObjectNeverRuns) {
    TempDevice device;
    Driver driver;
    std::atomic<QuitOnCancel*> waiting{nullptr};
    std::atomic<int> runs{-1};
    driver.start([&] {
        Application app(nullptr, L"BoundedCancel");
        QuitOnCancel object;
        object.set_active();
        waiting = &object;
        object.cancel();
        MSG msg{};
        while (GetMessageW(&msg, nullptr, 0, 0) > 0)
            DispatchMessageW(&msg);
        runs = object.runs.load();
        return static_cast<int>(msg.wParam);
    });
    // The program sits idle: in the cancel's wait, having taken the quit.
    ASSERT_NE(waiting.load(), nullptr);
    waiting.load()->notify();
    const bool ended = driver.wait_for_exit();
    if (!ended)
        driver.stop();
    EXPECT_TRUE(ended) << "the quit taken by the cancel never reached the program's loop";
    EXPECT_EQ(driver.exit_code(), 5);
    EXPECT_EQ(runs, 0);
}

struct Span {
    int32_t x, y, length;
};

struct SpanCase {
    const char* what;
    std::vector<Span> spans;
    uint32_t expected_count;
};

// A row of columns 0 to 3 has room for 5 spans.
TEST(Bounded, ACoverScanlineNeverHoldsMoreSpansThanItHasRoomFor) {
    constexpr int32_t min_x = 0, max_x = 3;
    constexpr uint32_t room = max_x - min_x + 2;
    auto repeated = [](std::vector<Span> pattern, int times) {
        std::vector<Span> out;
        for (int i = 0; i < times; ++i)
            out.insert(out.end(), pattern.begin(), pattern.end());
        return out;
    };
    const SpanCase cases[] = {
        {"the same column again", repeated({{0, 0, 1}}, 40), room},
        {"columns out of order", repeated({{3, 0, 1}, {2, 0, 1}, {1, 0, 1}, {0, 0, 1}}, 10), room},
        {"rows without reset", repeated({{0, 0, 1}, {2, 0, 1}, {0, 1, 1}, {2, 1, 1}}, 10), room},
        {"the whole row again", repeated({{0, 0, 4}}, 40), room},
        {"gaps in order", {{0, 0, 1}, {2, 0, 1}}, 2},
        {"adjacent columns join", {{0, 0, 2}, {2, 0, 2}}, 1},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.what);
        CoverScanline line;
        line.reset(min_x, max_x, 0, 0);
        for (const Span& s : c.spans)
            line.add_span(s.x, s.y, s.length, 0x80);
        ASSERT_EQ(line.span_count(), c.expected_count);
        for (uint32_t i = 0; i < line.span_count(); ++i) {
            EXPECT_GE(line.span_x(i), min_x);
            EXPECT_LE(line.span_x(i) + line.span_length(i), min_x + static_cast<int32_t>(room));
            EXPECT_EQ(line.span_covers(i)[0], 0x80);
        }
    }
    // A full table still lets its last span grow to the right.
    CoverScanline line;
    line.reset(min_x, max_x, 0, 0);
    for (int i = 0; i < 10; ++i)
        line.add_span(0, 0, 1, 9);
    line.add_span(1, 0, 2, 9);
    ASSERT_EQ(line.span_count(), room);
    EXPECT_EQ(line.span_x(room - 1), 0);
    EXPECT_EQ(line.span_length(room - 1), 3);
}

std::atomic<bool> spinner_ended{false};

// Runs until asked to stop; touches nothing of its own but what the base class holds.
class Spinner : public Thread {
  public:
    void run() override {
        started.set();
        while (!stop_requested())
            Thread::sleep(1);
        spinner_ended = true;
    }
    Event started;
};

TEST(Bounded, ARunningThreadDestroyedEndsBeforeItsObjectGoes) {
    TempDevice device;
    spinner_ended = false;
    auto thread = std::make_unique<Spinner>();
    ASSERT_TRUE(thread->start());
    thread->started.wait();
    thread.reset(); // under AddressSanitizer a thread left running reads the freed object
    EXPECT_TRUE(spinner_ended);
}

// Suspends itself once it runs.
class SelfSuspending : public Thread {
  public:
    void run() override {
        started.set();
        previous = suspend();
    }
    Event started;
    std::atomic<DWORD> previous{77};
};

TEST(Bounded, SuspendRaisesTheCountThatResumeLowers) {
    TempDevice device;
    Spinner spinner;
    EXPECT_EQ(spinner.suspend(), 0xFFFFFFFFu) << "not running";
    ASSERT_TRUE(spinner.start());
    spinner.started.wait();
    EXPECT_EQ(spinner.suspend(), 0u);
    EXPECT_EQ(spinner.suspend(), 1u);
    EXPECT_EQ(spinner.resume(), 2u);
    EXPECT_EQ(spinner.resume(), 1u);
    EXPECT_EQ(spinner.resume(), 0u);
    spinner.request_stop();
    spinner.join();

    // A thread that suspends itself stops there until resumed; resume answers 0 until then.
    SelfSuspending self;
    ASSERT_TRUE(self.start());
    self.started.wait();
    DWORD count = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((count = self.resume()) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(count, 1u);
    self.join();
    EXPECT_EQ(self.previous, 0u);
}

constexpr const wchar_t* log_file = L"\\Program Files\\ZirkRemote\\ZirkRemote.exe.txt";

void set_log(DWORD value) {
    ASSERT_TRUE(registry_set_dword(L"HKEY_CURRENT_USER\\Software\\Zirk", L"Log", value));
}

TEST(Bounded, ALogSwitchedOffAndOnWhileTheOldStreamIsHeldWritesAgain) {
    TempDevice device;
    device.write_file(L"\\Program Files\\ZirkRemote\\keep", "");
    set_log(0);
    log_stream();
    set_log(1);
    std::optional<LogStream> held = log_stream(); // as a writer on another thread holds it
    *held << "first\n";
    set_log(0);
    log_stream() << "dropped\n";
    set_log(1);
    log_stream() << "again\n";
    *held << "late\n"; // the old log was switched off: this goes nowhere
    held.reset();
    log_stream() << "more\n";
    auto text = toolkit_test::run("iconv -f UTF-16 -t UTF-8 " +
                                  toolkit_test::shell_quoted(device.host_path(log_file).string()));
    EXPECT_EQ(text.status, 0) << text.output;
    EXPECT_EQ(text.output, "again\nmore\n");
    set_log(0);
    log_stream();
}

TEST(Bounded, ReadOnlyOfAFileThatWasNotFoundFails) {
    TempDevice device;
    FileInfo missing(L"\\missing.txt");
    ASSERT_FALSE(missing.exists());
    EXPECT_FALSE(missing.set_read_only(true));
    EXPECT_FALSE(device.exists(L"\\missing.txt"));
    // Made after the look-up, the file keeps its own attributes.
    device.write_file(L"\\missing.txt", "x");
    EXPECT_FALSE(missing.set_read_only(false));
    FileInfo made(L"\\missing.txt");
    EXPECT_FALSE(made.is_directory());
    EXPECT_FALSE(made.is_read_only());
}

TEST(Bounded, FreeDiskSpaceIsWhatTheVolumeOfTheDeviceRootHasFree) {
    TempDevice device;
    device.write_file(L"\\Program Files\\ZirkRemote\\keep", "");
    const double free = free_disk_space(L"%app_path%");
    const auto space = std::filesystem::space(device.host_path(L"\\"));
    // Other programs write to the same disk meanwhile.
    EXPECT_NEAR(free, static_cast<double>(space.available), 256.0 * 1024 * 1024);
    EXPECT_GT(free, 0.0);
    EXPECT_EQ(free_disk_space(L"\\no such folder"), 0.0);
}

TEST(Bounded, GlucksBoxBelongsToTheForegroundWindow) {
    TempDevice device;
    EXPECT_EXIT(
        {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.lpszClassName = L"BoundedFront";
            RegisterClassW(&wc);
            HWND front = CreateWindowExW(0, L"BoundedFront", L"Front", WS_POPUP | WS_VISIBLE, 0, 0,
                                         50, 50, nullptr, nullptr, nullptr, nullptr);
            SetForegroundWindow(front);
            handheld::responders::add(
                L"message_box",
                [front](const handheld::responders::Prompt& box) -> std::optional<int> {
                    std::fprintf(stderr, "%s\n",
                                 box.window && box.window == front ? "owner: the foreground window"
                                                                   : "owner: another");
                    return std::nullopt;
                });
            gluck(L"the place", L"what broke");
        },
        testing::ExitedWithCode(gluck_exit_code), "owner: the foreground window");
}

} // namespace
