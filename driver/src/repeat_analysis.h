// Shortening a learned code to its frame structure: the longest space ends the first frame; the
// next gap of similar length ends the second. Two frames that agree make one repeated frame;
// otherwise the first frame is sent once and the second repeats.
#pragma once

#include "driver/Tarvel.h"

// Index of the longest space: a later space wins only when it is more than 20 % longer than the
// record so far. 0 when there is no space (or the first entry is the longest).
int FindLongestSpace(const IrCodeBuffer* code);

// The first index from `from` on whose magnitude exceeds 80 % of |reference| (a mark or a
// space); the entry count when there is none.
unsigned FindNextGap(const IrCodeBuffer* code, unsigned from, int reference);

// Sets `count` and `repeatStart` from the frame structure; leaves a code without a usable gap
// as it is.
void AnalyseRepeats(IrCodeBuffer* code);
