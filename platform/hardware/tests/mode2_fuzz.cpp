// The mode2 reader takes text from outside (signals a desktop user plays into the receiver).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/hardware/mode2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto entries = handheld::mode2::parse(text);
    if (entries) {
        // What was read must survive a round trip unchanged.
        auto again = handheld::mode2::parse(handheld::mode2::format(*entries));
        if (!again || *again != *entries)
            std::abort();
    }
    // A recording that is read is one that the strict reader takes once its header is gone.
    if (auto recording = handheld::mode2::parse_recording(text)) {
        auto again = handheld::mode2::parse(handheld::mode2::format(recording->entries));
        if (recording->entries.empty() || recording->entries.front() <= 0 || !again ||
            *again != recording->entries)
            std::abort();
    }
    return 0;
}
