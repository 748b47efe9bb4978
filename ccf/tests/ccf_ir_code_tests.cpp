// Converting CCF raw codes into the driver's code record.
#include <gtest/gtest.h>

#include <vector>

#include "ccf/ccf_ir_send.h"
#include "ccf/tests/ccf_fixture.h"
#include "driver/Tarvel.h"

using namespace ccftest;

namespace {

// A file whose one device key sends `code`; the raw code is read back from the tree.
struct OneCode {
    // Owns the tree that raw points into, so raw must not be used after this struct is gone.
    Loaded loaded;
    const CCFRawCode* raw = nullptr;
};

// Puts the code into the action list of device key 0, writes and loads the file, and takes the raw
// code from the tree. The result has a null raw when the action is no IR action, or has no code or
// no raw code, so the tests assert on it.
OneCode Read(const IRCode& code) {
    Device d;
    d.name = "d";
    d.keys[0] = ListOf({IRAction(code)});
    File f;
    f.devices = {d};
    OneCode one{Load(f), nullptr};
    auto* action =
        dynamic_cast<CCFIRAction*>(one.loaded.tree->FirstDevice()->KeyList(0)->Actions()[0]);
    one.raw = action && action->IRCode() ? action->IRCode()->RawCode() : nullptr;
    return one;
}

std::vector<Pair> Pairs(int n, Pair pair) {
    return std::vector<Pair>(n, pair);
}

// Copies only the entries that count says are in use; those behind them are not set by the tests
// and mean nothing.
std::vector<int32_t> Durations(const IrCodeBuffer& record) {
    return std::vector<int32_t>(record.durations, record.durations + record.count);
}

} // namespace

TEST(CcfIrCode, RecordLayoutIsTheDriversOwn) {
    // The period sits at the front and is padded to 4 bytes, then come 200 durations of 4 bytes up
    // to 804, the count and the repeat start, together 812. A change in the size stops the build.
    static_assert(sizeof(IrCodeBuffer) == 812);
    IrCodeBuffer record;
    const auto* base = reinterpret_cast<const char*>(&record);
    EXPECT_EQ(reinterpret_cast<const char*>(&record.durations) - base, 4);
    EXPECT_EQ(reinterpret_cast<const char*>(&record.count) - base, 804);
    EXPECT_EQ(reinterpret_cast<const char*>(&record.repeatStart) - base, 808);
}

