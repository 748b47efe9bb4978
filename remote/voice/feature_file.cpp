/*
 * Converts between a voice sample's name with its templates and a flat run of bytes. Reading goes
 * strictly front to back through one ByteReader, and each count is checked against what remains
 * before it sizes a container. A template that fails makes the whole read fail. Writing appends
 * the same fields in the same order, so a change to one side needs the same change on the other.
 */
#include "remote/voice/feature_file.h"

#include "remote/voice/little_endian.h"

namespace {

// A cursor over bytes it does not own, which must outlive it. A read that finds too few bytes
// returns false and moves neither the position nor the value.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t Left() const { return m_bytes.size() - m_at; }

    bool U32(uint32_t& value) {
        if (Left() < 4)
            return false;
        const uint8_t* p = m_bytes.data() + m_at;
        // The top byte is widened to unsigned first: shifted as an int, a value of 128 or more
        // would reach the sign bit.
        value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        m_at += 4;
        return true;
    }
    bool S32(int32_t& value) {
        uint32_t raw = 0;
        if (!U32(raw))
            return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool U16(uint16_t& value) {
        if (Left() < 2)
            return false;
        value = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return true;
    }

  private:
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
};

constexpr size_t kFrameBytes = 4 * kSpeechBandCount + 2 * kSpeechBandCount; // 24
// Segment count, starts and ends; all starts and ends are stored, however many segments are in
// use.
constexpr size_t kTemplateTailBytes = 4 + 12 + 12;

bool ReadTemplate(ByteReader& in, VoiceTemplate& voice) {
    uint32_t n = 0;
    // Dividing the room instead of multiplying n keeps a huge count from overflowing. With 76
    // bytes left, (76 - 28) / 24 allows 2 frames, and n = 3 is refused before the resize.
    if (!in.U32(n) || in.Left() < kTemplateTailBytes ||
        n > (in.Left() - kTemplateTailBytes) / kFrameBytes)
        return false;
    voice.frames.resize(n);
    for (FeatureFrame& frame : voice.frames) {
        for (int32_t& band : frame.bands) {
            if (!in.S32(band))
                return false;
        }
    }
    voice.normalised.resize(static_cast<size_t>(n) * kSpeechBandCount);
    for (uint16_t& value : voice.normalised) {
        if (!in.U16(value))
            return false;
    }
    uint32_t count = 0;
    if (!in.U32(count) || count > kMaxSegments)
        return false;
    voice.segmentCount = static_cast<int32_t>(count);
    for (int32_t& start : voice.segmentStarts) {
        if (!in.S32(start))
            return false;
    }
    for (int32_t& end : voice.segmentEnds) {
        if (!in.S32(end))
            return false;
    }
    // An empty template (nothing was heard) is whole; anything else must be usable as it is.
    return (n == 0 && count == 0) || IsMatchableTemplate(voice);
}

void WriteTemplate(std::vector<uint8_t>& out, const VoiceTemplate& voice) {
    PutU32(out, static_cast<uint32_t>(voice.frames.size()));
    for (const FeatureFrame& frame : voice.frames) {
        for (int32_t band : frame.bands)
            PutU32(out, static_cast<uint32_t>(band));
    }
    // The reader expects four values per frame, so missing ones are written as 0 and surplus ones
    // dropped.
    for (size_t i = 0; i < voice.frames.size() * kSpeechBandCount; ++i)
        PutU16(out, i < voice.normalised.size() ? voice.normalised[i] : 0);
    PutU32(out, static_cast<uint32_t>(voice.segmentCount));
    for (int32_t start : voice.segmentStarts)
        PutU32(out, static_cast<uint32_t>(start));
    for (int32_t end : voice.segmentEnds)
        PutU32(out, static_cast<uint32_t>(end));
}

} // namespace

void ClearVoiceTemplate(VoiceTemplate& voice) {
    voice = VoiceTemplate{};
}

void CopyVoiceTemplate(VoiceTemplate& to, const VoiceTemplate& from) {
    to = from;
}

bool ReadFeatureFile(std::span<const uint8_t> bytes, FeatureFileContents& out) {
    out = FeatureFileContents{};
    ByteReader in(bytes);
    uint32_t length = 0;
    // Each unit takes two bytes: with 9 left, a length of 4 passes and 5 fails.
    if (!in.U32(length) || length > in.Left() / 2)
        return false;
    out.name.resize(length);
    for (char16_t& unit : out.name) {
        uint16_t value = 0;
        // Cannot fail, as the length was checked above.
        in.U16(value);
        unit = static_cast<char16_t>(value);
    }
    for (VoiceTemplate& voice : out.templates) {
        if (!ReadTemplate(in, voice)) {
            // Templates already read are dropped too, so a caller never gets a partial set; the
            // name stays.
            for (VoiceTemplate& t : out.templates)
                ClearVoiceTemplate(t);
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> WriteFeatureFile(const FeatureFileContents& contents) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(contents.name.size()));
    for (char16_t unit : contents.name)
        PutU16(out, static_cast<uint16_t>(unit));
    for (const VoiceTemplate& voice : contents.templates)
        WriteTemplate(out, voice);
    return out;
}
