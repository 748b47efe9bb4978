// The handheld's 8-bit code page is fixed: Windows-1252. CCF texts are 8-bit; they become wide
// strings (one UTF-16 unit per wchar_t) where they are shown or handed to the application.
#pragma once

#include <string>
#include <string_view>

// The UTF-16 unit of one Windows-1252 byte. The five bytes the code page leaves unassigned
// map to the control characters of the same value, as the platform's conversion does.
wchar_t AnsiToWide(unsigned char byte);
std::wstring AnsiToWide(std::string_view text);
