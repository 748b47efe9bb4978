// A sink that keeps every inflated byte, optionally refusing bytes after a limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "toolkit/base/png/image_sink.h"

namespace png_test {

struct CollectingSink : toolkit::ImageSink {
    int put(std::uint8_t byte) override {
        if (bytes.size() >= limit)
            return 0;
        bytes.push_back(byte);
        return 1;
    }

    std::vector<std::uint8_t> bytes;
    std::size_t limit = std::numeric_limits<std::size_t>::max();
};

} // namespace png_test
