// The binary skin format: a 540-byte header, a name table of picture names and font
// descriptors, search trees of form, control and kind nodes, and sorted entry arrays.
// Numbers are little-endian, text is UTF-16LE, offsets count from the first byte of the skin.
#pragma once

#include <array>
#include <cstdint>

namespace skin_format {

constexpr uint32_t header_size = 540;
constexpr std::array<uint16_t, 4> magic = {0x0421, 0x043A, 0x0438, 0x043D};
constexpr uint32_t name_offset = 8;
constexpr uint32_t name_units = 32;
constexpr uint32_t forms_root_offset = 72;
constexpr uint32_t kinds_root_offset = 76;
constexpr uint32_t picture_count_offset = 80;
constexpr uint32_t font_count_offset = 84;
constexpr uint32_t name_table_offset = 88;
constexpr uint32_t sizes_offset = 92;
constexpr uint32_t size_count = 32;
constexpr uint32_t size_entry_bytes = 12;
constexpr uint32_t device_filter_offset = 476;
constexpr uint32_t device_filter_units = 32;

// Node words.
constexpr uint32_t node_left = 0;
constexpr uint32_t node_right = 1;
constexpr uint32_t node_name = 2;
constexpr uint32_t node_first_range = 3;
constexpr uint32_t node_controls_root = 15;
constexpr uint32_t node_auto_child_count = 16;
constexpr uint32_t node_fixed_words = 17;
constexpr uint32_t auto_child_bytes = 4;

// Entry kinds, in the order of their ranges in a node.
enum class EntryKind : uint32_t { integer = 0, point, string, picture, color, font };
constexpr uint32_t entry_kind_count = 6;
constexpr std::array<uint32_t, entry_kind_count> entry_size = {8, 6, 4, 20, 6, 8};

// Offsets within entries (all entries start with the u16 offset of their name).
constexpr uint32_t integer_value = 4;  // i32
constexpr uint32_t point_x = 2;        // i16, then i16 y
constexpr uint32_t string_value = 2;   // u16 offset of the NUL-terminated text
constexpr uint32_t picture_points = 2; // four (u16 x, u16 y)
constexpr uint32_t picture_index = 18; // u8
constexpr uint32_t picture_stretch = 19;
constexpr uint32_t color_value = 2; // unaligned u32: red, green, blue, 0
constexpr uint32_t font_index = 4;  // i32

} // namespace skin_format
