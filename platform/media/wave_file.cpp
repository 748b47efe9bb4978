/*
 * Turns the bytes of a RIFF/WAVE file into a format and its PCM frames, and widens those to 16
 * bits on request. parse_wave walks the chunks in file order, lets read_format check the format
 * chunk, and returns at the first data chunk. The format has to come first because its block
 * alignment decides how much of the data is whole frames. Sizes are compared with the bytes left
 * before a chunk is touched.
 */
#include "platform/media/wave_file.h"

#include <cstring>

namespace handheld::media {
namespace {

constexpr WORD kFormatPcm = 1;
constexpr WORD kFormatExtensible = 0xFFFE;

uint16_t u16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads a format chunk; false when it is not plain PCM (extensible PCM included).
bool read_format(std::span<const uint8_t> chunk, WaveData& wave) {
    // 16 bytes reach just past the bits per sample, the last field read for a plain tag.
    if (chunk.size() < 16)
        return false;
    WORD tag = u16(chunk.data());
    if (tag == kFormatExtensible) {
        // The sub-format's first two bytes carry the real format tag.
        if (chunk.size() < 40 || u16(chunk.data() + 16) < 22)
            return false;
        tag = u16(chunk.data() + 24);
    }
    wave.channels = u16(chunk.data() + 2);
    wave.samples_per_second = u32(chunk.data() + 4);
    const WORD block_align = u16(chunk.data() + 12);
    wave.bits_per_sample = u16(chunk.data() + 14);
    // The fields are already stored in wave even when this is false, so the caller has to drop it
    // then.
    return tag == kFormatPcm &&
           pcm_format_supported(wave.channels, wave.samples_per_second, wave.bits_per_sample) &&
           block_align == wave.block_align();
}

} // namespace

bool pcm_format_supported(WORD channels, DWORD samples_per_second, WORD bits_per_sample) {
    return (channels == 1 || channels == 2) && (bits_per_sample == 8 || bits_per_sample == 16) &&
           samples_per_second >= 1000 && samples_per_second <= 192000;
}

std::optional<WaveData> parse_wave(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WaveData wave;
    bool have_format = false;
    size_t at = 12;
    // at never passes the end of the bytes, so the subtraction cannot wrap. Fewer than 8 bytes
    // left cannot hold a chunk header and end the walk.
    while (bytes.size() - at >= 8) {
        const uint8_t* head = bytes.data() + at;
        const uint32_t size = u32(head + 4);
        at += 8;
        if (size > bytes.size() - at)
            return std::nullopt; // a chunk running past the end: the file is cut short
        auto chunk = bytes.subspan(at, size);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (!read_format(chunk, wave))
                return std::nullopt;
            have_format = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // Without a format the block alignment is still 0, and the remainder below would
            // divide by it.
            if (!have_format)
                return std::nullopt;
            // With 4-byte frames, 10 bytes of data keep 8. An empty data chunk gives a wave
            // without frames.
            const size_t whole = size - size % wave.block_align();
            wave.pcm.assign(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(whole));
            return wave;
        }
        at += size;
        if (size % 2 && at < bytes.size())
            ++at; // chunks are padded to an even length
    }
    return std::nullopt;
}

std::vector<int16_t> samples_16(const WaveData& wave) {
    std::vector<int16_t> out;
    if (wave.bits_per_sample == 8) {
        out.reserve(wave.pcm.size());
        // Unsigned bytes have their middle at 128: 0 becomes -32768 and 255 becomes 32512.
        for (uint8_t v : wave.pcm)
            out.push_back(static_cast<int16_t>((v - 128) * 256));
        return out;
    }
    // Assumes 16-bit samples for any width other than 8, which parse_wave ensures.
    out.resize(wave.pcm.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(u16(wave.pcm.data() + 2 * i));
    return out;
}

} // namespace handheld::media
