/*
 * Computes CRC-32 a byte at a time through a table of 256 remainders built at compile time. The
 * running state is kept uncomplemented between updates, so data split into pieces gives the same
 * result as one call.
 */
#include "toolkit/base/zip/crc32.h"

#include <array>

#include "toolkit/base/io/file.h"

namespace {

constexpr std::array<uint32_t, 256> make_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> crc_table = make_table();

} // namespace

void Crc32::update(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t c = state_;
    for (size_t i = 0; i < size; ++i) {
        c = crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    }
    state_ = c;
}

uint32_t crc32_of(const void* data, size_t size) {
    Crc32 crc;
    crc.update(data, size);
    return crc.value();
}

// A result of 0 does not prove a failed open: an empty file also gives 0, the complement of the
// untouched all-ones state.
uint32_t file_crc32(const std::wstring& path) {
    File file(path, 0);
    if (!file.ok()) {
        return 0;
    }
    Crc32 crc;
    uint8_t block[4096];
    for (;;) {
        uint32_t count = file.read(block, sizeof block);
        if (count == 0) {
            break;
        }
        crc.update(block, count);
    }
    return crc.value();
}
