// The inflater against zlib: the same output for everything zlib writes, and clean failures on
// damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <zlib.h>

#include "toolkit/base/png/inflate.h"
#include "toolkit/base/png/tests/collecting_sink.h"
#include "toolkit/base/png/tests/zlib_reference.h"

namespace png_test {
namespace {

// The name is printed when a check on the sample fails.
struct Sample {
    std::string name;
    Bytes data;
};

// A smaller alphabet makes the data easier to compress: with 4, the bytes are 0 to 3 and carry two
// bits of information each. Draws come from the caller's generator, so an added call changes the
// samples made after it.
Bytes random_bytes(std::mt19937& rng, std::size_t size, unsigned alphabet = 256) {
    Bytes out(size);
    std::uniform_int_distribution<unsigned> pick(0, alphabet - 1);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(pick(rng));
    return out;
}

// Random, repetitive and image-like data, plus data that reaches the far end of the window.
const std::vector<Sample>& corpus() {
    // Built once, from a fixed seed, so the tests all see the same data. New samples belong at the
    // end, because some tests pick one by index.
    static const std::vector<Sample> samples = [] {
        std::mt19937 rng(20240611);
        std::vector<Sample> s;
        s.push_back({"empty", {}});
        s.push_back({"one byte", {0x42}});
        s.push_back({"random small", random_bytes(rng, 1000)});
        s.push_back({"random large", random_bytes(rng, 100000)});
        // 70000 bytes are more than the window holds and more than the 65535 that fit in one
        // stored block.
        s.push_back({"zeros", Bytes(70000, 0)});
        s.push_back({"four letters", random_bytes(rng, 50000, 4)});

        static const char* const words[] = {"remote ", "button ", "infrared ", "panel ",
                                            "skin ",   "learn ",  "send ",     "TV\n"};
        Bytes text;
        std::uniform_int_distribution<int> word(0, 7);
        // The length is tested between words, so the text ends with a whole word, a few bytes past
        // 80000 at most.
        while (text.size() < 80000)
            for (const char* c = words[word(rng)]; *c; ++c)
                text.push_back(static_cast<std::uint8_t>(*c));
        // Has index 6, which two tests below rely on when they fetch the text.
        s.push_back({"text", text});

        Bytes gradient;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                gradient.push_back(static_cast<std::uint8_t>((x * 3 + y * 5 + (x ^ y)) & 0xFF));
        s.push_back({"gradient", gradient});

        // Random data offers hardly any near matches, so the useful ones lie 32000 bytes back,
        // just inside the 32768-byte window.
        Bytes far = random_bytes(rng, 32000);
        // A separate copy is needed because a vector must not insert a range of its own elements
        // into itself.
        Bytes copy = far;
        far.insert(far.end(), copy.begin(), copy.end());
        far.insert(far.end(), copy.begin(), copy.begin() + 5000);
        s.push_back({"repeat at 32000", far});
        return s;
    }();
    return samples;
}

// Returns what the sink received even when inflating fails, so callers can check partial output.
// The result code is passed on if a pointer is given.
Bytes inflate_all(std::span<const std::uint8_t> stream, int* result = nullptr) {
    CollectingSink sink;
    const int r = toolkit::inflate(sink, static_cast<std::uint32_t>(stream.size()), stream.data());
    if (result)
        *result = r;
    return sink.bytes;
}

void expect_round_trip(const Sample& sample, const DeflateSettings& settings) {
    const Bytes stream = zlib_compress(sample.data, settings);
    // inflate returns 0 or 1, so -1 cannot be mistaken for an answer.
    int result = -1;
    const Bytes out = inflate_all(stream, &result);
    // The comparison below uses EXPECT_TRUE so that a mismatch prints two sizes instead of the
    // whole contents of both buffers.
    EXPECT_EQ(result, 1) << sample.name;
    EXPECT_TRUE(out == sample.data)
        << sample.name << ": " << out.size() << " bytes instead of " << sample.data.size();
}

struct LevelAndStrategy {
    int level;
    int strategy;
};

class InflateMatchesZlib : public testing::TestWithParam<LevelAndStrategy> {};

TEST_P(InflateMatchesZlib, DecodesEveryCorpusSample) {
    DeflateSettings settings;
    settings.level = GetParam().level;
    settings.strategy = GetParam().strategy;
    for (const Sample& sample : corpus())
        expect_round_trip(sample, settings);
}

// Ten levels by five strategies make 50 runs over the corpus. Level 0 writes stored blocks,
// Z_FIXED avoids dynamic ones, Z_HUFFMAN_ONLY writes no matches and Z_RLE uses distance 1 alone.
std::vector<LevelAndStrategy> all_levels_and_strategies() {
    std::vector<LevelAndStrategy> v;
    for (int level = 0; level <= 9; ++level)
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED})
            v.push_back({level, strategy});
    return v;
}

