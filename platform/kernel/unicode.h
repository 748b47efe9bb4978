// Text conversions of the platform. Wide strings hold UTF-16 code units, one per wchar_t; only
// the conversion to UTF-8 joins surrogate pairs. Ill-formed input (a lone surrogate, a broken
// UTF-8 sequence) becomes U+FFFD, so a conversion never fails.
#pragma once

#include <string>
#include <string_view>

namespace handheld {

std::string to_utf8(std::u16string_view text);
std::string to_utf8(std::wstring_view text);
// A NUL-terminated wide string; null gives the empty string.
std::string to_utf8(const wchar_t* text);

std::u16string utf16_from_utf8(std::string_view text);
std::wstring wide_from_utf8(std::string_view text);

// Between the two UTF-16 containers, unit for unit.
std::u16string to_u16(std::wstring_view text);
std::wstring to_wide(std::u16string_view text);

// Whether the text holds a lone surrogate (a unit that UTF-8 cannot carry).
bool has_lone_surrogate(std::u16string_view text);

// The upper-case form of one UTF-16 unit, as the handheld compares file, registry and wildcard
// names: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters; other units unchanged.
char16_t fold_case(char16_t unit);
// Equality of two names without regard to case (unit by unit through fold_case).
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);
std::u16string upper_case(std::u16string_view text);

} // namespace handheld
