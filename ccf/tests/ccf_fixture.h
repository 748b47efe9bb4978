// Loading a CCF file written by the test writer, kept alive with the tree that points into it.
#pragma once

#include <memory>
#include <vector>

#include "ccf/ccf_file.h"
#include "ccf/testing/ccf_writer.h"

namespace ccftest {

struct Loaded {
    Written written;
    std::unique_ptr<CCFFile> tree;

    uint32_t At(const std::string& id) const { return written.At(id); }
};

inline Loaded Load(const File& file) {
    Loaded loaded{WriteCcf(file), nullptr};
    loaded.tree = CreateCCFFile(loaded.written.bytes.data(), loaded.written.bytes.size());
    return loaded;
}

// The objects an iterator yields, in order (the iterator is consumed).
template <class It> auto Collect(It iterator) {
    std::vector<decltype(iterator->Current())> objects;
    for (; iterator->IsValid(); iterator->Next())
        objects.push_back(iterator->Current());
    return objects;
}

} // namespace ccftest
