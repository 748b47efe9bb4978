// Finds where the speech of a recording lies, from the peaks of 10 ms windows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct SpeechPart {
    int32_t start = 0; // first sample
    int32_t end = 0;   // one past the last sample
};

// The speech part with a margin of about 0.3 s on either side, or nothing for fewer than two
// windows of input. Silence gives the first 8815 samples.
std::optional<SpeechPart> FindSpeechPart(std::span<const int16_t> samples);
