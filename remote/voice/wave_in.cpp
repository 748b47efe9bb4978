/*
 * Opens one input device for a single PCM format and gives it back on Close, at the latest on
 * destruction.
 */
#include "remote/voice/wave_in.h"

#include "remote/voice/speech_constants.h"

CWaveIn::~CWaveIn() {
    Close();
}

MMRESULT CWaveIn::Open(HANDLE event, DWORD_PTR instance, DWORD flags) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSpeechSampleRate;
    // A mono 16-bit sample takes 2 bytes, so 22050 samples make 44100 bytes per second.
    format.nAvgBytesPerSec = kSpeechSampleRate * 2;
    format.nBlockAlign = 2;
    format.wBitsPerSample = 16;
    return waveInOpen(&m_handle, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(event), instance,
                      flags | CALLBACK_EVENT);
}

void CWaveIn::Close() {
    if (m_handle) {
        // Buffers still queued would keep the device open; they are returned first.
        waveInReset(m_handle);
        waveInClose(m_handle);
        // Makes a second Close, such as the destructor's, do nothing.
        m_handle = nullptr;
    }
}
