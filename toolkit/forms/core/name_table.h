// The toolkit's name tables (anchors, button actions, alignments): rows of a value and its name,
// looked up by exact name, first match wins.
#pragma once

#include <cstdint>
#include <span>
#include <string>

struct NameRow {
    int32_t value;
    const wchar_t* name;
};

// The value of the first row named `text`, or false with `value` untouched.
bool find_name(std::span<const NameRow> table, const std::wstring& text, int32_t& value);

enum Anchor : int32_t { MIN_SIDE = 0, BOTH_SIDE = 1, MAX_SIDE = 2, RATIO = 3 };

bool parse_anchor(const std::wstring& text, int32_t& value);