TEST(CcfIrCode, ConversionTable) {
    // The third value of an IRCode is the carrier word, followed by the once pairs and the repeat
    // pairs, counted in carrier cycles. The period is a million divided by the frequency, rounded
    // down: 38,028 Hz gives 26. Marks become positive and spaces negative multiples of it, so 22
    // cycles are 572. If the last space is less than half the longest, the longest is appended as
    // a space: after 20 against 100 a -2600 follows, after 50 nothing does. The repeat start
    // counts entries, not pairs, so three once pairs give 6.
    struct Case {
        const char* what;
        IRCode code;
        uint8_t period;
        int32_t repeatStart;
        std::vector<int32_t> durations;
    } cases[] = {
        {"38 kHz pair", {"", 0, 109, {{22, 22}}, {}, ""}, 26, 0, {572, -572}},
        {"short last space gets the longest appended",
         {"", 0, 109, {{10, 100}, {10, 20}}, {}, ""},
         26,
         0,
         {260, -2600, 260, -520, -2600}},
        {"last space exactly half is kept as it is",
         {"", 0, 109, {{10, 100}, {10, 50}}, {}, ""},
         26,
         0,
         {260, -2600, 260, -1300}},
        {"last space longest: nothing appended",
         {"", 0, 109, {{10, 20}, {10, 100}}, {}, ""},
         26,
         0,
         {260, -520, 260, -2600}},
        {"repeat pairs start after the once pairs",
         {"", 0, 109, {{1, 2}, {3, 4}, {5, 6}}, {{7, 8}, {9, 1}}, ""},
         26,
         6,
         {26, -52, 78, -104, 130, -156, 182, -208, 234, -26, -208}},
        {"repeat pairs only", {"", 0, 109, {}, {{2, 9}}, ""}, 26, 0, {52, -234}},
        {"a mark of 0 cycles", {"", 0, 109, {{0, 4}}, {}, ""}, 26, 0, {0, -104}},
        {"slowest carrier that fits: 3,910 Hz, period 255",
         {"", 0, 1060, {{1, 1}}, {}, ""},
         255,
         0,
         {255, -255}},
        {"fastest carrier: 829,029 Hz, period 1", {"", 0, 5, {{3, 3}}, {}, ""}, 1, 0, {3, -3}},
        {"carrier word 63: 65,796 Hz is kept whole, period 15",
         {"", 0, 63, {{10, 10}}, {}, ""},
         15,
         0,
         {150, -150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneCode one = Read(c.code);
        ASSERT_TRUE(one.raw);
        // The record is deliberately left unset, so every field compared below must have been
        // written by the conversion.
        IrCodeBuffer record;
        ASSERT_TRUE(ConvertCCFRawCode(*one.raw, &record));
        EXPECT_EQ(record.period, c.period);
        EXPECT_EQ(record.repeatStart, c.repeatStart);
        EXPECT_EQ(Durations(record), c.durations);
    }
    EXPECT_EQ(Read({"", 0, 109, {}, {}, ""}).raw->Frequency(), 38028u);
}

TEST(CcfIrCode, CodesThatCannotBeSentAsTheyAreAreRefused) {
    // The limit of 100 pairs counts once and repeat pairs together, as 60 + 41 shows. The long
    // codes here have equal spaces throughout, so they contain no frame end at which they could be
    // cut.
    struct Case {
        const char* what;
        IRCode code;
    } cases[] = {
        {"no carrier", {"", 0, 0, {{1, 1}}, {}, ""}},
        {"no pairs", {"", 0, 109, {}, {}, ""}},
        {"3,906 Hz: period 256 does not fit the record", {"", 0, 1061, {{1, 1}}, {}, ""}},
        {"lowest carrier", {"", 0, 0xFFFF, {{1, 1}}, {}, ""}},
        {"above 1 MHz: period 0", {"", 0, 4, {{1, 1}}, {}, ""}},
        {"carrier word 1", {"", 0, 1, {{1, 1}}, {}, ""}},
        {"101 pairs", {"", 0, 109, Pairs(60, {1, 2}), Pairs(41, {1, 2}), ""}},
        {"65535 pairs", {"", 0, 109, Pairs(65535, {1, 2}), {}, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneCode one = Read(c.code);
        ASSERT_TRUE(one.raw);
        IrCodeBuffer record;
        // A value no conversion has produced, so that the 0 expected below proves that a refusal
        // clears the record.
        record.count = 77;
        EXPECT_FALSE(ConvertCCFRawCode(*one.raw, &record));
        EXPECT_EQ(record.count, 0);
        EXPECT_EQ(record.period, 0);
    }
}

// Repaired: a code of more than 100 pairs is cut after the last whole frame that fits instead of
// being refused; a frame ends at a space ten times the median space or longer.
TEST(CcfIrCode, LongCodesKeepTheWholeFramesThatFit) {
    // A frame of 30 pairs: 29 bits of space 2, then a gap of 40.
    std::vector<Pair> frame = Pairs(29, {1, 2});
    frame.push_back({1, 40});
    // Repeats the frame n times, so pair 30 * n is always the end of a frame.
    auto frames = [&](int n) {
        std::vector<Pair> pairs;
        for (int i = 0; i < n; ++i)
            pairs.insert(pairs.end(), frame.begin(), frame.end());
        return pairs;
    };
    // Three frames are 90 pairs, or 180 entries; a fourth would need 120 pairs. With one frame
    // sent once, 60 entries lie before the repeat part. With three sent once, the cut removes
    // every repeat pair and the repeat start goes back to 0. The median space is 2, so a frame end
    // needs at least 20: a gap of 18 does not count, and the 40 in the last case comes only at
    // pair 102.
    struct Case {
        const char* what;
        IRCode code;
        int count; // 0: refused
        int repeatStart;
    } cases[] = {
        {"four frames, once: three fit", {"", 0, 109, frames(4), {}, ""}, 180, 0},
        {"one frame once, three repeated: the repeat pairs that fit",
         {"", 0, 109, frames(1), frames(3), ""},
         180,
         60},
        {"three frames once, one repeated: no repeat pair fits",
         {"", 0, 109, frames(3), frames(1), ""},
         180,
         0},
        {"a gap 9 times the median is no frame end",
         {"", 0, 109, Pairs(100, {1, 2}), {{1, 18}, {1, 2}}, ""},
         0,
         0},
        {"no frame end within the first 100 pairs",
         {"", 0, 109, Pairs(101, {1, 2}), {{1, 40}}, ""},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneCode one = Read(c.code);
        ASSERT_TRUE(one.raw);
        IrCodeBuffer record;
        EXPECT_EQ(ConvertCCFRawCode(*one.raw, &record), c.count != 0);
        EXPECT_EQ(record.count, c.count);
        EXPECT_EQ(record.repeatStart, c.repeatStart);
        if (c.count) {
            EXPECT_EQ(record.period, 26);
            // The last entry being the gap itself shows that the cut fell exactly on a frame end
            // and that no further space was appended.
            EXPECT_EQ(record.durations[c.count - 1], -40 * 26) << "ends with the frame's gap";
        }
    }
}

TEST(CcfIrCode, CodesAtTheRecordsCapacity) {
    // 100 pairs fill all 200 entries: the trailing gap is left out, nothing is written past.
    {
        // The last space, 2, is far below half of 40, so the rule for short endings asks for one
        // more entry, which would be the 201st.
        std::vector<Pair> once = Pairs(99, {1, 40});
        once.push_back({1, 2});
        OneCode one = Read({"", 0, 109, once, {}, ""});
        IrCodeBuffer record;
        ASSERT_TRUE(ConvertCCFRawCode(*one.raw, &record));
        EXPECT_EQ(record.count, 200);
        EXPECT_EQ(record.durations[199], -52);
    }
    // 99 pairs leave room for the gap.
    {
        std::vector<Pair> once = Pairs(98, {1, 40});
        once.push_back({1, 2});
        // The pairs are passed as repeat pairs this time, so the rule is seen to hold for them as
        // well. They take 198 entries and the appended space of 40 * 26 = 1040 becomes entry 199.
        OneCode one = Read({"", 0, 109, {}, once, ""});
        IrCodeBuffer record;
        ASSERT_TRUE(ConvertCCFRawCode(*one.raw, &record));
        EXPECT_EQ(record.count, 199);
        EXPECT_EQ(record.durations[198], -1040);
    }
}
