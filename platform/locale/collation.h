// The sort weights of the handheld's locale, unit by unit (internal to CompareStringW).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace handheld::locale {

struct SortElement {
    uint32_t primary;   // letter, digit or symbol without accent and case
    uint16_t secondary; // the accent (0: none)
    uint16_t tertiary;  // 0 lower case (or no case), 1 upper case
    bool symbol;        // dropped by NORM_IGNORESYMBOLS
};

struct SortKey {
    std::vector<SortElement> elements;
    // Units that count only when all else is equal (word sort's hyphens and apostrophes, and
    // control characters), with their positions.
    std::vector<uint32_t> ignored;
};

struct SortOptions {
    bool ignore_case = false;
    bool ignore_accents = false;
    bool ignore_symbols = false;
    bool string_sort = false;
};

SortKey make_sort_key(std::u16string_view text, const SortOptions& options);
// -1, 0 or 1.
int compare_sort_keys(const SortKey& a, const SortKey& b);

} // namespace handheld::locale
