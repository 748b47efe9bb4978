// A temporary handheld set up as the launcher sets one up on its first start: upright, with the
// standard drivers and ports, and the program folder installed with its face library.
#pragma once

#include <string>

#include "platform/testing/temp_device.h"

namespace program_test {

// Empty when all went well, else what failed.
std::string SetUpFirstStart(const handheld::testing::TempDevice& device);

} // namespace program_test
