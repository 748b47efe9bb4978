/*
 * Converts between code page 1252 and UTF-16 units, and maps letter case unit by unit. Both
 * directions share one 32-entry table: widening indexes it, narrowing searches it, so a changed
 * entry affects both. The case functions keep no state and work by offsets within ranges, with
 * exceptions tested before the wider range that would catch them.
 */
#include "platform/classlib/code_page.h"

#include <array>

namespace handheld::classlib {

namespace {

// Bytes 0x80..0x9F of code page 1252; the rest equal their Latin-1 code points.
constexpr std::array<char16_t, 32> high_control_row = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool in(wchar_t unit, wchar_t first, wchar_t last) {
    return unit >= first && unit <= last;
}

// Latin Extended-A pairs its letters as (upper, lower) at even/odd or odd/even code points.
bool is_extended_a_upper(wchar_t unit) {
    // Here the upper-case letter is even, such as 0x100 with lower case 0x101.
    if (in(unit, 0x0100, 0x0137) || in(unit, 0x014A, 0x0177))
        return unit % 2 == 0;
    // Here it is odd, such as 0x139 with 0x13A. 0x138, 0x149, 0x178 and 0x17F lie outside both
    // groups because they have no neighbour as partner.
    if (in(unit, 0x0139, 0x0148) || in(unit, 0x0179, 0x017E))
        return unit % 2 == 1;
    return false;
}

bool is_extended_a_lower(wchar_t unit) {
    if (in(unit, 0x0100, 0x0137) || in(unit, 0x014A, 0x0177))
        return unit % 2 == 1;
    if (in(unit, 0x0139, 0x0148) || in(unit, 0x0179, 0x017E))
        return unit % 2 == 0;
    return false;
}

} // namespace

wchar_t widen_1252(char byte) {
    // Plain char may be signed, in which case 0x80 would be negative and miss the table range.
    auto value = static_cast<unsigned char>(byte);
    if (value >= 0x80 && value < 0xA0)
        return static_cast<wchar_t>(high_control_row[value - 0x80]);
    return static_cast<wchar_t>(value);
}

std::wstring widen_1252(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(widen_1252(c));
    return out;
}

char narrow_1252(wchar_t unit) {
    if (in(unit, 0, 0x7F) || in(unit, 0xA0, 0xFF))
        return static_cast<char>(unit);
    // 0x20AC is found at index 0 and gives byte 0x80. Units 0x80 to 0x9F also come here, so 0x81
    // matches entry 1 but 0x80 itself becomes '?'.
    for (size_t i = 0; i < high_control_row.size(); ++i) {
        if (static_cast<wchar_t>(high_control_row[i]) == unit)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

wchar_t to_upper(wchar_t unit) {
    if (in(unit, L'a', L'z'))
        return unit - 0x20;
    if (unit < 0xB5)
        return unit;
    // 0xF7 is the division sign, which sits among the letters but has no case.
    if (in(unit, 0xE0, 0xFE) && unit != 0xF7)
        return unit - 0x20;
    if (unit == 0xFF)
        return 0x178;
    // Must come before the pair test, which would turn 0x131 into 0x130.
    if (unit == 0x131) // dotless i
        return L'I';
    if (is_extended_a_lower(unit))
        return unit - 1;
    // 0x3C2 less 0x20 would be 0x3A2, which is no letter, so final sigma has its own case below.
    if (in(unit, 0x3B1, 0x3CB) && unit != 0x3C2)
        return unit - 0x20;
    if (unit == 0x3C2) // final sigma
        return 0x3A3;
    if (unit == 0x3AC)
        return 0x386;
    // Accented vowels use other offsets: 0x3AD - 0x25 = 0x388, and 0x3CD - 0x3F = 0x38E further
    // down.
    if (in(unit, 0x3AD, 0x3AF))
        return unit - 0x25;
    if (unit == 0x3CC)
        return 0x38C;
    if (in(unit, 0x3CD, 0x3CE))
        return unit - 0x3F;
    if (in(unit, 0x430, 0x44F))
        return unit - 0x20;
    if (in(unit, 0x450, 0x45F))
        return unit - 0x50;
    return unit;
}

wchar_t to_lower(wchar_t unit) {
    if (in(unit, L'A', L'Z'))
        return unit + 0x20;
    if (unit < 0xC0)
        return unit;
    // 0xD7 is the multiplication sign, left alone like 0xF7 in to_upper.
    if (in(unit, 0xC0, 0xDE) && unit != 0xD7)
        return unit + 0x20;
    if (unit == 0x178)
        return 0xFF;
    // Must come before the pair test, which would give 0x131 instead of a plain i.
    if (unit == 0x130) // capital I with dot
        return L'i';
    if (is_extended_a_upper(unit))
        return unit + 1;
    if (in(unit, 0x391, 0x3AB) && unit != 0x3A2)
        return unit + 0x20;
    if (unit == 0x386)
        return 0x3AC;
    if (in(unit, 0x388, 0x38A))
        return unit + 0x25;
    if (unit == 0x38C)
        return 0x3CC;
    if (in(unit, 0x38E, 0x38F))
        return unit + 0x3F;
    if (in(unit, 0x410, 0x42F))
        return unit + 0x20;
    if (in(unit, 0x400, 0x40F))
        return unit + 0x50;
    return unit;
}

} // namespace handheld::classlib
