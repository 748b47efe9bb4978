/*
 * Records from the wave-in device on a thread of its own while the calling thread reports
 * progress, then hands back a buffer of fixed size. CaptureSession ties the device, header and
 * event to that thread's scope. Two independent helpers make an id from the clock and judge
 * whether samples hold speech.
 */
#include "remote/voice/recording.h"

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "remote/voice/speech_constants.h"
#include "remote/voice/wave_in.h"

namespace {

constexpr DWORD kProgressStepMs = 200;
// The buffer is done after 3 s; a device that never completes it must not hold the thread.
constexpr DWORD kLongestBufferWaitMs = 5000;

// Closes what the recording thread obtained, in the order the device needs: the buffer is
// returned (reset) before it is unprepared, and the device closed last.
class CaptureSession {
  public:
    CaptureSession() : m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~CaptureSession() {
        if (m_prepared) {
            waveInReset(m_device.GetHandle());
            waveInUnprepareHeader(m_device.GetHandle(), &m_header, sizeof m_header);
        }
        m_device.Close();
        if (m_event)
            CloseHandle(m_event);
    }
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    bool Capture(std::vector<int16_t>& buffer, HANDLE stop) {
        if (!m_event || m_device.Open(m_event, 0, 0) != MMSYSERR_NOERROR)
            return false;
        const HWAVEIN in = m_device.GetHandle();
        m_header.lpData = reinterpret_cast<LPSTR>(buffer.data());
        m_header.dwBufferLength = static_cast<DWORD>(buffer.size() * sizeof(int16_t));
        if (waveInPrepareHeader(in, &m_header, sizeof m_header) != MMSYSERR_NOERROR)
            return false;
        // Noted at once, so that the destructor unprepares the header even when queuing or
        // starting fails below.
        m_prepared = true;
        if (waveInAddBuffer(in, &m_header, sizeof m_header) != MMSYSERR_NOERROR ||
            waveInStart(in) != MMSYSERR_NOERROR)
            return false;
        const HANDLE ends[] = {m_event, stop};
        // Only the event at index 0 counts as success; a stop (index 1) or the timeout gives
        // false. Without a stop handle the wait covers the event alone.
        return WaitForMultipleObjects(stop ? 2 : 1, ends, FALSE, kLongestBufferWaitMs) ==
               WAIT_OBJECT_0;
    }

  private:
    HANDLE m_event;
    CWaveIn m_device;
    WAVEHDR m_header{};
    bool m_prepared = false;
};

} // namespace

DWORD RecordThreadProc(LPVOID request) {
    const auto* recording = static_cast<const RecordingRequest*>(request);
    CaptureSession session;
    // The session is torn down before the thread ends, so the device has given the buffer back by
    // the time the waiting caller goes on.
    return session.Capture(*recording->buffer, recording->stop) ? 0 : 1;
}

std::vector<int16_t> RecordThreeSeconds(VoiceProgress progress, HANDLE stop) {
    // Starts as silence and keeps its full size: a failed or stopped recording is not reported, it
    // just leaves zeros where nothing was captured.
    std::vector<int16_t> recording(kRecordingBytes / sizeof(int16_t), 0);
    // The thread uses this local and the buffer by pointer, so the function must not return before
    // the thread has ended.
    RecordingRequest request{&recording, stop};
    HANDLE thread = CreateThread(nullptr, 0, RecordThreadProc, &request, 0, nullptr);
    if (!thread)
        return recording;
    const DWORD start = GetTickCount();
    while (WaitForSingleObject(thread, kProgressStepMs) == WAIT_TIMEOUT) {
        // Runs on the calling thread about every 200 ms. Dividing by 30 makes 3000 ms come out as
        // 100, and 1500 ms as 50; a longer wait goes past 100.
        if (progress)
            progress(static_cast<int>(((GetTickCount() - start) / 30) % 256));
    }
    CloseHandle(thread);
    return recording;
}

int32_t MakeSampleId() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    // Packs UTC time into separate bit fields: 01:02:03 adds 4096 + 128 + 3. Only the year's low
    // six bits fit, and the id is negative when they are 32 or more. Two calls within one second
    // give the same id.
    const uint32_t id =
        (static_cast<uint32_t>(now.wYear) << 26) + (static_cast<uint32_t>(now.wMonth) << 22) +
        (static_cast<uint32_t>(now.wDay) << 17) + (static_cast<uint32_t>(now.wHour) << 12) +
        (static_cast<uint32_t>(now.wMinute) << 6) + now.wSecond;
    return static_cast<int32_t>(id);
}

bool HasSpeech(const int16_t* samples, size_t count) {
    // The loudest 10 ms window against the typical one: speech stands far above the room's
    // noise; silence and noise alone do not.
    constexpr size_t kWindow = kEndpointWindow;
    constexpr int kLeastPeak = 1000; // about 3 % of full scale
    constexpr int kAboveBackground = 4;
    std::vector<int> peaks;
    // Samples after the last full window are ignored; fewer than one window means no speech.
    for (size_t at = 0; at + kWindow <= count; at += kWindow) {
        const auto [low, high] = std::minmax_element(samples + at, samples + at + kWindow);
        peaks.push_back(*high - *low);
    }
    if (peaks.empty())
        return false;
    const int loudest = *std::max_element(peaks.begin(), peaks.end());
    // Puts the median in the middle place without a full sort; a few loud windows hardly move it,
    // as they would an average.
    std::nth_element(peaks.begin(), peaks.begin() + peaks.size() / 2, peaks.end());
    const int background = std::max(peaks[peaks.size() / 2], 1);
    // With a background of 300 the loudest window must reach 1200; with 100 the floor of 1000
    // decides. Steady noise at 2000 fails, as it would need 8000.
    return loudest >= kLeastPeak && loudest >= kAboveBackground * background;
}
