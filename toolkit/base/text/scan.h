// Character classes, case mapping and the token and line readers of the toolkit.
// A range is [begin, end) of UTF-16 units or of 8-bit characters.
#pragma once

#include <string>

bool is_space(wchar_t c);
bool is_space(char c);
bool is_digit(wchar_t c);
bool is_digit(char c);
int digit_value(wchar_t c);
int digit_value(char c);

// Unit by unit case mapping (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters).
wchar_t to_lower(wchar_t c);
wchar_t to_upper(wchar_t c);
std::wstring to_lower(std::wstring text);
std::wstring to_upper(std::wstring text);

std::wstring repeat_char(size_t n, wchar_t c);

// The first position that is no white space, or end.
const wchar_t* skip_spaces(const wchar_t* begin, const wchar_t* end);
const char* skip_spaces(const char* begin, const char* end);

// out = the characters up to the first white space; returns that position (not consumed).
const wchar_t* read_token(const wchar_t* begin, const wchar_t* end, std::wstring& out);
const char* read_token(const char* begin, const char* end, std::wstring& out);
const wchar_t* read_token(const wchar_t* begin, const wchar_t* end, std::string& out);
const char* read_token(const char* begin, const char* end, std::string& out);

// out = the characters up to the first CR or LF; the line end is consumed (CR LF and LF CR
// count as one, CR CR and LF LF as two). Returns the position after the line end, or end.
const wchar_t* read_line(const wchar_t* begin, const wchar_t* end, std::wstring& out);
const char* read_line(const char* begin, const char* end, std::wstring& out);
const wchar_t* read_line(const wchar_t* begin, const wchar_t* end, std::string& out);
const char* read_line(const char* begin, const char* end, std::string& out);
