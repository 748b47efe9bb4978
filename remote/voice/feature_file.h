// The feature file of a voice sample ("<id>.tag"): the sample's name and its three trained
// templates, little-endian, without header:
//   u32 L, L UTF-16 units of the name, then per template: u32 n, n frames of four s32 bands,
//   n frames of four u16 normalised values, u32 segment count, three s32 starts, three s32 ends.
// A file holds 4 + 2L + sum(32 + 24n) bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "remote/voice/voice_template.h"

struct FeatureFileContents {
    std::u16string name;
    std::array<VoiceTemplate, 3> templates;
};

// Reads what the bytes hold, never beyond them: every count is checked against the bytes left
// before anything is allocated. A damaged file (cut short, counts that do not fit, segments
// outside the frames, values beyond full scale) yields the name when it could be read and
// three empty templates, which never match. Returns whether the file was whole.
bool ReadFeatureFile(std::span<const uint8_t> bytes, FeatureFileContents& out);
std::vector<uint8_t> WriteFeatureFile(const FeatureFileContents& contents);

// Template helpers of the sample entries.
void ClearVoiceTemplate(VoiceTemplate& voice);
void CopyVoiceTemplate(VoiceTemplate& to, const VoiceTemplate& from);
