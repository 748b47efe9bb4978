// Wave input from the headless input script: buffers complete in order on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/media/audio_testing.h"
#include "platform/media/wave_audio.h"
#include "platform/testing/temp_device.h"
#include "wave_test_support.h"

namespace {

constexpr int64_t kMs = 1'000'000;
constexpr DWORD kSecond = 44100; // bytes of one second at the voice format

// Derives the block alignment and byte rate from the other fields, because waveInOpen refuses a
// format where they disagree: 2 channels of 16 bits at 22050 give 4 and 88200.
WAVEFORMATEX format(WORD channels = 1, DWORD rate = 22050, WORD bits = 16) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A caller's buffer with its header. The header points into this object's own string and the
// device keeps the header's address, so a Buffer must neither move nor go away while it is queued.
// The 0x55 filling makes bytes the device did not write differ from silence.
struct Buffer {
    explicit Buffer(DWORD size) : bytes(size, '\x55') {
        header.lpData = bytes.data();
        header.dwBufferLength = size;
    }
    std::string recorded() const { return bytes.substr(0, header.dwBytesRecorded); }
    std::string bytes;
    WAVEHDR header{};
};

// Opens at most one device per test and cleans up whatever is still open. Buffers are locals of
// the test body and are gone by TearDown, so a test has to get them back from the device before it
// ends.
class WaveIn : public ::testing::Test {
  protected:
    void SetUp() override { handheld::audio::reset(); }
    void TearDown() override {
        if (device_) {
            // Reset comes first, because waveInClose refuses while buffers are queued. The event
            // is closed after the device, which may signal it until then.
            waveInReset(device_);
            waveInClose(device_);
        }
        if (event_)
            CloseHandle(event_);
        handheld::audio::reset();
    }

    void open(const WAVEFORMATEX& f = format()) {
        // An auto-reset event: a wait that succeeds uses up the signal, so the next wait needs a
        // new one. A second open() overwrites the handle, so the test has to close the earlier
        // event itself.
        event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        ASSERT_EQ(waveInOpen(&device_, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(event_), 0,
                             CALLBACK_EVENT),
                  MMSYSERR_NOERROR);
    }
    void queue(Buffer& b) {
        // Preparing must come first, or waveInAddBuffer answers WAVERR_UNPREPARED.
        ASSERT_EQ(waveInPrepareHeader(device_, &b.header, sizeof b.header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(device_, &b.header, sizeof b.header), MMSYSERR_NOERROR);
    }
    // Moves the clock but fills no buffer itself. The pump notices on its next poll, or a call
    // such as waveInStop catches up at once, so a test does one or the other before it reads a
    // header.
    static void advance(int64_t ms) { handheld::clock::advance_by(ms * kMs); }

    handheld::testing::TempDevice device_root_;
    HWAVEIN device_ = nullptr;
    HANDLE event_ = nullptr;
};

// The listener's pattern: five one-second buffers, each signal handled by taking the next
// buffer in turn, which must be done, and queueing it again.
TEST_F(WaveIn, ScriptedWaveFileArrivesInOrderThroughFiveBuffers) {
    const auto script = media_test::ramp(22050 * 11 / 2); // 5.5 s
    const auto wav = device_root_.root() / "script.wav";
    ASSERT_TRUE(media_test::write_wave_with_python(wav, media_test::bytes_of(script), 22050, 1, 2));
    ASSERT_TRUE(handheld::audio::script_input(wav));
    open();
    EXPECT_EQ(WaitForSingleObject(event_, 0), WAIT_TIMEOUT) << "no signal at open";

    std::vector<Buffer> buffers;
    buffers.reserve(5); // the device holds pointers into them
    for (int i = 0; i < 5; ++i)
        buffers.emplace_back(kSecond);
    for (auto& b : buffers)
        queue(b);
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);

