/*
 * Looks up, adds and changes keys and values in the in-memory tree, and merges one tree into
 * another. Lookups scan in creation order and ignore case, and both ensure_child and set_value
 * search before appending, which keeps names unique within a key. Merging goes through these two
 * methods and passes up whether anything changed.
 */
#include "platform/kernel/registry_tree.h"

#include "platform/kernel/unicode.h"

namespace handheld::registry_tree {

std::shared_ptr<Key> Key::find_child(std::u16string_view child) const {
    for (const auto& k : children) {
        if (equal_ignoring_case(k->name, child))
            return k;
    }
    return nullptr;
}

// The pointer goes into the `values` vector, so adding or removing a value can invalidate it.
Value* Key::find_value(std::u16string_view value) {
    for (auto& v : values) {
        if (equal_ignoring_case(v.name, value))
            return &v;
    }
    return nullptr;
}

std::shared_ptr<Key> Key::ensure_child(std::u16string_view child, bool* created) {
    if (auto existing = find_child(child)) {
        if (created)
            *created = false;
        return existing;
    }
    auto fresh = std::make_shared<Key>();
    fresh->name = child;
    children.push_back(fresh);
    if (created)
        *created = true;
    return fresh;
}

bool Key::set_value(std::u16string_view value, DWORD type, std::vector<BYTE> data) {
    if (Value* existing = find_value(value)) {
        if (existing->type == type && existing->data == data)
            return false;
        existing->type = type;
        existing->data = std::move(data);
        return true;
    }
    values.push_back(Value{std::u16string(value), type, std::move(data)});
    return true;
}

// Sub-keys are marked too, because a shared pointer to one can outlive its removal from the tree.
void mark_deleted(Key& key) {
    key.deleted = true;
    for (auto& child : key.children)
        mark_deleted(*child);
}

Tree::Tree() {
    for (size_t i = 0; i < roots.size(); ++i) {
        roots[i] = std::make_shared<Key>();
        roots[i]->name = kRootNames[i];
    }
}

namespace {

bool merge_key(Key& into, const Key& from) {
    bool changed = false;
    for (const auto& v : from.values)
        changed |= into.set_value(v.name, v.type, v.data);
    for (const auto& child : from.children) {
        bool created = false;
        auto target = into.ensure_child(child->name, &created);
        changed |= created;
        // The recursive call stands on the right of |=, so it runs even when `changed` is already
        // true.
        changed |= merge_key(*target, *child);
    }
    return changed;
}

} // namespace

bool merge(Tree& into, const Tree& from) {
    bool changed = false;
    for (size_t i = 0; i < into.roots.size(); ++i)
        changed |= merge_key(*into.roots[i], *from.roots[i]);
    return changed;
}

} // namespace handheld::registry_tree
