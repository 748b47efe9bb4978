// Driving the panel library's windows from outside, for the tests, the fuzzer and the benchmark.
#pragma once

#include "platform/kernel/types.h"

namespace ccftest {

// Presses (stylus down, then up) every window below `parent` that has no windows of its own,
// from a list taken before the first press; windows gone meanwhile (a press that jumps replaces
// them) are skipped; at most `limit` are pressed. How many were pressed.
int PressEveryLeaf(HWND parent, int limit = 1 << 30);
// Paints the window now and handles what that queued.
void DrawNow(HWND window);

} // namespace ccftest
