// The decoded indices of every icon record of one file, shared by all the copies of a record
// (one icon is often referenced by many buttons), so each record is decoded and held once.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CCFIconStore {
  public:
    // An icon record is reserved when its first copy is made and its indices are charged.
    bool IsReserved(uint32_t offset) const { return reserved_.count(offset) != 0; }
    void Reserve(uint32_t offset) { reserved_.insert(offset); }

    const std::vector<uint8_t>* Find(uint32_t offset) const {
        auto found = decoded_.find(offset);
        return found == decoded_.end() ? nullptr : &found->second;
    }
    std::vector<uint8_t>& Add(uint32_t offset) { return decoded_[offset]; }

  private:
    std::unordered_set<uint32_t> reserved_;
    std::unordered_map<uint32_t, std::vector<uint8_t>> decoded_;
};
