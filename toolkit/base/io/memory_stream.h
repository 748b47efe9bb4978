// An input stream over bytes held in memory.
#pragma once

#include <vector>

#include "toolkit/base/io/stream.h"

// Keeps its own bytes, so a caller's buffer passed by pointer may go away once the constructor
// returns.
class MemoryOctetStreamIn : public OctetStreamIn {
  public:
    explicit MemoryOctetStreamIn(std::vector<uint8_t> bytes);
    MemoryOctetStreamIn(const uint8_t* data, size_t size);

    uint32_t read(void* buffer, uint32_t n) override;
    int32_t skip(int32_t n) override;
    uint32_t size() override;
    bool seek(uint32_t position) override;
    uint32_t tell() override;

  private:
    std::vector<uint8_t> bytes_;
    // Never past bytes_.size(); equal to it at the end.
    uint32_t position_ = 0;
};
