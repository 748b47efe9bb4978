/*
 * Decodes numbers and text straight from the skin's byte vector, on demand and without copying it
 * into structures. The wider readers build on u16, and the header and node accessors turn a field
 * or index into an offset and pass it to u32 or text. Each reader checks its own range, so these
 * calls work before validate has run, as the header-only checks need.
 */
#include "toolkit/base/skin/skin_image.h"

using namespace skin_format;

SkinImage::SkinImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

// Out-of-range reads give 0; a validated skin never makes one.
uint32_t SkinImage::u8(uint32_t offset) const {
    return offset < bytes_.size() ? bytes_[offset] : 0;
}

uint32_t SkinImage::u16(uint32_t offset) const {
    // The sum is formed in 64 bits: offset 0xFFFFFFFF plus 2 would wrap to 1 in 32 bits and pass
    // the test.
    if (uint64_t{offset} + 2 > bytes_.size()) {
        return 0;
    }
    return bytes_[offset] | (uint32_t{bytes_[offset + 1]} << 8);
}

uint32_t SkinImage::u32(uint32_t offset) const {
    if (uint64_t{offset} + 4 > bytes_.size()) {
        return 0;
    }
    return u16(offset) | (u16(offset + 2) << 16);
}

int32_t SkinImage::i16(uint32_t offset) const {
    // The cast through int16_t extends the sign, so 0xFFFF gives -1.
    return static_cast<int16_t>(u16(offset));
}

int32_t SkinImage::i32(uint32_t offset) const {
    return static_cast<int32_t>(u32(offset));
}

std::wstring SkinImage::text(uint32_t offset) const {
    std::wstring out;
    for (uint64_t p = offset; p + 2 <= bytes_.size(); p += 2) {
        uint32_t unit = u16(static_cast<uint32_t>(p));
        if (unit == 0) {
            break;
        }
        out.push_back(static_cast<wchar_t>(unit));
    }
    return out;
}

int SkinImage::compare_text(std::wstring_view wanted, uint32_t offset) const {
    uint64_t p = offset;
    for (wchar_t c : wanted) {
        uint32_t unit = p + 2 <= bytes_.size() ? u16(static_cast<uint32_t>(p)) : 0;
        // wchar_t may be wider than 16 bits or signed, so both sides are compared as 16-bit
        // values.
        auto w = static_cast<uint32_t>(c) & 0xFFFF;
        if (unit == 0) {
            return 1; // the stored text is a prefix of the wanted one
        }
        if (w != unit) {
            return w < unit ? -1 : 1;
        }
        p += 2;
    }
    // With wanted used up, leftover stored text makes wanted the smaller: "ab" against "abc" gives
    // -1.
    uint32_t rest = p + 2 <= bytes_.size() ? u16(static_cast<uint32_t>(p)) : 0;
    return rest == 0 ? 0 : -1;
}

bool SkinImage::text_starts_with(uint32_t offset, std::wstring_view prefix) const {
    uint64_t p = offset;
    for (wchar_t c : prefix) {
        if (p + 2 > bytes_.size() ||
            u16(static_cast<uint32_t>(p)) != (static_cast<uint32_t>(c) & 0xFFFF)) {
            return false;
        }
        p += 2;
    }
    return true;
}

std::wstring SkinImage::skin_name() const {
    return text(name_offset);
}

std::wstring SkinImage::device_filter() const {
    return text(device_filter_offset);
}

uint32_t SkinImage::forms_root() const {
    return u32(forms_root_offset);
}

uint32_t SkinImage::kinds_root() const {
    return u32(kinds_root_offset);
}

SkinImage::SizeEntry SkinImage::screen_size_entry(uint32_t i) const {
    // Entry 2 starts at 92 + 2 * 12 = 116.
    uint32_t at = sizes_offset + i * size_entry_bytes;
    return {u32(at), u32(at + 4)};
}

uint32_t SkinImage::node_word(uint32_t node, uint32_t word) const {
    return u32(static_cast<uint32_t>(uint64_t{node} + 4 * uint64_t{word}));
}
