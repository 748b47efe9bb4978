// Codes of real remote definitions (Debian's lirc-compat-remotes) played into each simulated
// receiver, pressed once and held, learned, and sent back through the transmitter: what comes
// out must decode as the same address and command. The decoders below know each protocol from
// its published timings and share nothing with the encoder of the definitions.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "driver/tests/backend_helpers.h"
#include "driver/tests/lirc_remote.h"

namespace tarvel_test {
namespace {

const std::filesystem::path kRemotes = "/usr/share/lirc/remotes/generic";

struct Decoded {
    int address = 0;
    int command = 0;
    bool operator==(const Decoded&) const = default;
};

using Frame = std::vector<int32_t>;

// Receivers allow 30 % or 100 us, whichever is more (the S3C24xx receiver shortens a code's
// first mark by its synchronisation cycles).
bool Near(int32_t entry, int expected) {
    return std::abs(std::abs(entry) - expected) <= std::max(expected * 3 / 10, 100);
}

// How many units of `unit` microseconds an entry lasts, or 0 when it is no whole number of them.
int Units(int32_t entry, int unit) {
    int whole = static_cast<int>(std::lround(std::abs(entry) / static_cast<double>(unit)));
    return whole > 0 && Near(entry, whole * unit) ? whole : 0;
}

// Bits sent least significant first.
int LsbFirst(const std::vector<bool>& bits, size_t from, size_t count) {
    int value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= (bits.at(from + i) ? 1 : 0) << i;
    return value;
}

int MsbFirst(const std::vector<bool>& bits, size_t from, size_t count) {
    int value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 1 | (bits.at(from + i) ? 1 : 0);
    return value;
}

// The levels of a bi-phase frame in half-bit units, from `from` on; the space after the last
// mark is as long as needed.
std::optional<std::vector<bool>> Levels(const Frame& f, size_t from, int unit) {
    std::vector<bool> levels;
    for (size_t i = from; i < f.size(); ++i) {
        int n = Units(f[i], unit);
        if (n == 0)
            return std::nullopt;
        levels.insert(levels.end(), static_cast<size_t>(n), f[i] > 0);
    }
    return levels;
}

// NEC: a 9 ms mark, a 4.5 ms space, 32 bits by the length of the space after each 560 us mark
// (address, its inverse, command, its inverse), a closing mark.
std::optional<Decoded> DecodeNec(const Frame& f) {
    if (f.size() != 67 || !Near(f[0], 9000) || !Near(f[1], 4500))
        return std::nullopt;
    std::vector<bool> bits;
    for (size_t i = 2; i < 66; i += 2) {
        if (!Near(f[i], 560))
            return std::nullopt;
        bits.push_back(Near(f[i + 1], 1690));
        if (!bits.back() && !Near(f[i + 1], 560))
            return std::nullopt;
    }
    int address = LsbFirst(bits, 0, 8), command = LsbFirst(bits, 16, 8);
    if (LsbFirst(bits, 8, 8) != (address ^ 0xFF) || LsbFirst(bits, 24, 8) != (command ^ 0xFF))
        return std::nullopt;
    return Decoded{address, command};
}

// Sony, 12 bits: a 2.4 ms mark, then per bit a 600 us space and a mark of 1200 us (one) or
// 600 us (zero); 7 command bits and 5 address bits, least significant first.
std::optional<Decoded> DecodeSony12(const Frame& f) {
    if (f.size() != 25 || !Near(f[0], 2400))
        return std::nullopt;
    std::vector<bool> bits;
    for (size_t i = 1; i < 25; i += 2) {
        if (!Near(f[i], 600) || (!Near(f[i + 1], 1200) && !Near(f[i + 1], 600)))
            return std::nullopt;
        bits.push_back(Near(f[i + 1], 1200));
    }
    return Decoded{LsbFirst(bits, 7, 5), LsbFirst(bits, 0, 7)};
}

// RC-5: 14 bits of 1778 us, a one a space then a mark; two start bits (the second the inverse
// of the seventh command bit), a toggle, 5 address bits and 6 command bits.
std::optional<Decoded> DecodeRc5(const Frame& f) {
    auto levels = Levels(f, 0, 889);
    if (!levels)
        return std::nullopt;
    levels->insert(levels->begin(), false); // the first start bit's space is silence
    levels->resize(28, false);
    if (levels->size() != 28)
        return std::nullopt;
    std::vector<bool> bits;
    for (size_t i = 0; i < 28; i += 2) {
        if ((*levels)[i] == (*levels)[i + 1])
            return std::nullopt;
        bits.push_back((*levels)[i + 1]);
    }
    if (!bits[0])
        return std::nullopt;
    int command = MsbFirst(bits, 8, 6) | (bits[1] ? 0 : 64);
    return Decoded{MsbFirst(bits, 3, 5), command};
}

// RC-6 mode 0: a 2.67 ms mark, an 889 us space, then bits of 889 us, a one a mark then a space:
// a start bit, 3 mode bits, a toggle bit twice as long, 8 address and 8 command bits.
std::optional<Decoded> DecodeRc6(const Frame& f) {
    if (f.size() < 3 || !Near(f[0], 2667) || !Near(f[1], 889))
        return std::nullopt;
    auto levels = Levels(f, 2, 444);
    if (!levels || levels->size() > 44)
        return std::nullopt;
    levels->resize(44, false);
    std::vector<bool> bits;
    for (size_t i = 0; i < 44;) {
        size_t half = bits.size() == 4 ? 2 : 1;
        for (size_t k = 1; k < half; ++k) {
            if ((*levels)[i + k] != (*levels)[i] || (*levels)[i + half + k] != (*levels)[i + half])
                return std::nullopt;
        }
        if ((*levels)[i] == (*levels)[i + half])
            return std::nullopt;
        bits.push_back((*levels)[i]);
        i += 2 * half;
    }
    if (!bits[0] || MsbFirst(bits, 1, 3) != 0)
        return std::nullopt;
    return Decoded{MsbFirst(bits, 5, 8), MsbFirst(bits, 13, 8)};
}

// The frames of an output, split at spaces longer than any inside a frame of these protocols.
std::vector<Frame> SplitFrames(const std::vector<int32_t>& out) {
    std::vector<Frame> frames(1);
    for (int32_t entry : out) {
        if (entry < -8000) {
            if (!frames.back().empty())
                frames.emplace_back();
            continue;
        }
        frames.back().push_back(entry);
    }
    if (frames.back().empty())
        frames.pop_back();
    return frames;
}

bool IsNecRepeat(const Frame& f) {
    return f.size() == 3 && Near(f[0], 9000) && Near(f[1], 2250) && Near(f[2], 560);
}

struct Protocol {
    const char* file;
    uint64_t preData; // the definition's own when it has one
    uint64_t code;
    uint64_t postData;
    Decoded expected;
    std::optional<Decoded> (*decode)(const Frame&);
};

struct LearnCase {
    Protocol protocol;
    int processor;
    int repeats; // 0: pressed once
};

void PrintTo(const LearnCase& c, std::ostream* out) {
    *out << c.protocol.file << " on " << c.processor << ", " << c.repeats << " repeats";
}

std::string CaseName(const ::testing::TestParamInfo<LearnCase>& info) {
    std::string name;
    for (const char* c = info.param.protocol.file; *c && *c != '.'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    name += info.param.processor == kPxaProcessor ? "_Pxa" : "_S3C24xx";
    name += info.param.repeats ? "_Held" : "_Once";
    return name;
}

class LearnedProtocol : public DriverTest, public ::testing::WithParamInterface<LearnCase> {};

TEST_P(LearnedProtocol, SentBackDecodesAsTheSameButton) {
    const LearnCase& c = GetParam();
    auto path = kRemotes / c.protocol.file;
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " is missing: install lirc-compat-remotes";
    auto remote = ReadLircRemote(path);
    ASSERT_TRUE(remote) << path;
    if (c.protocol.preData)
        remote->preData = c.protocol.preData;
    if (c.protocol.postData)
        remote->postData = c.protocol.postData;
    auto played = HeldButton(*remote, c.protocol.code, c.repeats);
    ASSERT_EQ(c.protocol.decode(SplitFrames(played).front()), c.protocol.expected)
        << "the decoder reads the definition's own frame";

    auto driver = CreateDriver(c.processor);
    handheld::infrared::play(played, static_cast<uint32_t>(remote->frequency),
                             handheld::clock::now_ns() + 100'000'000);
    IrCodeBuffer code{};
    driver->Learn(&code, true);
    ASSERT_GT(code.count, 0);
    std::string learned = "learned " + std::to_string(code.count) + " entries, repeat from " +
                          std::to_string(code.repeatStart);
    handheld::infrared::clear_output();
    if (code.durations[code.count - 1] > 0) {
        // No gap was learned (the capture ended with the frame): nothing can repeat alone.
        EXPECT_EQ(code.repeatStart, 0) << learned;
        driver->Send(&code, Tarvel::SingleSending);
    } else {
        // Sent as a held button sends it: whole, then its repeated part once more.
        static int calls;
        calls = 0;
        driver->Send(&code, [] { return ++calls == 2; });
    }

    auto frames = SplitFrames(handheld::infrared::emitted());
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(c.protocol.decode(frames.front()), c.protocol.expected) << learned;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (!IsNecRepeat(frames[i])) {
            EXPECT_EQ(c.protocol.decode(frames[i]), c.protocol.expected)
                << learned << ", frame " << i;
        }
    }
}

// The expected buttons are stated as a user of each protocol knows them; the definitions'
// values are the same buttons in the bit order the definitions use.
const Protocol kNec{"NEC.conf", 0x20DF, 0x10EF, 0, {0x04, 0x08}, DecodeNec};
const Protocol kSony{"SONY12.conf", 0, 0x54, 0x10, {1, 21}, DecodeSony12};
// Second start bit 1, toggle 0, address 5; command 12.
const Protocol kRc5{"RC-5.conf", 0x45, 0x0C, 0, {5, 12}, DecodeRc5};
// The definition's pre data is address 4 in mode 0 (its bits are the inverse of the levels'
// first halves); command 12.
const Protocol kRc6{"RC-6.conf", 0, 0xF3, 0, {4, 12}, DecodeRc6};

std::vector<LearnCase> AllCases() {
    std::vector<LearnCase> cases;
    for (const Protocol& p : {kNec, kSony, kRc5, kRc6}) {
        for (int processor : {kPxaProcessor, kS3C24xxProcessor}) {
            for (int repeats : {0, 3})
                cases.push_back({p, processor, repeats});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Definitions, LearnedProtocol, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace
} // namespace tarvel_test
