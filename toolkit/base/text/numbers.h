// Number parsing and formatting of the toolkit, for wide and for 8-bit text.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/text/point.h"

// Integers: white space is skipped, an optional sign is read, then decimal digits accumulate in
// the value's width (wrapping). The character that stops the digits is consumed. The result is
// null on failure: at the end of the text (out untouched), after a lone sign (out untouched), or
// when no digit follows (out = 0).
const wchar_t* parse_int(const wchar_t* begin, const wchar_t* end, int32_t& out);
const char* parse_int(const char* begin, const char* end, int32_t& out);
const wchar_t* parse_long(const wchar_t* begin, const wchar_t* end, int32_t& out);
const char* parse_long(const char* begin, const char* end, int32_t& out);
const wchar_t* parse_int64(const wchar_t* begin, const wchar_t* end, int64_t& out);
const char* parse_int64(const char* begin, const char* end, int64_t& out);

// Decimals with an optional fraction or exponent (not both); the character after the number is
// not consumed, except the one that ends an exponent.
const wchar_t* parse_double(const wchar_t* begin, const wchar_t* end, double& out);
const char* parse_double(const char* begin, const char* end, double& out);

// Two integers in a row; out changes only when both are read.
const wchar_t* parse_point(const wchar_t* begin, const wchar_t* end, Point& out);
const char* parse_point(const char* begin, const char* end, Point& out);

// x in decimal, one blank, y in decimal, appended.
void write_point(std::string& out, Point point);

std::string format_int(int32_t value);
std::string format_long(int32_t value);
std::string format_double(double value);

double scale_pow10(double x, int32_t n);
