#include "ccf/ansi_text.h"

#include <array>
#include <cstdint>

namespace {

// Bytes 0x80 to 0x9F; every other byte is the code point of the same value.
constexpr std::array<uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

wchar_t AnsiToWide(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return static_cast<wchar_t>(kHighControls[byte - 0x80]);
    return static_cast<wchar_t>(byte);
}

std::wstring AnsiToWide(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (char c : text)
        wide.push_back(AnsiToWide(static_cast<unsigned char>(c)));
    return wide;
}
