// Three-second recordings from the microphone, the progress shown while one runs, and the
// numbers that name the samples.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kernel/types.h"

// Told the percentage of the recording elapsed (elapsed milliseconds / 30, modulo 256) every
// 200 ms while it runs.
using VoiceProgress = void (*)(int percent);

inline constexpr int32_t kRecordingBytes = 132300; // 3 s of 16-bit samples at 22050 a second

// Records kRecordingBytes on a thread of its own while the caller reports progress. A capture
// that fails leaves the recording silent. Once `stop` (an event, or null) is set, the capture
// ends at once and the recording holds what came until then.
std::vector<int16_t> RecordThreeSeconds(VoiceProgress progress, HANDLE stop = nullptr);

// What one recording thread fills: a zeroed buffer sized for the recording, and the event that
// ends the capture early (or null).
struct RecordingRequest {
    std::vector<int16_t>* buffer;
    HANDLE stop;
};

// The thread that fills one buffer from the microphone: its parameter is a RecordingRequest*.
DWORD RecordThreadProc(LPVOID request);

// The id of a sample recorded now: the UTC date and time packed into 32 bits.
int32_t MakeSampleId();

// Whether the recording holds something louder than its own background: a capture that failed
// or a room where nobody spoke has no speech to keep or to recognise.
bool HasSpeech(const int16_t* samples, size_t count);
