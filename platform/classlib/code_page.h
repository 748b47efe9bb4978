// The handheld's fixed 8-bit code page, Windows-1252, and the case mapping of the class library's
// strings. Wide text holds UTF-16 units, one per wchar_t.
#pragma once

#include <string>
#include <string_view>

namespace handheld::classlib {

// One byte of code page 1252 as a UTF-16 unit. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value.
wchar_t widen_1252(char byte);
std::wstring widen_1252(std::string_view text);

// One UTF-16 unit as a byte of code page 1252, or '?' when the code page has no such character.
char narrow_1252(wchar_t unit);

// Simple one-to-one case mapping of ASCII, Latin-1, Latin Extended-A, the 1252 extras (Š, Œ, Ž,
// Ÿ), basic Greek and Cyrillic. Other units are returned unchanged.
wchar_t to_upper(wchar_t unit);
wchar_t to_lower(wchar_t unit);

} // namespace handheld::classlib
