// Wave files for the audio tests, wrapped by Python's wave module (an independent writer).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace media_test {

// Writes `pcm` (raw little-endian frames) as a PCM wave file at `path`; false on failure.
bool write_wave_with_python(const std::filesystem::path& path, const std::string& pcm, int rate,
                            int channels, int bytes_per_sample);

// 16-bit samples as little-endian bytes.
std::string bytes_of(const std::vector<int16_t>& samples);

// A ramp that never repeats within 65536 samples, so every misplaced frame shows.
std::vector<int16_t> ramp(size_t count, int16_t first = -30000);

} // namespace media_test
