#include "driver/src/repeat_analysis.h"

#include <memory>

#include "driver/tests/driver_fixture.h"

namespace tarvel_test {
namespace {

struct AnalysisCase {
    const char* what;
    std::vector<int32_t> captured;
    int32_t count;
    int32_t repeatStart;
};

class RepeatAnalysis : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(RepeatAnalysis, FindsTheFrameStructure) {
    const AnalysisCase& c = GetParam();
    IrCodeBuffer code = Code(26, c.captured);
    AnalyseRepeats(&code);
    EXPECT_EQ(code.count, c.count) << c.what;
    EXPECT_EQ(code.repeatStart, c.repeatStart) << c.what;
    EXPECT_EQ(Entries(code, 0, static_cast<int>(c.captured.size())), c.captured)
        << c.what << ": the durations themselves never change";
}

// A frame of seven entries and a gap of 40 ms, as two captures of one button would give.
const std::vector<int32_t> kFrame{9000, -4500, 560, -560, 560, -1690, 560};

std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<int32_t> WithEntry(std::vector<int32_t> frame, size_t index, int32_t value) {
    frame[index] = value;
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    Captures, RepeatAnalysis,
    ::testing::Values(
        AnalysisCase{"no space at all", {500, 600, 700}, 3, 0},
        AnalysisCase{"the only space first", {-5000, 500, 600}, 3, 0},
        AnalysisCase{"the longest space first", {-50000, 500, -600, 700}, 4, 0},
        AnalysisCase{"two agreeing frames", Join({kFrame, {-40000}, kFrame, {-40000}, kFrame}), 8,
                     0},
        AnalysisCase{"a space 25 % longer in the second frame",
                     Join({kFrame, {-40000}, WithEntry(kFrame, 3, -700), {-40000}, kFrame}), 16, 8},
        AnalysisCase{"a mark exactly 20 % longer still matches",
                     Join({kFrame, {-40000}, WithEntry(kFrame, 2, 672), {-40000}}), 8, 0},
        AnalysisCase{"a mark exactly 20 % shorter still matches",
                     Join({kFrame, {-40000}, WithEntry(kFrame, 2, 448), {-40000}}), 8, 0},
        AnalysisCase{"21 % does not", Join({kFrame, {-40000}, WithEntry(kFrame, 2, 678), {-40000}}),
                     16, 8},
        AnalysisCase{"frames of different lengths: the first once, the second repeats",
                     Join({kFrame, {-40000}, {9000, -2250, 560}, {-40000}, {9000}}), 12, 8},
        AnalysisCase{
            "no second gap and fewer entries after it", {500, -500, 500, -10000, 500, -500}, 6, 4},
        AnalysisCase{"a mark longer than the gap ends the second frame",
                     {500, -500, 500, -10000, 500, 9000, -100},
                     6,
                     4},
        AnalysisCase{"12000 is not more than 20 % longer than 10000: the first stays",
                     {500, -10000, 500, -12000, 500},
                     2,
                     0},
        AnalysisCase{"12001 is", {500, -10000, 500, -12001, 500}, 5, 4},
        // Repaired: a first-frame entry of 0 matches only 0, instead of dividing by zero.
        AnalysisCase{"a zero entry matches zero", {0, -500, 500, -19000, 0, -500, 500}, 4, 0},
        AnalysisCase{
            "a zero entry does not match a mark", {0, -500, 500, -19000, 300, -500, 500}, 7, 4},
        // Repaired: a space shorter than any frame gap lies inside a frame (one captured
        // bi-phase frame): the code stays whole instead of being cut at its longest bit.
        AnalysisCase{"the longest space under 10 ms",
                     {889, -889, 1778, -1778, 889, -9999, 889, -889, 1778},
                     9,
                     0}));

TEST(LongestSpace, EarliestOfSimilarSpacesWins) {
    IrCodeBuffer code = Code(26, {500, -1000, 500, -1200, 500, -1100});
    EXPECT_EQ(FindLongestSpace(&code), 1);
    code.durations[3] = -1201;
    EXPECT_EQ(FindLongestSpace(&code), 3);
    code.durations[5] = -1441; // compared with the new record, 1201: not more than 20 % over
    EXPECT_EQ(FindLongestSpace(&code), 3);
    IrCodeBuffer empty = Code(26, {});
    EXPECT_EQ(FindLongestSpace(&empty), 0);
}

TEST(NextGap, LooksAtMagnitudesOnly) {
    IrCodeBuffer code = Code(26, {-1000, 500, 800, -801, 801});
    EXPECT_EQ(FindNextGap(&code, 1, -1000), 3u); // 800 is exactly 80 %: not more
    EXPECT_EQ(FindNextGap(&code, 4, -1000), 4u); // a mark qualifies as well
    EXPECT_EQ(FindNextGap(&code, 5, -1000), 5u); // none: the count
    EXPECT_EQ(FindNextGap(&code, 0, 0), 5u);     // no reference: none
}

// Repaired: a count outside 0..200 never makes the analysis read past the record. The record
// lives alone on the heap, so the address sanitizer sees any read beyond it.
TEST(RepeatAnalysisBounds, CountAbove200ReadsOnlyTheRecord) {
    auto code = std::make_unique<IrCodeBuffer>();
    for (int i = 0; i < IrCodeBuffer::capacity; ++i)
        code->durations[i] = i % 2 ? -600 : 500;
    code->durations[99] = -40000;
    code->count = 100000;
    code->repeatStart = -999999; // lies where durations[201] would be
    AnalyseRepeats(code.get());
    EXPECT_EQ(code->repeatStart, 100);
    EXPECT_EQ(code->count, 100000) << "no second gap: the count stays as it was";
}

TEST(RepeatAnalysisBounds, NegativeCountHoldsNothing) {
    auto code = std::make_unique<IrCodeBuffer>();
    code->durations[0] = 500;
    code->durations[1] = -9000;
    code->count = -1;
    EXPECT_EQ(FindLongestSpace(code.get()), 0);
    AnalyseRepeats(code.get());
    EXPECT_EQ(code->count, -1);
    EXPECT_EQ(code->repeatStart, 0);
}

} // namespace
} // namespace tarvel_test
