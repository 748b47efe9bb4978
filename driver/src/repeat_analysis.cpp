/*
 * Cuts a learned code down to what has to be sent. The longest space splits the capture, a similar
 * entry behind it bounds the second part, and the two parts are compared entry by entry. Only
 * count and repeatStart change; the durations stay as captured.
 */
#include "driver/src/repeat_analysis.h"

#include <cstdlib>

#include "driver/src/code_bounds.h"

namespace {

// Products are taken in 64 bits so that no duration, however long, overflows them.
int64_t Magnitude(int32_t v) {
    return std::llabs(static_cast<int64_t>(v));
}

// Whether a second-frame entry matches the first frame's entry within 20 % of the latter.
bool EntriesMatch(int32_t first, int32_t second) {
    if (first == 0)
        return second == 0;
    // A mark never matches a space: 560 against -560 differs by 200 %.
    int64_t difference = std::llabs(static_cast<int64_t>(first) - static_cast<int64_t>(second));
    return difference * 100 / Magnitude(first) <= 20;
}

} // namespace

int FindLongestSpace(const IrCodeBuffer* code) {
    int64_t record = 0;
    int index = 0;
    unsigned count = EntryCount(code);
    for (unsigned i = 0; i < count; ++i) {
        int32_t v = code->durations[i];
        if (v < record * 120 / 100) {
            index = static_cast<int>(i);
            record = v;
        }
    }
    return index;
}

unsigned FindNextGap(const IrCodeBuffer* code, unsigned from, int reference) {
    unsigned count = EntryCount(code);
    int64_t r = Magnitude(reference);
    if (r == 0)
        return count;
    for (unsigned j = from; j < count; ++j) {
        // A longer entry gives a negative result and matches; with r = 40000, 32001 gives 19 and
        // matches, 32000 gives 20.
        if ((r - Magnitude(code->durations[j])) * 100 / r < 20)
            return j;
    }
    return count;
}

void AnalyseRepeats(IrCodeBuffer* code) {
    int g1 = FindLongestSpace(code);
    if (g1 <= 0 || Magnitude(code->durations[g1]) < kShortestFrameGap)
        return;
    unsigned g2 = FindNextGap(code, static_cast<unsigned>(g1) + 1, code->durations[g1]);
    int between = static_cast<int>(g2) - g1 - 1;
    // Equal lengths call for comparison: gaps at 67 and 135 leave 67 entries between. Without a
    // second gap, g2 is the count.
    if (between == g1) {
        bool same = true;
        for (int i = 0; i < g1 && same; ++i)
            same = EntriesMatch(code->durations[i], code->durations[g1 + 1 + i]);
        if (same) {
            code->count = g1 + 1;
            code->repeatStart = 0;
            return;
        }
    }
    code->repeatStart = g1 + 1;
    if (g2 < EntryCount(code))
        code->count = static_cast<int32_t>(g2) + 1;
}
