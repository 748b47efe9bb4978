// Text inserters: each formats its right operand and appends it to a string or writes it to a
// text stream with one write, returning the left operand so that calls chain. Narrow text is
// widened, and wide text narrowed, through the ANSI code page.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/log/text_stream.h"
#include "toolkit/base/text/point.h"

TextStreamOut& operator<<(TextStreamOut& out, int value);
TextStreamOut& operator<<(TextStreamOut& out, double value);
TextStreamOut& operator<<(TextStreamOut& out, const wchar_t* text);
TextStreamOut& operator<<(TextStreamOut& out, const std::wstring& text);
TextStreamOut& operator<<(TextStreamOut& out, const char* text);
TextStreamOut& operator<<(TextStreamOut& out, Point point);

std::wstring& operator<<(std::wstring& out, const wchar_t* text);
std::wstring& operator<<(std::wstring& out, const std::wstring& text);
std::wstring& operator<<(std::wstring& out, const std::string& text);
std::wstring& operator<<(std::wstring& out, const char* text);
std::wstring& operator<<(std::wstring& out, int value);
std::wstring& operator<<(std::wstring& out, Point point);

std::string& operator<<(std::string& out, const std::wstring& text);
std::string& operator<<(std::string& out, const wchar_t* text);
std::string& operator<<(std::string& out, int value);
std::string& operator<<(std::string& out, const char* text);
