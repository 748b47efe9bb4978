// Reads the samples of a 16-bit mono PCM RIFF/WAVE file; just enough for the synthesised audio.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

struct WavAudio {
    int32_t rate = 0;
    std::vector<int16_t> samples;
};

inline uint32_t LittleEndian32(const unsigned char* p) {
    // The top byte is widened first, since a value of 128 or more shifted by 24 would overflow a
    // signed int. The bytes 22 56 00 00 in hex give 22050.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint16_t LittleEndian16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline std::optional<WavAudio> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // A file that cannot be opened yields no bytes and leaves here as well. The RIFF length in
    // between is not looked at.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavAudio audio;
    bool pcm16Mono = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        // A chunk may claim more than the file holds, so its size is cut to what is left: in a
        // file of 100 bytes, a chunk at 36 gets at most 56. The loop condition keeps the
        // subtraction from going below zero.
        const size_t size = std::min<size_t>(LittleEndian32(chunk + 4), bytes.size() - at - 8);
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            pcm16Mono = LittleEndian16(body) == 1 && LittleEndian16(body + 2) == 1 &&
                        LittleEndian16(body + 14) == 16;
            audio.rate = static_cast<int32_t>(LittleEndian32(body + 4));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format has to come before the data, because the samples cannot be interpreted
            // without it.
            if (!pcm16Mono) {
                return std::nullopt;
            }
            // An odd last byte is half a sample and is dropped.
            for (size_t i = 0; i + 1 < size; i += 2) {
                audio.samples.push_back(static_cast<int16_t>(LittleEndian16(body + i)));
            }
            return audio;
        }
        // Chunks begin at even offsets, so an odd size is followed by a padding byte: a size of 5
        // moves on by 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}
