// The desktop's audio path, through SDL's silent dummy driver: playback starts and capture
// fills buffers from the host device instead of the script.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/media/audio_testing.h"
#include "platform/media/play_sound.h"
#include "platform/media/wave_audio.h"
#include "platform/testing/temp_device.h"
#include "wave_test_support.h"

namespace {

// The driver is named before anything else because SDL reads the variable when its audio starts,
// and that happens once in a process.
TEST(HostAudio, PlaysAndCapturesThroughTheHostDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    handheld::testing::TempDevice device;
    handheld::audio::reset();
    handheld::audio::use_host_audio(true);
    // 2205 samples at 22050 Hz are a tenth of a second.
    ASSERT_TRUE(media_test::write_wave_with_python(
        device.root() / "beep.wav", media_test::bytes_of(media_test::ramp(2205)), 22050, 1, 2));
    EXPECT_TRUE(PlaySoundW(L"\\beep.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(handheld::audio::played_sounds().size(), 1u);
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));

    // The script is not used: the host's (silent) microphone fills the buffer.
    handheld::audio::script_input(std::vector<int16_t>(22050, 1000));
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // The derived fields must agree with the rest: mono at 16 bits makes a block of 2 bytes, and
    // 22050 * 2 = 44100 bytes a second.
    WAVEFORMATEX f{WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    HWAVEIN in = nullptr;
    ASSERT_EQ(
        waveInOpen(&in, WAVE_MAPPER, &f, reinterpret_cast<DWORD_PTR>(event), 0, CALLBACK_EVENT),
        MMSYSERR_NOERROR);
    // The fill is neither silence nor the script's 1000, so a buffer that was left alone or filled
    // from the script shows in the comparison below.
    std::string bytes(4410, '\x55');
    WAVEHDR header{};
    header.lpData = bytes.data();
    header.dwBufferLength = static_cast<DWORD>(bytes.size());
    ASSERT_EQ(waveInPrepareHeader(in, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    // The clock counts nanoseconds: this is 100 ms, the time 4410 bytes take at 44100 bytes a
    // second.
    handheld::clock::advance_by(100'000'000);
    EXPECT_EQ(WaitForSingleObject(event, 1500), WAIT_OBJECT_0);
    EXPECT_EQ(header.dwFlags & WHDR_DONE, WHDR_DONE);
    EXPECT_EQ(header.dwBytesRecorded, 4410u);
    EXPECT_EQ(bytes, std::string(4410, '\0'));
    EXPECT_EQ(handheld::audio::script_frames_consumed(), 0u);
    // Resetting hands back any buffer still queued, which has to happen before the header is
    // unprepared and the device closed.
    waveInReset(in);
    waveInUnprepareHeader(in, &header, sizeof header);
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    CloseHandle(event);
    // The choice of host audio holds for the whole process, so it is put back for the tests that
    // follow.
    handheld::audio::use_host_audio(false);
    handheld::audio::reset();
}

} // namespace
