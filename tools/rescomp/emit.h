// Writes compiled resources as a C++ file that registers them with the platform when the module
// that holds it is loaded.
#pragma once

#include <string>

#include "tools/rescomp/compiler.h"

namespace rescomp {

std::string generated_source(const Compiled& compiled, const std::string& origin);

} // namespace rescomp
