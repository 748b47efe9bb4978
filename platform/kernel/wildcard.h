// Matching a name against a search pattern of the handheld: `*` any run of units, `?` one unit,
// everything else compared without regard to case. "*.*" matches every name.
#pragma once

#include <string_view>

namespace handheld {

bool wildcard_match(std::u16string_view pattern, std::u16string_view name);

} // namespace handheld