INSTANTIATE_TEST_SUITE_P(AllLevels, InflateMatchesZlib,
                         testing::ValuesIn(all_levels_and_strategies()),
                         [](const testing::TestParamInfo<LevelAndStrategy>& info) {
                             // Test names may hold letters, digits and underscores, and must
                             // differ; level 6 with strategy 0 becomes level6_strategy0.
                             return "level" + std::to_string(info.param.level) + "_strategy" +
                                    std::to_string(info.param.strategy);
                         });

// Smaller windows change the header's CINFO and the distances zlib uses; a small memory level
// makes many short blocks.
TEST(Inflate, DecodesStreamsOfEveryWindowSizeAndMemoryLevel) {
    // From 512 bytes to 32 KiB, which is window information 1 to 7 in the header.
    for (int window_bits = 9; window_bits <= 15; ++window_bits) {
        for (int mem_level : {1, 9}) {
            DeflateSettings settings;
            settings.window_bits = window_bits;
            settings.mem_level = mem_level;
            settings.level = 9;
            for (const Sample& sample : corpus())
                expect_round_trip(sample, settings);
        }
    }
}

// zlib switched to level 0 in the middle of a stream writes stored blocks right after a
// compressed block that may end anywhere in a byte.
TEST(Inflate, DecodesStoredBlocksAfterCompressedBlocksFromZlib) {
    std::mt19937 rng(7);
    const Bytes data = corpus()[6].data; // text
    // Different split points make the compressed part end at different bit positions.
    for (std::size_t split : {1u, 77u, 1000u, 4093u, 30011u}) {
        z_stream stream{};
        ASSERT_EQ(deflateInit(&stream, 6), Z_OK);
        // Room for everything at once: the bound is meant for one setting, and the extra 1024
        // bytes cover the blocks added by switching.
        Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 1024);
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        stream.next_in = const_cast<Bytef*>(data.data());
        stream.avail_in = static_cast<uInt>(split);
        // Z_BLOCK ends the current block without filling up its last byte. Z_SYNC_FLUSH would
        // align the output and so lose the case under test.
        ASSERT_EQ(deflate(&stream, Z_BLOCK), Z_OK);
        ASSERT_EQ(deflateParams(&stream, 0, Z_DEFAULT_STRATEGY), Z_OK);
        // zlib has already moved next_in to the split, so only the count of remaining bytes is
        // set.
        stream.avail_in = static_cast<uInt>(data.size() - split);
        ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
        out.resize(stream.total_out);
        deflateEnd(&stream);

        int result = -1;
        EXPECT_TRUE(inflate_all(out, &result) == data) << "split at " << split;
        EXPECT_EQ(result, 1);
    }
}

// Hand-made streams whose exact bit layout matters. zlib decodes the same deflate data as the
// reference.
struct HandMadeStream {
    // Bare deflate blocks without the zlib header and trailer; the test wraps them before it calls
    // inflate.
    const char* name;
    Bytes deflate_data;
};

