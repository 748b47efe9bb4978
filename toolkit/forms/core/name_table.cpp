/*
 * Translates skin names into numbers by a linear, case-sensitive search of small constant tables.
 */
#include "toolkit/forms/core/name_table.h"

#include <array>

bool find_name(std::span<const NameRow> table, const std::wstring& text, int32_t& value) {
    for (const NameRow& row : table) {
        if (text == row.name) {
            value = row.value;
            return true;
        }
    }
    return false;
}

// L"RATIO" sets `value` to 3; L"ratio" or an empty text returns false and leaves the caller's
// default in place.
bool parse_anchor(const std::wstring& text, int32_t& value) {
    static constexpr std::array<NameRow, 4> anchors{{{MIN_SIDE, L"MIN_SIDE"},
                                                     {BOTH_SIDE, L"BOTH_SIDE"},
                                                     {MAX_SIDE, L"MAX_SIDE"},
                                                     {RATIO, L"RATIO"}}};
    return find_name(anchors, text, value);
}
