// The readable description of a skin, as the skin tool reads it (the format is described at the
// top of skin_tool.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skin_tool {

using Text = std::u16string;

enum class PropertyKind { integer = 0, point, string, picture, color, font };

struct Property {
    PropertyKind kind = PropertyKind::integer;
    Text name;
    int32_t value = 0;   // integer; font index once resolved
    int32_t x = 0;       // point
    int32_t y = 0;       // point
    Text text;           // string value; picture name; font descriptor
    uint8_t rgb[3] = {}; // colour
    uint32_t picture_points[8] = {};
    bool stretch = false;
    int line = 0;
};

struct AutoChild {
    Text id;
    Text kind;
};

struct Node {
    Text name;
    std::vector<Property> properties;
    std::vector<Node> controls; // forms only
    std::vector<AutoChild> children;
    int line = 0;
};

struct SkinSource {
    Text name;
    Text devices;
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    std::vector<Text> pictures;
    std::vector<Text> fonts;
    std::vector<Node> forms;
    std::vector<Node> kinds;
};

// Reads the description; false with a message naming the line when it is malformed.
bool parse_skin_source(std::string_view text, SkinSource& out, std::string& error);

// Lays the skin out in the binary format; false with a message when it cannot be (duplicate
// names, a text too long, entry names beyond the first 64 KiB).
bool build_skin(const SkinSource& source, std::vector<uint8_t>& out, std::string& error);

// Both steps.
bool compile_skin(std::string_view text, std::vector<uint8_t>& out, std::string& error);

} // namespace skin_tool
