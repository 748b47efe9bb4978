// The standard CRC-32 (reflected polynomial EDB88320, initial value and final complement all
// ones), computed in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Crc32 {
  public:
    void update(const void* data, size_t size);
    uint32_t value() const { return ~state_; }

  private:
    uint32_t state_ = 0xFFFFFFFFu;
};

uint32_t crc32_of(const void* data, size_t size);
// The CRC-32 of a whole file, read in blocks of 4096 bytes; 0 when the file cannot be opened.
uint32_t file_crc32(const std::wstring& path);
