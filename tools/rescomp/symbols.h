// The handheld's style and identifier names that resource sources may use in place of numbers.
#pragma once

#include <optional>
#include <string>

namespace rescomp {

std::optional<long long> known_symbol(const std::string& name);

} // namespace rescomp
