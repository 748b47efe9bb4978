/*
 * Makes sample data and wave files for the audio tests. ramp() produces samples, bytes_of() turns
 * them into bytes, and write_wave_with_python() passes those through a temporary raw file to
 * Python.
 */
#include "wave_test_support.h"

#include <cstdlib>
#include <fstream>

namespace media_test {

bool write_wave_with_python(const std::filesystem::path& path, const std::string& pcm, int rate,
                            int channels, int bytes_per_sample) {
    std::filesystem::create_directories(path.parent_path());
    const auto raw = path.string() + ".raw";
    {
        // The inner scope closes the stream, so all bytes are in the file before Python reads it.
        std::ofstream out(raw, std::ios::binary);
        out.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
    }
    const std::string command =
        "/usr/bin/python3 -c \"import sys, wave; w = wave.open(sys.argv[1], 'wb'); "
        "w.setnchannels(" +
        std::to_string(channels) + "); w.setsampwidth(" + std::to_string(bytes_per_sample) +
        "); w.setframerate(" + std::to_string(rate) +
        "); w.writeframes(open(sys.argv[2], 'rb').read()); w.close()\" '" + path.string() + "' '" +
        raw + "'";
    // A nonzero exit status, as from a Python exception, counts as failure. The raw file is
    // removed either way.
    const bool ok = std::system(command.c_str()) == 0;
    std::filesystem::remove(raw);
    return ok;
}

std::string bytes_of(const std::vector<int16_t>& samples) {
    std::string out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples) {
        out.push_back(static_cast<char>(s & 0xFF));
        out.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
    return out;
}

std::vector<int16_t> ramp(size_t count, int16_t first) {
    std::vector<int16_t> out(count);
    // Starts over after 60000 samples: from -30000 it climbs to 29999, and sample 60000 is -30000
    // again.
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<int16_t>(first + static_cast<int>(i % 60000));
    return out;
}

} // namespace media_test
