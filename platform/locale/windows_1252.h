// The Windows-1252 table: one byte to one UTF-16 unit and back.
#pragma once

#include <cstdint>
#include <optional>

namespace handheld::locale {

char16_t unit_from_1252(uint8_t byte);
// The byte of a unit, or nothing when the code page does not hold it.
std::optional<uint8_t> byte_from_1252(char16_t unit);

} // namespace handheld::locale
