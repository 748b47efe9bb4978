// Shortening a learned code to its frame structure: the longest space ends the first frame; the
// next gap of similar length ends the second. Two frames that agree make one repeated frame;
// otherwise the first frame is sent once and the second repeats.
#pragma once

#include "driver/Tarvel.h"

// The shortest space taken for a gap between frames, in microseconds. Spaces inside a frame of
// the common protocols stay well below it (RECS80's longest bit is 7.6 ms, the NEC header's
// space 4.5 ms, the bi-phase codes' 1.8 ms), while their frame gaps stay above it (Sony-12 and
// -15 at least 15 ms, NEC 40 ms, RC-5 and RC-6 over 80 ms). A capture of a single bi-phase
// frame (its gap is longer than the silence that ends a capture) thus keeps its whole frame
// instead of being cut at its longest bit.
constexpr int kShortestFrameGap = 10'000;

// Index of the longest space: a later space wins only when it is more than 20 % longer than the
// record so far. 0 when there is no space (or the first entry is the longest).
int FindLongestSpace(const IrCodeBuffer* code);

// The first index from `from` on whose magnitude exceeds 80 % of |reference| (a mark or a
// space); the entry count when there is none.
unsigned FindNextGap(const IrCodeBuffer* code, unsigned from, int reference);

// Sets `count` and `repeatStart` from the frame structure; leaves a code without a usable gap
// (no space, the first entry the longest, or the longest shorter than a frame gap) as it is.
void AnalyseRepeats(IrCodeBuffer* code);
