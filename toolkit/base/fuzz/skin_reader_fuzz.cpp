// Loads arbitrary bytes as a skin and, when they pass validation, looks up every form, control
// and kind the skin names, and properties in each. Only names that exist are asked for, since a
// missing one ends the process by design.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "toolkit/base/skin/properties_impl.h"

using namespace skin_format;

namespace {

// The names of a tree's nodes (each node once, so shared subtrees cost nothing extra).
std::vector<std::wstring> names_in(const SkinImage& image, uint32_t root) {
    std::vector<std::wstring> names;
    std::unordered_set<uint32_t> seen;
    std::vector<uint32_t> stack;
    if (root) {
        stack.push_back(root);
    }
    while (!stack.empty() && names.size() < 200) {
        uint32_t node = stack.back();
        stack.pop_back();
        if (!seen.insert(node).second) {
            continue;
        }
        names.push_back(image.text(image.node_word(node, node_name)));
        for (uint32_t word : {node_left, node_right}) {
            if (uint32_t child = image.node_word(node, word)) {
                stack.push_back(child);
            }
        }
    }
    return names;
}

// Whether a search by name from this root reaches the name (a tree out of order may hold a
// name that a search does not find, and asking for it would be fatal).
bool searchable(const SkinImage& image, uint32_t root, const std::wstring& name) {
    for (uint32_t node = root, steps = 0; node != 0 && steps < 100000; ++steps) {
        int order = image.compare_text(name, image.node_word(node, node_name));
        if (order == 0) {
            return true;
        }
        node = image.node_word(node, order < 0 ? node_left : node_right);
    }
    return false;
}

void read_entries(PropertiesImpl& skin, uint32_t node) {
    for (const wchar_t* name : {L"Size", L"Devices", L"Id", L"Text", L"Face", L"Font", L"X"}) {
        for (uint32_t kind = 0; kind < entry_kind_count; ++kind) {
            uint32_t entry = skin.find_entry(node, static_cast<EntryKind>(kind), name);
            if (entry) {
                skin.integer_at(entry);
                skin.point_at(entry);
                skin.string_at(entry);
                skin.color_at(entry);
                skin.picture_at(entry);
                skin.font_index_at(entry);
            }
        }
    }
    uint32_t children = skin.auto_child_count(node);
    for (uint32_t i = 0; i < children && i < 50; ++i) {
        skin.auto_child(node, i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PropertiesImpl skin(std::vector<uint8_t>(data, data + size), L"fuzz", {480, 640}, {480, 536},
                        false);
    skin.good_for_device(L"x", {480, 640});
    if (!skin.is_valid()) {
        return 0;
    }
    const SkinImage& image = skin.image();
    for (const std::wstring& form : names_in(image, image.forms_root())) {
        if (!skin.select_form(form)) {
            continue;
        }
        uint32_t node = skin.form_node(form);
        read_entries(skin, node);
        uint32_t controls = image.node_word(node, node_controls_root);
        for (const std::wstring& control : names_in(image, controls)) {
            if (searchable(image, controls, control)) {
                read_entries(skin, skin.node_for(form, control));
            }
        }
    }
    for (const std::wstring& kind : names_in(image, image.kinds_root())) {
        if (!kind.empty() && searchable(image, image.kinds_root(), kind)) {
            read_entries(skin, skin.node_for(L"", kind));
        }
    }
    return 0;
}
