// RIFF/WAVE files holding PCM: the one reader behind sound playback and the input script.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::media {

struct WaveData {
    WORD channels = 0;
    DWORD samples_per_second = 0;
    WORD bits_per_sample = 0;
    std::vector<uint8_t> pcm; // whole frames only

    size_t block_align() const { return static_cast<size_t>(channels) * bits_per_sample / 8; }
    size_t frames() const { return block_align() ? pcm.size() / block_align() : 0; }
    int64_t duration_ns() const {
        return static_cast<int64_t>(frames()) * 1'000'000'000 / samples_per_second;
    }
};

// Whether a PCM format is one the platform records and plays: 1 or 2 channels, 8 or 16 bits,
// 1000 to 192000 frames a second.
bool pcm_format_supported(WORD channels, DWORD samples_per_second, WORD bits_per_sample);

// Nothing when the bytes are not a RIFF/WAVE file with a PCM format chunk before a data chunk
// that lies wholly inside them, or the format is not supported. A trailing part frame of the
// data is dropped; chunks other than "fmt " and "data" are skipped.
std::optional<WaveData> parse_wave(std::span<const uint8_t> bytes);

// The frames as signed 16-bit samples (8-bit data is unsigned and widened).
std::vector<int16_t> samples_16(const WaveData& wave);

} // namespace handheld::media
