// A menu entry of the toolkit: a value tree of items with ids, targets, texts and flags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OwnerInterface;

// The toolkit's checked vector: an index outside the items is fatal.
template <class T> class VBCollection {
  public:
    T& operator[](size_t pos);
    const T& operator[](size_t pos) const;
    void push_back(const T& item) { items_.push_back(item); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T& back() { return items_.back(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<T> items_;
};

[[noreturn]] void vbcollection_bad_position();

template <class T> T& VBCollection<T>::operator[](size_t pos) {
    if (pos >= items_.size())
        vbcollection_bad_position();
    return items_[pos];
}

template <class T> const T& VBCollection<T>::operator[](size_t pos) const {
    if (pos >= items_.size())
        vbcollection_bad_position();
    return items_[pos];
}

class MenuItem {
  public:
    MenuItem() = default;
    MenuItem(const std::wstring& id, const std::wstring& text) : id(id), text(text) {}

    void set_target(OwnerInterface* owner) { target = owner; }
    // On this item and every descendant that has none yet.
    void set_target_recursive(OwnerInterface* owner);
    // Marks the last child as followed by a separator.
    void add_separator();

    VBCollection<MenuItem> children;
    std::wstring id;
    OwnerInterface* target = nullptr;
    std::wstring text;
    std::wstring accelerator;
    bool enabled = true;
    bool separator_after = false;
    bool checked = false;
    int32_t image_index = -1;
};
