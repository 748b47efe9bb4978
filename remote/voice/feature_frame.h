// One feature frame: the spectral energy of 512 samples in four bands.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "remote/voice/speech_constants.h"

struct FeatureFrame {
    std::array<int32_t, kSpeechBandCount> bands{};

    bool operator==(const FeatureFrame&) const = default;
};

// Band b = sqrt(sum over the band's bins k of k * |X[k]|^2), truncated; bin 0 adds nothing.
void ComputeFeatureFrame(std::span<const int16_t, kSpeechFrameLength> samples, FeatureFrame& out);
