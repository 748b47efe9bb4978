// The microphone, opened through the wave mapper for the speech engine's format: 16-bit mono
// PCM at 22050 samples per second, completion told through an event.
#pragma once

#include "platform/media/wave_audio.h"

class CWaveIn {
  public:
    CWaveIn() = default;
    virtual ~CWaveIn();
    CWaveIn(const CWaveIn&) = delete;
    CWaveIn& operator=(const CWaveIn&) = delete;

    // Opens the microphone with `event` as the completion signal; the result of waveInOpen.
    MMRESULT Open(HANDLE event, DWORD_PTR instance, DWORD flags);
    void Close();
    HWAVEIN GetHandle() const { return m_handle; }

  private:
    HWAVEIN m_handle = nullptr;
};