// The order matters to the test below, which takes the stream at index 3 for a size check.
std::vector<HandMadeStream> hand_made_streams() {
    std::vector<HandMadeStream> streams;
    const Bytes stored = {'h', 'e', 'l', 'l', 'o'};
    {
        // 3 + 8 + 8 + 7 = 26 bits: the stored block's header starts in the middle of a byte.
        DeflateBitWriter w;
        w.block_header(false, 1);
        w.fixed_symbol('a');
        w.fixed_symbol('b');
        w.fixed_symbol(256);
        // Takes bits 26 to 28, so the last three bits of the fourth byte are padding that the
        // inflater has to skip.
        w.block_header(false, 0);
        w.stored_body(stored);
        w.block_header(true, 1);
        w.fixed_symbol('z');
        w.fixed_symbol(256);
        streams.push_back({"stored after a block ending mid-byte", w.bytes()});
    }
    {
        // 3 + 9 + 9 + 9 + 7 = 37 bits: the stored block's three header bits end on a byte edge.
        DeflateBitWriter w;
        w.block_header(false, 1);
        w.fixed_symbol(200);
        w.fixed_symbol(201);
        w.fixed_symbol(202);
        w.fixed_symbol(256);
        EXPECT_EQ(w.bit_count() % 8, 5u);
        w.block_header(false, 0);
        // 37 + 3 = 40 bits: nothing is left to skip here, and an alignment that always moved to
        // the next byte would lose the first length byte.
        EXPECT_EQ(w.bit_count() % 8, 0u);
        w.stored_body(stored);
        w.block_header(true, 1);
        w.fixed_symbol('z');
        w.fixed_symbol(256);
        streams.push_back({"stored header ending on a byte boundary", w.bytes()});
    }
    {
        // Length 0 is valid: the block puts out nothing, and being final it ends the stream.
        DeflateBitWriter w;
        w.block_header(true, 0);
        w.stored_body({});
        streams.push_back({"empty stored block", w.bytes()});
    }
    {
        // One literal, then length 258 at distance 1: 259 copies of the byte.
        DeflateBitWriter w;
        w.block_header(true, 1);
        w.fixed_symbol('x');
        // Symbol 285 means 258 by itself, without extra bits, and distance symbol 0 means distance
        // 1.
        w.fixed_symbol(285);
        w.fixed_distance(0);
        w.fixed_symbol(256);
        streams.push_back({"distance 1 length 258", w.bytes()});
    }
    {
        // Overlapping copy: distance 3, length 10 repeats "abc".
        DeflateBitWriter w;
        w.block_header(true, 1);
        for (char c : {'a', 'b', 'c'})
            w.fixed_symbol(static_cast<std::uint8_t>(c));
        // Ten bytes from three: the copy adds abcabcabca, for 13 bytes of output in all.
        w.fixed_symbol(264); // length 10
        w.fixed_distance(2); // distance 3
        w.fixed_symbol(256);
        streams.push_back({"overlapping copy", w.bytes()});
    }
    return streams;
}

TEST(Inflate, DecodesHandMadeStreamsLikeZlib) {
    for (const HandMadeStream& s : hand_made_streams()) {
        // zlib must accept the stream first. If it did not, the mistake would lie in the hand-made
        // bits and not in the inflater.
        const std::optional<Bytes> expected = zlib_inflate_raw(s.deflate_data);
        ASSERT_TRUE(expected) << s.name;
        int result = -1;
        const Bytes out = inflate_all(zlib_wrap(s.deflate_data, *expected), &result);
        EXPECT_EQ(result, 1) << s.name;
        EXPECT_TRUE(out == *expected) << s.name;
    }
    // Pins the size as 1 + 258, so the stream is known to hold the longest match.
    EXPECT_EQ(zlib_inflate_raw(hand_made_streams()[3].deflate_data)->size(), 259u);
}

// Literal/length symbols 286 and 287 carry nothing: decoding goes on with the next symbol.
TEST(Inflate, SkipsLengthSymbols286And287) {
    // The fixed code gives both symbols an 8-bit code, so a stream can contain them. The expected
    // bytes are written out here because zlib treats these symbols as errors.
    DeflateBitWriter w;
    w.block_header(true, 1);
    w.fixed_symbol('a');
    w.fixed_symbol(286);
    w.fixed_symbol('b');
    w.fixed_symbol(287);
    w.fixed_symbol(256);
    int result = -1;
    EXPECT_EQ(inflate_all(zlib_wrap(w.bytes(), {}), &result), (Bytes{'a', 'b'}));
    EXPECT_EQ(result, 1);
}

// Canonical codes for a set of code lengths, as the writer of a dynamic block assigns them.
std::vector<std::uint32_t> canonical_codes(std::span<const std::uint8_t> lengths) {
    // Counts the codes of each length, finds the first code of each length from the shorter ones,
    // then numbers symbols in order. Lengths 2, 1, 3, 3 give the first codes 0, 10 and 110, so the
    // symbols get 10, 0, 110 and 111.
    std::array<std::uint32_t, 16> count{};
    for (auto l : lengths)
        ++count[l];
    // Length 0 means no code; counting those symbols would push up all the codes that follow.
    count[0] = 0;
    std::array<std::uint32_t, 16> next{};
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s])
            codes[s] = next[lengths[s]]++;
    return codes;
}

// extra holds the raw bits of a repeat, before the base count is added: symbol 18 with 127 stands
// for 127 + 11 = 138 zeros, and symbol 16 with 0 for three repeats.
struct CodeLengthSymbol {
    unsigned symbol;
    unsigned extra = 0;
};

