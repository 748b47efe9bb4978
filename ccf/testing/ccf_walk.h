// Visits every object of a CCF tree the way the windows and the actions will: all homes,
// devices and macros, their key lists, panels, items, frames (recursively), buttons, icons
// (decoded unless told otherwise) and action lists, with every infrared code converted. Used by
// tests, the fuzzer and the benchmark.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ccf/ccf_file.h"

namespace ccftest {

struct WalkCounts {
    size_t devices = 0;
    size_t panels = 0;
    size_t items = 0;
    size_t frames = 0;
    size_t buttons = 0;
    size_t icons = 0;
    size_t actions = 0;
    size_t codes = 0; // converted into a code record
    uint64_t pixelSum = 0;
};

enum class IconWalk { kDecode, kSizeOnly };

WalkCounts WalkCCFTree(const CCFFile& tree, IconWalk icons = IconWalk::kDecode);

} // namespace ccftest
