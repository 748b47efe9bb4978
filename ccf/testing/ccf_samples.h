// Sample CCF descriptions shared by tests, fuzz seeds and the benchmark.
#pragma once

#include "ccf/testing/ccf_writer.h"

namespace ccftest {

// One home, two devices and a macro with panels, nested frames, buttons with icons of all three
// depths, every action kind and infrared codes with once and repeat pairs.
File RichFile(bool color);

// A colour file with `devices` devices of `panels` panels, each panel holding `buttons` buttons
// with their own 8-bit icons and an infrared code.
File LargeFile(int devices, int panels, int buttons);

// A hostile file that asks for far more than its size: `devices` devices share one panel of 255
// items, each item the same button with a 255-character label and an action list claiming 255
// entries.
File AmplifyingFile(int devices);

} // namespace ccftest
