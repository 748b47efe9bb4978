// A small open-addressing table keyed by file offsets, used while a file is loaded: the records
// already met on a chain, and the icon records already charged. Offset 0 is never a key (it is
// the "none" reference), so it marks an empty slot. Clear() keeps the slots for the next use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <class Value> class CCFOffsetTable {
  public:
    // The value stored for `key`, or null.
    Value* Find(uint32_t key) {
        if (count_ == 0)
            return nullptr;
        for (size_t slot = Home(key);; slot = (slot + 1) & Mask()) {
            if (keys_[slot] == key)
                return &values_[slot];
            if (keys_[slot] == 0)
                return nullptr;
        }
    }

    // Adds `key` (not 0) with a default value unless present; `added` tells which happened.
    Value& Insert(uint32_t key, bool* added) {
        if (2 * (count_ + 1) > keys_.size())
            Grow();
        size_t slot = Home(key);
        for (; keys_[slot] != 0; slot = (slot + 1) & Mask())
            if (keys_[slot] == key) {
                *added = false;
                return values_[slot];
            }
        keys_[slot] = key;
        values_[slot] = Value();
        ++count_;
        *added = true;
        return values_[slot];
    }

    // Costs no more than the use since the last Clear: a large table is dropped, not wiped.
    void Clear() {
        if (count_ == 0)
            return;
        if (keys_.size() > kSmall) {
            keys_.clear();
            values_.clear();
        } else {
            std::fill(keys_.begin(), keys_.end(), 0u);
        }
        count_ = 0;
    }

  private:
    static constexpr size_t kSmall = 64;

    size_t Mask() const { return keys_.size() - 1; }
    size_t Home(uint32_t key) const {
        return static_cast<size_t>((uint64_t{key} * 0x9E3779B97F4A7C15u) >> 32) & Mask();
    }

    void Grow() {
        std::vector<uint32_t> keys = std::move(keys_);
        std::vector<Value> values = std::move(values_);
        const size_t capacity = keys.empty() ? 16 : 2 * keys.size();
        keys_.assign(capacity, 0u);
        values_.assign(capacity, Value());
        count_ = 0;
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) {
                bool added = false;
                Insert(keys[i], &added) = values[i];
            }
    }

    std::vector<uint32_t> keys_;
    std::vector<Value> values_;
    size_t count_ = 0;
};

// The same without values: which offsets were met.
class CCFOffsetSet {
  public:
    // True when `key` was not in the set before.
    bool Insert(uint32_t key) {
        bool added = false;
        table_.Insert(key, &added);
        return added;
    }
    void Clear() { table_.Clear(); }

  private:
    CCFOffsetTable<uint8_t> table_;
};
