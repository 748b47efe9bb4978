// Dialog templates read into a plain form (the DLGTEMPLATE and extended layouts).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/user/dialogs/dialogs.h"

namespace handheld::dialogs {

// A class, menu or text given by ordinal (0xFFFF and a number) or by name.
struct NameOrOrdinal {
    WORD ordinal = 0;
    std::wstring name;
    bool by_ordinal() const { return name.empty() && ordinal != 0; }
};

struct ItemTemplate {
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    NameOrOrdinal window_class;
    NameOrOrdinal title;
    std::vector<BYTE> creation_data; // with its leading size word, as controls receive it
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal window_class;
    std::wstring title;
    bool has_font = false;
    WORD point_size = 0;
    WORD weight = 400;
    bool italic = false;
    std::wstring face;
    std::vector<ItemTemplate> items;
};

// Reads a template. With a size (a resource) nothing beyond it is read and a template that does
// not fit gives nothing; without one (a template in memory) the data is trusted to be whole.
std::optional<DialogTemplate> read_template(const void* data, std::optional<size_t> size);

} // namespace handheld::dialogs
