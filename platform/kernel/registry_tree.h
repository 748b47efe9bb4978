// The registry's tree of keys and values, and its text form (described in registry.h).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::registry_tree {

struct Value {
    std::u16string name; // empty: the key's unnamed value
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct Key {
    std::u16string name;
    std::vector<std::shared_ptr<Key>> children; // in creation order
    std::vector<Value> values;                  // in creation order
    bool deleted = false;                       // cut from the tree; open handles see that

    // Lookups compare names without regard to case.
    std::shared_ptr<Key> find_child(std::u16string_view child) const;
    Value* find_value(std::u16string_view value);
    // The child of that name, created (as given) when missing.
    std::shared_ptr<Key> ensure_child(std::u16string_view child, bool* created = nullptr);
    // Sets a value; false when it held exactly this already.
    bool set_value(std::u16string_view value, DWORD type, std::vector<BYTE> data);
};

// Marks the key and everything below it deleted.
void mark_deleted(Key& key);

inline constexpr std::array<std::u16string_view, 4> kRootNames = {
    u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"};

struct Tree {
    std::array<std::shared_ptr<Key>, 4> roots;
    Tree();
};

std::string write_text(const Tree& tree);
// Parses a whole text into `tree` (which should be fresh). False with a message naming the line
// when the text is malformed.
bool parse_text(std::string_view text, Tree& tree, std::string* error);
// Parses a whole text into `tree`, leaving out each malformed line (and the values under a
// malformed header) with a message naming it in `skipped`. Returns how many headers and values
// were read.
size_t parse_text_skipping(std::string_view text, Tree& tree, std::vector<std::string>& skipped);
// Adds the keys and values of `from` to `into`; true when anything changed.
bool merge(Tree& into, const Tree& from);

} // namespace handheld::registry_tree
