// Builds file images field by field, little-endian, the way the file tables lay them out, so
// that expected bytes never come from the writer under test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace model_test {

class FileBytes {
  public:
    FileBytes& u8(uint32_t value) {
        bytes_ += static_cast<char>(value & 0xFF);
        return *this;
    }
    FileBytes& u16(uint32_t value) { return u8(value).u8(value >> 8); }
    FileBytes& u32(uint32_t value) { return u16(value & 0xFFFF).u16(value >> 16); }
    FileBytes& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
    FileBytes& text(std::string_view ascii) {
        bytes_ += ascii;
        return *this;
    }
    FileBytes& zeros(size_t count) {
        bytes_.append(count, '\0');
        return *this;
    }
    // An archive string: 16-bit byte length, then UTF-16LE units.
    FileBytes& str(std::u16string_view units) {
        u16(static_cast<uint32_t>(2 * units.size()));
        for (char16_t unit : units)
            u16(unit);
        return *this;
    }
    FileBytes& raw(std::string_view bytes) {
        bytes_ += bytes;
        return *this;
    }
    size_t size() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

} // namespace model_test