// A dynamic block header: all 19 code length code lengths, then the given code length symbols.
void dynamic_header(DeflateBitWriter& w, unsigned literal_count, unsigned distance_count,
                    const std::array<std::uint8_t, 19>& code_length_lengths,
                    std::initializer_list<CodeLengthSymbol> symbols) {
    static constexpr std::array<int, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};
    w.block_header(true, 2);
    w.bits(literal_count - 257, 5);
    w.bits(distance_count - 1, 5);
    // 15 + 4 = 19, so all the lengths are sent and none is left to its default.
    w.bits(15, 4);
    for (int i : order)
        w.bits(code_length_lengths[i], 3);
    const auto codes = canonical_codes(code_length_lengths);
    for (const CodeLengthSymbol& s : symbols) {
        w.code(codes[s.symbol], code_length_lengths[s.symbol]);
        // Lengths 0 to 15 carry no extra bits; the three repeat symbols carry 2, 3 and 7.
        if (s.symbol == 16)
            w.bits(s.extra, 2);
        else if (s.symbol == 17)
            w.bits(s.extra, 3);
        else if (s.symbol == 18)
            w.bits(s.extra, 7);
    }
}

// Callers pass four symbols: four codes of two bits use up the code space exactly, so the tree
// itself is valid and the failure comes from what follows.
std::array<std::uint8_t, 19> code_length_code(std::initializer_list<unsigned> symbols_of_length2) {
    std::array<std::uint8_t, 19> lengths{};
    for (unsigned s : symbols_of_length2)
        lengths[s] = 2;
    return lengths;
}

// Pairs a stream that must fail with the bytes the sink must hold afterwards; empty means the
// failure comes before any output.
struct DamagedStream {
    const char* name;
    Bytes stream;
    Bytes output_before_failure;
};

std::vector<DamagedStream> damaged_streams() {
    std::vector<DamagedStream> v;
    const Bytes empty_deflate = {0x03, 0x00};
    v.push_back({"method 7", {0x77, 0x01, 0x03, 0x00}, {}});
    // The high half of 0x88 is 8, one more than the largest window information allowed.
    v.push_back({"window beyond 32 KiB", {0x88, 0x01, 0x03, 0x00}, {}});
    // 0x20 in the second byte announces a preset dictionary, whose four-byte identifier follows.
    v.push_back({"preset dictionary", {0x78, 0x20, 0, 0, 0, 1, 0x03, 0x00}, {}});
    v.push_back({"header only", {0x78, 0x01}, {}});
    v.push_back({"one byte", {0x78}, {}});
    {
        DeflateBitWriter w;
        w.block_header(true, 3);
        // 3 + 13 = 16 bits, so it is the block type that fails and not a lack of input.
        w.bits(0, 13);
        v.push_back({"block type 3", zlib_wrap(w.bytes(), {}), {}});
    }
    {
        DeflateBitWriter w;
        w.block_header(true, 0);
        // No q is expected in the output, since the whole body is checked for presence before its
        // first byte is put out.
        w.stored_body(Bytes(10, 'q'));
        Bytes s = zlib_wrap(w.bytes(), {});
        s.resize(s.size() - 4 - 3); // no trailer, and three of the ten bytes missing
        v.push_back({"stored block past the end", s, {}});
    }
    // The fixed distance codes are plain 5-bit numbers, so 30 and 31 can be written although no
    // distance belongs to them.
    for (unsigned symbol : {30u, 31u}) {
        DeflateBitWriter w;
        w.block_header(true, 1);
        w.fixed_symbol('a');
        w.fixed_symbol(257);
        w.fixed_distance(symbol);
        w.fixed_symbol(256);
        v.push_back({symbol == 30 ? "distance symbol 30" : "distance symbol 31",
                     zlib_wrap(w.bytes(), {}),
                     {'a'}});
    }
    {
        DeflateBitWriter w;
        w.block_header(true, 1);
        w.fixed_symbol('a');
        w.fixed_symbol(257); // length 3
        w.fixed_distance(1); // distance 2: before the first byte
        w.fixed_symbol(256);
        v.push_back({"distance before the start", zlib_wrap(w.bytes(), {}), {'a'}});
    }
    {
        DeflateBitWriter w;
        // Symbol 16 comes first, when there is no previous length to repeat.
        dynamic_header(w, 257, 1, code_length_code({0, 8, 16, 18}), {{16, 0}});
        v.push_back(
            {"repeat of a previous length that is not there", zlib_wrap(w.bytes(), {}), {}});
    }
    {
        DeflateBitWriter w;
        // The largest table (288 + 32 lengths), overrun by 94.
        dynamic_header(w, 288, 32, code_length_code({0, 8, 16, 18}),
                       {{18, 127}, {18, 127}, {18, 127}});
        v.push_back({"zero run past the last length", zlib_wrap(w.bytes(), {}), {}});
    }
    {
        DeflateBitWriter w;
        // 138 + 118 zeros and one length of 8 fill 257 of the 258 places. The first repeat asks
        // for six more where one is left, so it already fails.
        dynamic_header(w, 257, 1, code_length_code({0, 8, 16, 18}),
                       {{18, 127}, {18, 127 - 20}, {8}, {16, 3}, {16, 3}});
        v.push_back({"repeat past the last length", zlib_wrap(w.bytes(), {}), {}});
    }
    {
        std::array<std::uint8_t, 19> over{};
        // Two codes of one bit are all there can be, and this asks for three.
        over[0] = over[8] = over[18] = 1;
        DeflateBitWriter w;
        dynamic_header(w, 257, 1, over, {});
        // Padding, so that reading the lengths does not run out of input and hide the reason for
        // the failure.
        w.bits(0, 32);
        v.push_back({"over-subscribed code length code", zlib_wrap(w.bytes(), {}), {}});
    }
    {
        // Literal 'a' (length 1), end of block and length symbol 257 (length 2 each), and no
        // distance code at all: the length symbol cannot be followed.
        std::array<std::uint8_t, 258> literal_lengths{};
        // One code of length 1 and two of length 2 make 1/2 + 1/4 + 1/4 = 1, a complete code.
        literal_lengths['a'] = 1;
        literal_lengths[256] = literal_lengths[257] = 2;
        DeflateBitWriter w;
        // The symbols below spell 97 zeros, the 1 for 'a', 138 + 20 zeros up to 255, two lengths
        // of 2 and a single 0 for distances: 259 lengths, matching 258 + 1.
        dynamic_header(w, 258, 1, code_length_code({0, 1, 2, 18}),
                       {{18, 97 - 11}, {1}, {18, 127}, {18, 158 - 138 - 11}, {2}, {2}, {0}});
        const auto codes = canonical_codes(literal_lengths);
        w.code(codes['a'], 1);
        w.code(codes[257], 2);
        // Zero bits to read a distance from: the failure must come from the empty distance code
        // and not from the end of the input.
        w.bits(0, 16);
        v.push_back({"length code without distance codes", zlib_wrap(w.bytes(), {}), {'a'}});
    }
    return v;
}

