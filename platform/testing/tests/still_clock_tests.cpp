// The driver moves the virtual clock by itself while the program waits on it: a polled
// recording comes back after its three seconds, quickly and the same way every run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/threads.h"
#include "platform/media/audio_testing.h"
#include "platform/media/wave_audio.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/user.h"

namespace handheld::testing {
namespace {

constexpr DWORD kRate = 22050;
constexpr int kSeconds = 3;
// Not a divisor of the recording's length, so that no poll falls due with the recording's end.
constexpr DWORD kPollMs = 350;

// Filled by the recording thread through a raw pointer and read by the tests once that thread is
// done with it. It must not be resized while the wave input holds the buffer.
std::vector<int16_t> recorded;
std::vector<int64_t> polls_ms; // the clock at each poll of the waiting thread

// Records kSeconds into `recorded` with an event wait that nobody but the wave input ends.
DWORD WINAPI record(LPVOID) {
    HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // Mono, 16 bits: 2 bytes a frame, so 22050 frames take 44100 bytes a second.
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, kRate, kRate * 2, 2, 16, 0};
    HWAVEIN in = nullptr;
    if (waveInOpen(&in, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                   CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        CloseHandle(done);
        return 1;
    }
    // Sized before its address is taken: 22050 * 3 = 66150 samples, which the header below gives
    // as 132300 bytes.
    recorded.assign(kRate * kSeconds, 0);
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(recorded.data());
    header.dwBufferLength = static_cast<DWORD>(recorded.size() * 2);
    waveInPrepareHeader(in, &header, sizeof header);
    waveInAddBuffer(in, &header, sizeof header);
    waveInStart(in);
    WaitForSingleObject(done, INFINITE);
    // The reset hands back any buffer still queued, since a queued header cannot be unprepared.
    // The event is closed last, after the device that signals it.
    waveInReset(in);
    waveInUnprepareHeader(in, &header, sizeof header);
    waveInClose(in);
    CloseHandle(done);
    return 0;
}

// As the program's user-interface thread does it: start the recorder and poll it.
void record_and_poll() {
    const int64_t start = clock::now_ns();
    HANDLE thread = CreateThread(nullptr, 0, record, nullptr, 0, nullptr);
    // Each timeout is one poll, noted in whole milliseconds since the start. The polls fall at
    // 350, 700 and so on up to 2800; the ninth wait would run to 3150, but the thread ends at 3000
    // and finishes the loop.
    while (WaitForSingleObject(thread, kPollMs) == WAIT_TIMEOUT)
        polls_ms.push_back((clock::now_ns() - start) / 1'000'000);
    CloseHandle(thread);
}

// The recording runs inside the button handler, so the window's thread handles no further posted
// message until it is over.
LRESULT CALLBACK recorder_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN) {
        record_and_poll();
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int recorder_program() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recorder_proc;
    wc.lpszClassName = L"Recorder";
    RegisterClassW(&wc);
    CreateWindowExW(0, L"Recorder", L"Recorder", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                    nullptr, nullptr);
    MSG m;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on
    // both.
    while (GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
    return 0;
}

// The values climb from 0 to 29999 and start again, which keeps them within int16_t. Sample 30000
// is 0 and the last, 66149, is 6149, so a shifted or lost stretch shows up in the comparison.
std::vector<int16_t> ramp() {
    std::vector<int16_t> samples(kRate * kSeconds);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i % 30000);
    return samples;
}

class StillClockTest : public ::testing::Test {
  protected:
    // The audio state and the two vectors outlive a single test, so each test starts by clearing
    // them and scripting the same input anew.
    StillClockTest() {
        audio::reset();
        audio::script_input(ramp());
        recorded.clear();
        polls_ms.clear();
    }
    ~StillClockTest() override { audio::reset(); }

    // Gives 350 to 2800 in steps of 350, eight entries. The strict comparison leaves out a poll at
    // the very end of the recording.
    static std::vector<int64_t> every_poll() {
        std::vector<int64_t> expected;
        for (int64_t t = kPollMs; t < kSeconds * 1000; t += kPollMs)
            expected.push_back(t);
        return expected;
    }

    // Declared before the driver, so it is made first and destroyed after it.
    TempDevice device;
    Driver driver;
};

TEST_F(StillClockTest, ATapThatRecordsComesBackAfterTheRecordingHasRun) {
    driver.start(recorder_program);
    const auto real_start = std::chrono::steady_clock::now();
    const int64_t start = clock::now_ns();
    driver.tap(120, 160);
    // Measured on the real clock, while the check of clock::now_ns() below demands that three full
    // virtual seconds have gone by.
    EXPECT_LT(std::chrono::steady_clock::now() - real_start, std::chrono::seconds(3));
    EXPECT_EQ(polls_ms, every_poll()) << "every poll ran, a poll interval of the clock apart";
    // Exactly 3000, not 3150: the clock stops at the recording's end and does not run on to the
    // deadline of the poll then pending.
    EXPECT_EQ((clock::now_ns() - start) / 1'000'000, kSeconds * 1000);
    EXPECT_EQ(recorded, ramp()) << "the buffer holds the script as it was played";
}

// No program is started here: a plain thread polls while the test drives the clock itself. The
// flag is set only after record_and_poll returns, so the vectors are complete once the predicate
// sees it.
TEST_F(StillClockTest, RunClockUntilMovesTimeForThreadsWaitingWithoutLimit) {
    std::atomic<bool> finished{false};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID flag) -> DWORD {
            record_and_poll();
            static_cast<std::atomic<bool>*>(flag)->store(true);
            return 0;
        },
        &finished, 0, nullptr);
    EXPECT_TRUE(driver.run_clock_until([&] { return finished.load(); }));
    EXPECT_EQ(polls_ms, every_poll());
    EXPECT_EQ(recorded, ramp());
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

TEST_F(StillClockTest, NothingDueLeavesTheClockAlone) {
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID event) -> DWORD { return WaitForSingleObject(event, INFINITE); },
        never, 0, nullptr);
    const int64_t start = clock::now_ns();
    // The one waiting thread has no deadline, so there is no moment to move the clock to. The call
    // gives up after its 50 ms limit and the clock has not moved by a nanosecond.
    EXPECT_FALSE(driver.run_clock_until([] { return false; }, std::chrono::milliseconds(50)));
    EXPECT_EQ(clock::now_ns(), start);
    // The thread waits without limit, so it must be released before it is waited for, and the
    // event stays open until the thread has ended.
    SetEvent(never);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(never);
}

} // namespace
} // namespace handheld::testing
