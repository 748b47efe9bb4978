// The registry's text file may be edited by hand between runs: any text must be parsed or
// refused cleanly, and whatever parses must write back to a text that parses to the same tree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/kernel/registry_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace handheld::registry_tree;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Tree first;
    if (!parse_text(text, first, nullptr))
        return 0;
    std::string written = write_text(first);
    Tree second;
    if (!parse_text(written, second, nullptr) || write_text(second) != written)
        std::abort();
    return 0;
}