    HANDLE stop = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> handled{0};
    std::atomic<bool> all_done{true};
    // Written by the listener alone and without a lock, so the test reads it only after join().
    std::string received;
    std::thread listener([&] {
        HANDLE events[2] = {event_, stop};
        // Buffers complete in queue order and go back in at the tail, so the signals belong to
        // buffers 0 to 4 and then 0 again. Each clock step below completes one buffer and waits
        // for it to be handled, so no two signals merge.
        for (int next = 0;; next = (next + 1) % 5) {
            // Index 0 is the buffer event. The stop event, or a failed wait, ends the thread.
            if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0)
                return;
            WAVEHDR& h = buffers[next].header;
            if (!(h.dwFlags & WHDR_DONE) || h.dwBytesRecorded != kSecond)
                all_done = false;
            // The bytes are copied before the buffer is queued again, because queueing sets
            // dwBytesRecorded back to 0 and later audio overwrites the data.
            received += buffers[next].recorded();
            h.dwFlags &= ~WHDR_DONE;
            // WHDR_PREPARED is still set, so the header needs no new preparation.
            waveInAddBuffer(device_, &h, sizeof h);
            // Counted last: once the main thread sees the new count, this buffer is already back
            // in the queue.
            ++handled;
        }
    });
    constexpr int kSeconds = 7; // wraps around the five buffers
    for (int s = 1; s <= kSeconds; ++s) {
        // After 999 ms, 22027 of the 22050 frames are due, so the buffer is still 23 frames short.
        // The last millisecond completes it.
        advance(999);
        // Long enough for several of the pump's 2 ms polls, so a buffer completed too early would
        // show.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(handled.load(), s - 1) << "a buffer completed early";
        advance(1);
        for (int spins = 0; handled.load() < s && spins < 5000; ++spins)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(handled.load(), s);
    }
    SetEvent(stop);
    listener.join();
    CloseHandle(stop);
    ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR); // before the buffers go
    EXPECT_TRUE(all_done.load());

    // The script, then silence after its 5.5 seconds.
    std::string expected = media_test::bytes_of(script);
    // 7 * 44100 = 308700 bytes are expected. The script gives 242550 of them and the remaining
    // 66150, 1.5 seconds, are zeros.
    expected.resize(static_cast<size_t>(kSeconds) * kSecond, '\0');
    ASSERT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

