// Fixed sizes and limits of the speech features and the matcher. Stored templates depend on
// every one of them: changing a value makes the samples users recorded stop matching.
#pragma once

#include <array>
#include <cstdint>

// 16-bit mono input at this rate.
inline constexpr int32_t kSpeechSampleRate = 22050;

// One feature frame is the spectrum of this many consecutive samples.
inline constexpr int32_t kSpeechFrameLength = 512;
inline constexpr int32_t kSpeechBandCount = 4;
// Bins per band, taken in order from bin 0; bins 135 and above are not used.
inline constexpr std::array<int32_t, kSpeechBandCount> kSpeechBandWidths = {15, 15, 15, 90};

// Endpointing looks at overlapping windows of 10 ms.
inline constexpr int32_t kEndpointWindow = 220;
inline constexpr int32_t kEndpointHop = 110;

// The live history and the hop between its frames.
inline constexpr int32_t kHistoryFrames = 384;
inline constexpr int32_t kStreamHop = 384;

// Frame hops of the three templates trained from one recording.
inline constexpr std::array<int32_t, 3> kTrainingHops = {384, 406, 362};
inline constexpr int32_t kMaxSegments = 3;

// Normalised band values run from 0 to this.
inline constexpr int32_t kNormalisedFullScale = 1024;
// An alignment whose bands 0 and 2 differ this much in squared sum is dropped early.
inline constexpr int64_t kEarlyRejectLimit = 524288;
// The cost of a segment (and of a whole match) that found no alignment.
inline constexpr int64_t kNoMatchCost = 2097152;
// Costs become distances at this scale (2^-20), so kNoMatchCost is 2.0.
inline constexpr float kDistanceScale = 9.5367431640625e-07f;

inline constexpr float kUnusableDistance = 3.0f;
inline constexpr float kNoMatchDistance = 2.0f;
inline constexpr float kAcceptDistance = 0.2f;
