// The process-wide set of picture representations, keyed by (scale, path, name). It exists while
// any Picture object exists; a representation lives while any handle refers to it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "toolkit/base/picture/picture_rep.h"

struct PictureKey {
    std::wstring path;
    std::wstring name;
    int32_t scale = 1;
    // Scale first, then path, then name, unit by unit.
    bool operator<(const PictureKey& other) const;
};

struct PictureRepNode {
    PictureKey key;
    uint32_t count = 0;
    std::unique_ptr<PictureRep> rep;
};

class PictureRepSet {
  public:
    // Picture objects count as users; the set is made by the first and goes with the last.
    static void add_user();
    static void remove_user();
    // The set while it exists, else null.
    static PictureRepSet* instance();

    // The node of the key, made and loaded when missing, with one more handle counted.
    PictureRepNode* acquire(const PictureKey& key);
    // One handle less; the node and its representation go with the last.
    void release(PictureRepNode* node);
    size_t size() const { return nodes_.size(); }

  private:
    std::map<PictureKey, PictureRepNode> nodes_;
};
