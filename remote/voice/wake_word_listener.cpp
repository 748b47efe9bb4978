/*
 * Listens for the wake word on a thread of its own and, after a hit, plays its sample and runs the
 * voice step. Start ends a former thread and fills the shared fields before creating the new one;
 * Stop sets a flag and an event, then waits for the thread to end. Every Listen opens the
 * microphone through a new CaptureRing and releases it on return, so playback and the step find
 * the device free.
 */
#include "remote/voice/wake_word_listener.h"

#include <array>
#include <vector>

#include "platform/kernel/threads.h"
#include "platform/user/user.h"
#include "remote/voice/speech_engine.h"
#include "remote/voice/speech_instance.h"
#include "remote/voice/thread_wait.h"
#include "remote/voice/voice_command_set.h"
#include "remote/voice/wave_in.h"

namespace {

constexpr size_t kBufferCount = 5;
constexpr size_t kBufferSamples = kSpeechSampleRate; // one second each

// The five capture buffers on the microphone, given back and released in the order the
// device needs whatever way the listening ends.
class CaptureRing {
  public:
    CaptureRing() : m_event(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
    ~CaptureRing() {
        const HWAVEIN in = m_device.GetHandle();
        // The reset comes first because a buffer still queued on the device cannot be unprepared.
        // The event is closed last, after the device that signals it.
        if (in) {
            waveInReset(in);
            for (size_t i = 0; i < m_prepared; ++i)
                waveInUnprepareHeader(in, &m_headers[i], sizeof(WAVEHDR));
        }
        m_device.Close();
        if (m_event)
            CloseHandle(m_event);
    }
    CaptureRing(const CaptureRing&) = delete;
    CaptureRing& operator=(const CaptureRing&) = delete;

    HANDLE Event() const { return m_event; }

    bool Start() {
        if (!m_event || m_device.Open(m_event, 0, 0) != MMSYSERR_NOERROR)
            return false;
        const HWAVEIN in = m_device.GetHandle();
        for (size_t i = 0; i < kBufferCount; ++i) {
            WAVEHDR& header = m_headers[i];
            header.lpData = reinterpret_cast<LPSTR>(m_samples.data() + i * kBufferSamples);
            header.dwBufferLength = kBufferSamples * sizeof(int16_t);
            if (waveInPrepareHeader(in, &header, sizeof header) != MMSYSERR_NOERROR)
                return false;
            // Counted before the buffer is queued, so that the destructor also unprepares a header
            // whose queueing fails.
            ++m_prepared;
            if (waveInAddBuffer(in, &header, sizeof header) != MMSYSERR_NOERROR)
                return false;
        }
        return waveInStart(in) == MMSYSERR_NOERROR;
    }

    // The next buffer in turn when the device has completed it, else null.
    WAVEHDR* NextDone() {
        // Only the buffer whose turn it is gets looked at: the device fills them in the order they
        // were queued, so the sound reaches the engine in sequence.
        WAVEHDR& header = m_headers[m_next];
        return (header.dwFlags & WHDR_DONE) ? &header : nullptr;
    }
    // Queues the buffer again and moves on to the next in turn.
    void Requeue(WAVEHDR* header) {
        header->dwFlags &= ~WHDR_DONE;
        waveInAddBuffer(m_device.GetHandle(), header, sizeof(WAVEHDR));
        // Wraps from buffer 4 back to 0.
        m_next = (m_next + 1) % kBufferCount;
    }

  private:
    HANDLE m_event;
    CWaveIn m_device;
    // Buffer i starts at i * kBufferSamples, the third at 44100. The device holds pointers into
    // this vector, so it must not be resized while capturing.
    std::vector<int16_t> m_samples = std::vector<int16_t>(kBufferCount * kBufferSamples);
    std::array<WAVEHDR, kBufferCount> m_headers{};
    size_t m_prepared = 0;
    size_t m_next = 0;
};

} // namespace

CWakeWordListener& CWakeWordListener::GetInstance() {
    static CWakeWordListener listener;
    return listener;
}

CWakeWordListener::CWakeWordListener()
    : m_stopEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

CWakeWordListener::~CWakeWordListener() {
    Stop();
    CloseHandle(m_stopEvent);
}

void CWakeWordListener::Start(const CVoiceCommand& wakeWord, CVoiceCommandTarget* target,
                              VoiceStep step) {
    if (!target)
        return;
    Stop();
    // Stop sets the event even when no thread runs. Left set, it would end the new thread's first
    // Listen at once.
    ResetEvent(m_stopEvent);
    m_stopped.store(false);
    m_wakeWord = wakeWord;
    m_target = target;
    m_step = step;
    // Created last, since the thread reads the wake word, target and step as soon as it runs.
    m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, &m_threadId);
}

void CWakeWordListener::Stop() {
    m_stopped.store(true);
    SetEvent(m_stopEvent);
    // Waiting here on the listener's own thread would never end. The handle is kept, and a later
    // Stop from another thread waits for the end and releases it.
    if (!m_thread || IsListenerThread())
        return; // from within the voice step: the listener ends when the step returns
    WaitForThreadAskingToQuit(m_thread, m_threadId);
    ReleaseThread();
}

bool CWakeWordListener::IsRunning() const {
    if (!m_thread)
        return false;
    // A thread that ended by itself, for example because the microphone did not open, leaves its
    // handle behind; the wait of 0 tells it from a running one.
    return WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

bool CWakeWordListener::IsListenerThread() const {
    return m_thread && GetCurrentThreadId() == m_threadId;
}

void CWakeWordListener::ReleaseThread() {
    CloseHandle(m_thread);
    m_thread = nullptr;
    m_threadId = 0;
}

DWORD CWakeWordListener::ThreadProc(LPVOID self) {
    static_cast<CWakeWordListener*>(self)->Run();
    return 0;
}

void CWakeWordListener::Run() {
    // Listen answers true only for a hit; a stop or a microphone that fails to start ends the
    // thread. The flag is tested again after each stage because a stop can arrive during the
    // playback.
    while (!m_stopped.load() && Listen()) {
        if (m_stopped.load())
            break;
        CVoiceCommandSet::GetInstance().PlaySample(0);
        if (m_step && !m_stopped.load())
            m_step(m_target);
    }
}

bool CWakeWordListener::Listen() {
    CSpeechEngine& engine = GetSpeechEngine();
    engine.Reset();
    CaptureRing ring;
    if (!ring.Start())
        return false;
    const std::array<HANDLE, 2> events = {ring.Event(), m_stopEvent};
    for (;;) {
        const DWORD woke = WaitForMultipleObjects(2, events.data(), FALSE, INFINITE);
        // When both events are set the wait reports the lower index, the capture event, so the
        // flag is what reveals the stop in that case.
        if (woke == WAIT_OBJECT_0 + 1 || m_stopped.load())
            return false;
        if (woke != WAIT_OBJECT_0)
            continue;
        // One signal may stand for several completed buffers: every one done is examined.
        while (WAVEHDR* done = ring.NextDone()) {
            // A hit returns without queueing the buffer again; the ring's destructor then takes
            // back all buffers and closes the device before Run plays the sample.
            if (m_wakeWord.Spot(engine, reinterpret_cast<const int16_t*>(done->lpData),
                                static_cast<int32_t>(done->dwBytesRecorded)))
                return true;
            ring.Requeue(done);
        }
    }
}
