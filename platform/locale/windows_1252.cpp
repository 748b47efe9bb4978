/*
 * Converts single bytes of Windows-1252 to UTF-16 units and back. Both directions share one table
 * for 0x80..0x9F; elsewhere byte and unit have the same value.
 */
#include "platform/locale/windows_1252.h"

#include <array>

namespace handheld::locale {
namespace {

// 0x80..0x9F; the five bytes the code page leaves open keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t unit_from_1252(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

std::optional<uint8_t> byte_from_1252(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<uint8_t>(unit);
    // The index gives the byte: 0x20AC stands first and yields 0x80. The open bytes are found here
    // too, so 0x0081 yields 0x81.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == unit)
            return static_cast<uint8_t>(0x80 + i);
    return std::nullopt;
}

} // namespace handheld::locale
