// A CFile over bytes in memory, for fuzzing the readers without touching the file system.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/classlib/file.h"

namespace model_test {

// Reads, writes and seeks over one string through a single shared position. The position never
// passes the end: reads and writes move it over bytes that exist, and Seek clamps it. Read relies
// on this for its subtraction, and Write for the range it replaces.
class MemoryFile : public CFile {
  public:
    explicit MemoryFile(std::string bytes = {}) : bytes_(std::move(bytes)) {}

    UINT Read(void* buffer, UINT count) override {
        size_t take = std::min<size_t>(count, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, take);
        position_ += take;
        return static_cast<UINT>(take);
    }
    void Write(const void* buffer, UINT count) override {
        // Overwrites what overlaps and appends the rest: 5 bytes written at position 8 of 10
        // replace 2 and leave 13.
        bytes_.replace(position_, std::min<size_t>(count, bytes_.size() - position_),
                       static_cast<const char*>(buffer), count);
        position_ += count;
    }
    LONG Seek(LONG offset, UINT from) override {
        long base = from == begin     ? 0
                    : from == current ? static_cast<long>(position_)
                                      : static_cast<long>(bytes_.size());
        long target = base + offset;
        // A target before the start fails and leaves the position as it was.
        if (target < 0)
            return -1;
        position_ = std::min<size_t>(static_cast<size_t>(target), bytes_.size());
        return static_cast<LONG>(position_);
    }
    void Flush() override {}
    DWORD GetLength() const override { return static_cast<DWORD>(bytes_.size()); }

    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    size_t position_ = 0;
};

} // namespace model_test