TEST_F(WaveIn, ResetReturnsEveryQueuedBufferDone) {
    handheld::audio::script_input(media_test::ramp(22050 * 3));
    open();
    Buffer a(kSecond), b(kSecond), c(kSecond);
    queue(a);
    queue(b);
    queue(c);
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    // 33075 frames are due: 22050 fill the first buffer, 11025 half of the second, and the third
    // stays empty.
    advance(1500);
    // Refused whether or not the pump has caught up yet, since the second and third buffers are
    // queued in either case.
    EXPECT_EQ(waveInClose(device_), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveInUnprepareHeader(device_, &c.header, sizeof c.header), WAVERR_STILLPLAYING);
    ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
    // One wait is enough for all three buffers, because signals that nobody has waited for merge
    // in an auto-reset event.
    EXPECT_EQ(WaitForSingleObject(event_, 0), WAIT_OBJECT_0);
    for (Buffer* x : {&a, &b, &c}) {
        // Both flags are compared together: done has to be set and in-queue has to be gone.
        EXPECT_EQ(x->header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
        EXPECT_EQ(waveInUnprepareHeader(device_, &x->header, sizeof x->header), MMSYSERR_NOERROR);
        EXPECT_FALSE(x->header.dwFlags & WHDR_PREPARED);
    }
    EXPECT_EQ(a.header.dwBytesRecorded, kSecond);
    EXPECT_EQ(b.header.dwBytesRecorded, kSecond / 2);
    EXPECT_EQ(c.header.dwBytesRecorded, 0u);
    EXPECT_TRUE(b.recorded() ==
                media_test::bytes_of(media_test::ramp(22050 * 3)).substr(kSecond, kSecond / 2));
    EXPECT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
    // Keeps TearDown from using the closed handle.
    device_ = nullptr;
}

TEST_F(WaveIn, StopReturnsThePartBufferAndStartGoesOn) {
    const auto script = media_test::bytes_of(media_test::ramp(22050 * 2));
    handheld::audio::script_input(media_test::ramp(22050 * 2));
    open();
    Buffer a(kSecond), b(kSecond);
    queue(a);
    queue(b);
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    // 200 ms are 4410 frames or 8820 bytes, a fifth of the buffer.
    advance(200);
    ASSERT_EQ(waveInStop(device_), MMSYSERR_NOERROR);
    // Uses up the signal for the first buffer, so the later wait can succeed only for the second.
    EXPECT_EQ(WaitForSingleObject(event_, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(a.header.dwFlags & WHDR_DONE);
    EXPECT_TRUE(a.recorded() == script.substr(0, kSecond / 5));
    // The second buffer held nothing yet, so waveInStop leaves it queued for the next start.
    EXPECT_FALSE(b.header.dwFlags & WHDR_DONE);
    advance(5000); // stopped: nothing is recorded or lost
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    advance(1000);
    ASSERT_EQ(WaitForSingleObject(event_, 1000), WAIT_OBJECT_0);
    EXPECT_TRUE(b.header.dwFlags & WHDR_DONE);
    // The recording goes on at byte 8820, right after the part already returned: the stopped time
    // moved the clock but not the script.
    EXPECT_TRUE(b.recorded() == script.substr(kSecond / 5, kSecond));
}

TEST_F(WaveIn, AudioWithoutAQueuedBufferIsLost) {
    const auto script = media_test::bytes_of(media_test::ramp(22050 * 3));
    handheld::audio::script_input(media_test::ramp(22050 * 3));
    open();
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    advance(1000);
    Buffer a(kSecond);
    // Queueing first catches up to the present. With no buffer waiting, that skips the first 22050
    // frames, so this buffer begins with the script's second second.
    queue(a);
    advance(1000);
    ASSERT_EQ(WaitForSingleObject(event_, 1000), WAIT_OBJECT_0);
    EXPECT_TRUE(a.recorded() == script.substr(kSecond, kSecond));
}

TEST_F(WaveIn, RecordingsConsumeTheScriptInTurnInTheirOwnFormat) {
    // Script at 22050 Hz mono; the second recording asks for 11025 Hz, 8-bit stereo.
    std::vector<int16_t> script(22050 * 2);
    // The high byte counts 0 to 255 and the low byte is 0, so the 8-bit sample expected for index
    // i is i % 256 and a wrong position shows.
    for (size_t i = 0; i < script.size(); ++i)
        script[i] = static_cast<int16_t>((i % 256) * 256 - 32768);
    handheld::audio::script_input(script);
    open();
    Buffer first(kSecond / 2); // half a second
    queue(first);
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    advance(500);
    ASSERT_EQ(WaitForSingleObject(event_, 1000), WAIT_OBJECT_0);
    ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
    // open() below puts a new event into event_, so the first one is closed here.
    CloseHandle(event_);
    EXPECT_EQ(handheld::audio::script_frames_consumed(), 11025u);

    open(format(2, 11025, 8));
    // 11025 frames of 2 bytes for two seconds, 44100 bytes.
    Buffer second(11025 * 2 * 2); // two seconds: the script's last 1.5 s, then silence
    queue(second);
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    advance(2000);
    ASSERT_EQ(WaitForSingleObject(event_, 1000), WAIT_OBJECT_0);
    ASSERT_EQ(second.header.dwBytesRecorded, 11025u * 4);
    for (size_t frame = 0; frame < 11025 * 2; ++frame) {
        // One frame at 11025 Hz covers two of the script. Counting starts at 11025, where the
        // first recording ended, so frame 16537 takes the last sample, 44099, and later frames are
        // silence, which is 128 in 8 bits.
        const size_t source = 11025 + frame * 2;
        const auto want = source < script.size() ? static_cast<uint8_t>((script[source] >> 8) + 128)
                                                 : uint8_t{128};
        ASSERT_EQ(static_cast<uint8_t>(second.bytes[2 * frame]), want) << frame;
        // The mono script goes to both channels alike.
        ASSERT_EQ(second.bytes[2 * frame + 1], second.bytes[2 * frame]);
    }
}

TEST_F(WaveIn, CallbackNullIsPolled) {
    handheld::audio::script_input(media_test::ramp(22050));
    const WAVEFORMATEX f = format();
    ASSERT_EQ(waveInOpen(&device_, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // 4410 bytes, exactly the 2205 frames of 100 ms, so the buffer is full and not merely cut off
    // by the stop.
    Buffer a(kSecond / 10);
    queue(a);
    ASSERT_EQ(waveInStart(device_), MMSYSERR_NOERROR);
    advance(100);
    ASSERT_EQ(waveInStop(device_), MMSYSERR_NOERROR); // catches up at the present reading
    EXPECT_EQ(a.header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_DONE);
    EXPECT_TRUE(a.recorded() ==
                media_test::bytes_of(media_test::ramp(22050)).substr(0, kSecond / 10));
}

TEST_F(WaveIn, RefusesWhatTheDeviceCannotDo) {
    WAVEFORMATEX f = format();
    HWAVEIN h = nullptr;
    struct BadFormat {
        const char* what;
        WAVEFORMATEX f;
    };
    WAVEFORMATEX wrong_align = format(2);
    // The right value is 4. The other fields stay consistent, so this one alone causes the
    // refusal.
    wrong_align.nBlockAlign = 2;
    WAVEFORMATEX float_tag = format();
    float_tag.wFormatTag = 3;
    for (const BadFormat& c :
         {BadFormat{"24 bits", format(1, 22050, 24)}, BadFormat{"3 channels", format(3)},
          BadFormat{"500 Hz", format(1, 500)}, BadFormat{"wrong block alignment", wrong_align},
          BadFormat{"float", float_tag}}) {
        EXPECT_EQ(waveInOpen(&h, WAVE_MAPPER, &c.f, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT)
            << c.what;
    }
    // A query ends after the format check, so it needs no place for a handle.
    EXPECT_EQ(waveInOpen(nullptr, WAVE_MAPPER, &f, 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInOpen(&h, 1, &f, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveInOpen(&h, 0, &f, 0, 0, 0x00030000 /* a function */), MMSYSERR_INVALFLAG);
    // The callback value is not an open handle.
    EXPECT_EQ(waveInOpen(&h, 0, &f, 0x1234, 0, CALLBACK_EVENT), MMSYSERR_INVALPARAM);

    open();
    // The format and flags are acceptable here, so the refusal comes from the device that is
    // already open.
    EXPECT_EQ(waveInOpen(&h, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    Buffer a(kSecond);
    EXPECT_EQ(waveInAddBuffer(device_, &a.header, sizeof a.header), WAVERR_UNPREPARED);
    EXPECT_EQ(waveInPrepareHeader(device_, &a.header, sizeof a.header - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveInPrepareHeader(device_, nullptr, sizeof a.header), MMSYSERR_INVALPARAM);
    queue(a);
    // The header is still in the queue from the call before; a second entry would have the device
    // fill it twice.
    EXPECT_EQ(waveInAddBuffer(device_, &a.header, sizeof a.header), MMSYSERR_INVALPARAM);
    HWAVEIN bogus = reinterpret_cast<HWAVEIN>(0x10);
    EXPECT_EQ(waveInStart(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInReset(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveInClose(bogus), MMSYSERR_INVALHANDLE);
    ASSERT_EQ(waveInReset(device_), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInClose(device_), MMSYSERR_NOERROR);
    // The handle left the table when it was closed, and a later open gets a different value.
    EXPECT_EQ(waveInStart(device_), MMSYSERR_INVALHANDLE) << "closed";
    device_ = nullptr;
    // The microphone is free again.
    ASSERT_EQ(waveInOpen(&h, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(waveInClose(h), MMSYSERR_NOERROR);
}

TEST_F(WaveIn, ScriptRefusesADamagedWaveFile) {
    const auto path = device_root_.root() / "bad.wav";
    std::ofstream(path, std::ios::binary) << "RIFF\x10\0\0\0WAVEdata";
    // Samples are scripted first, so both refusals below happen with a script already set.
    handheld::audio::script_input(media_test::ramp(10));
    EXPECT_FALSE(handheld::audio::script_input(path));
    EXPECT_FALSE(handheld::audio::script_input(device_root_.root() / "missing.wav"));
}

} // namespace
