// Reads arbitrary bytes as a key=value dictionary file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "toolkit/base/dictionary/dictionary.h"
#include "toolkit/base/io/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryOctetStreamIn in(data, size);
    std::map<std::wstring, std::wstring> table;
    read_dictionary(in, table);
    for (const auto& [key, value] : table) {
        if (key.empty()) {
            __builtin_trap(); // empty keys are never stored
        }
    }
    return 0;
}
