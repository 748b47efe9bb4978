// The wake-word listener: a thread that captures the microphone in five one-second buffers,
// feeds each into the speech engine and, when the wake word is heard, stops capturing, plays
// the wake word back and runs the voice step on its own thread; then it listens again.
//
// It works on its own copy of the wake word, so that the sample list may change under it. A
// stop ends it and waits for it (a stop asked on its own thread, from within the voice step,
// ends it once the step returns).
#pragma once

#include <atomic>

#include "remote/views/voice_command_target.h"
#include "remote/voice/voice_command.h"

// The voice step a listener runs when it hears the wake word (the view's voice button).
using VoiceStep = void (*)(CVoiceCommandTarget* target);

class CWakeWordListener {
  public:
    static CWakeWordListener& GetInstance();
    ~CWakeWordListener();
    CWakeWordListener(const CWakeWordListener&) = delete;
    CWakeWordListener& operator=(const CWakeWordListener&) = delete;

    // Starts listening for this wake word (nothing with a null target); a running listener is
    // stopped first.
    void Start(const CVoiceCommand& wakeWord, CVoiceCommandTarget* target, VoiceStep step);
    // Stops the listener and waits for it; a voice step it runs ends at once, its
    // "Listening ..." closed.
    void Stop();
    bool IsRunning() const;
    // Whether the calling thread is the listener's (the voice step runs there after a hit).
    bool IsListenerThread() const;

  private:
    CWakeWordListener();
    static DWORD ThreadProc(LPVOID self);
    void Run();
    // Captures until the wake word is heard (true) or a stop or a capture failure ends it.
    bool Listen();
    void ReleaseThread();

    HANDLE m_stopEvent;
    HANDLE m_thread = nullptr;
    DWORD m_threadId = 0;
    // Set by a stop on any thread, read by the listening thread between waits.
    std::atomic<bool> m_stopped{false};
    CVoiceCommand m_wakeWord;
    CVoiceCommandTarget* m_target = nullptr;
    VoiceStep m_step = nullptr;
};
