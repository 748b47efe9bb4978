// Conversions between the handheld's 8-bit ANSI code page (Windows-1252) and UTF-16 units.
// One byte is one unit and one unit at most one byte; units the code page cannot hold become '?'.
#pragma once

#include <string>
#include <string_view>

// Each returns `end` on success, or null when the conversion fails; `out` is replaced.
const char* wide_from_narrow(std::wstring& out, const char* begin, const char* end);
const wchar_t* narrow_from_wide(std::string& out, const wchar_t* begin, const wchar_t* end);
const wchar_t* wide_from_wide(std::wstring& out, const wchar_t* begin, const wchar_t* end);
const char* narrow_from_narrow(std::string& out, const char* begin, const char* end);

// Whole-string forms of the two conversions.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// Pointer and length of a NUL-terminated text (a null text is empty).
std::wstring_view make_wide_view(const wchar_t* text);
std::string_view make_narrow_view(const char* text);
