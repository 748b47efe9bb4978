// A loaded skin's bytes with bounds-checked readers. `validate` checks every offset, index,
// count and tree link once, so that lookups afterwards stay inside the bytes and end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/base/skin/skin_format.h"

class SkinImage {
  public:
    SkinImage() = default;
    explicit SkinImage(std::vector<uint8_t> bytes);

    // True when the header is sound and every tree, entry, name and index lies inside the
    // skin; a damaged skin is refused as a whole.
    bool validate();
    bool valid() const { return valid_; }
    // Refuses a skin whose pictures could not be loaded.
    void invalidate() { valid_ = false; }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    uint32_t u8(uint32_t offset) const;
    uint32_t u16(uint32_t offset) const;
    uint32_t u32(uint32_t offset) const;
    int32_t i16(uint32_t offset) const;
    int32_t i32(uint32_t offset) const;
    // The NUL-terminated UTF-16LE text at offset.
    std::wstring text(uint32_t offset) const;
    // Compares `wanted` with the text at offset as unsigned 16-bit units; <0, 0 or >0.
    int compare_text(std::wstring_view wanted, uint32_t offset) const;
    // Whether the text at offset begins with `prefix`.
    bool text_starts_with(uint32_t offset, std::wstring_view prefix) const;

    // Header fields.
    std::wstring skin_name() const;
    std::wstring device_filter() const;
    uint32_t forms_root() const;
    uint32_t kinds_root() const;
    struct SizeEntry {
        uint32_t width;
        uint32_t height;
    };
    SizeEntry screen_size_entry(uint32_t i) const; // i below skin_format::size_count
    const std::vector<std::wstring>& picture_names() const { return picture_names_; }
    const std::vector<std::wstring>& font_descriptors() const { return font_descriptors_; }

    // Node words (a node is addressed by its offset).
    uint32_t node_word(uint32_t node, uint32_t word) const;

  private:
    std::vector<uint8_t> bytes_;
    bool valid_ = false;
    std::vector<std::wstring> picture_names_;
    std::vector<std::wstring> font_descriptors_;
};

// Header-only check of a skin's first bytes: magic and both text fields (at least 540 bytes).
bool skin_header_sound(const uint8_t* data, size_t size);
