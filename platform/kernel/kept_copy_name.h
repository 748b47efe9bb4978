// The names under which copies of a file are kept aside: each new copy goes beside the earlier
// ones, so that no copy is ever written over.
#pragma once

#include <string>
#include <string_view>

namespace handheld {

// The most copies of one file kept aside; a search for a free name stops there.
constexpr int kMostKeptCopies = 1000;

// The ending added to a file's name for its n-th copy kept aside (n from 1): the ending itself
// for the first ("<file>.damaged"), then the ending and the number ("<file>.damaged-2", ...).
std::wstring kept_copy_ending(std::wstring_view ending, int n);

} // namespace handheld
