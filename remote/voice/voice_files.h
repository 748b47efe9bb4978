// The files of voice samples: whole-file reads and writes through the handheld's file calls,
// the names of a sample's two files and the sample file's RIFF/WAVE form.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classlib/cstring.h"

// The bytes of a file no larger than `limit`; false when it cannot be opened or is larger.
bool ReadWholeFile(const CString& path, size_t limit, std::vector<uint8_t>& out);
// Creates or truncates the file and writes the bytes; false when that failed.
bool WriteWholeFile(const CString& path, const std::vector<uint8_t>& bytes);

// "<folder>\<id>.tag" and "<folder>\<id>.wav"; `folder` ends without a backslash or with one.
CString FeatureFilePath(const CString& folder, int32_t id);
CString SampleFilePath(const CString& folder, int32_t id);

// A 44-byte RIFF/WAVE header for 16-bit mono PCM at 22050 a second, then the samples.
std::vector<uint8_t> MakeSampleWave(const int16_t* samples, size_t count);