TEST(Inflate, FailsCleanlyOnDamagedStreams) {
    for (const DamagedStream& d : damaged_streams()) {
        int result = -1;
        const Bytes out = inflate_all(d.stream, &result);
        EXPECT_EQ(result, 0) << d.name;
        // Also catches bytes put out after the damage, not just a wrong result code.
        EXPECT_EQ(out, d.output_before_failure) << d.name;
    }
    // No input at all must give 0 as well, without the pointer being read.
    CollectingSink sink;
    EXPECT_EQ(toolkit::inflate(sink, 0, nullptr), 0);
}

// Every cut of a stream before the end of its deflate data fails, and what came out before the
// failure is a prefix of the true output. Only the Adler-32 trailer may be missing.
TEST(Inflate, EveryTruncationFailsWithAPrefixOfTheOutput) {
    std::mt19937 rng(99);
    // Loosely packed random data followed by text gives the stream both many literals and many
    // matches to be cut in.
    Bytes data = random_bytes(rng, 3000, 16);
    const Bytes text = corpus()[6].data;
    data.insert(data.end(), text.begin(), text.begin() + 3000);
    // Level 0 cuts through stored blocks, 1 and 9 through compressed ones.
    for (int level : {0, 1, 9}) {
        const Bytes stream = zlib_compress(data, {.level = level});
        // The last four bytes are the trailer. The loop stops before the cut that removes exactly
        // those, because that stream is complete; it is tested after the loop.
        for (std::size_t cut = 0; cut + 4 < stream.size(); ++cut) {
            int result = -1;
            const Bytes out = inflate_all(std::span(stream.data(), cut), &result);
            ASSERT_EQ(result, 0) << "level " << level << " cut " << cut;
            // Must hold before the next check, which reads as many bytes from data as out
            // contains.
            ASSERT_LE(out.size(), data.size());
            ASSERT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
        }
        int result = -1;
        EXPECT_EQ(inflate_all(std::span(stream.data(), stream.size() - 4), &result), data);
        EXPECT_EQ(result, 1);
    }
}

TEST(Inflate, StopsWhenTheSinkRefusesAByte) {
    // The sink takes ten of the 500 bytes and refuses the eleventh; that refusal alone must turn
    // an intact stream into a failure, with the ten bytes kept.
    const Bytes data(500, 'r');
    const Bytes stream = zlib_compress(data, {});
    CollectingSink sink;
    sink.limit = 10;
    EXPECT_EQ(toolkit::inflate(sink, static_cast<std::uint32_t>(stream.size()), stream.data()), 0);
    EXPECT_EQ(sink.bytes, Bytes(10, 'r'));
}

} // namespace
} // namespace png_test
