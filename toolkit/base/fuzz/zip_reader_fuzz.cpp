// Scans arbitrary bytes as a zip archive and reads every entry it yields.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/base/io/memory_stream.h"
#include "toolkit/base/zip/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZipReader reader(std::make_unique<MemoryOctetStreamIn>(data, size));
    std::vector<uint8_t> buffer(4096);
    // The bound ends the run on input that keeps yielding entries.
    for (int entries = 0; entries < 10000; ++entries) {
        if (reader.next_entry().empty()) {
            break;
        }
        // A negative skip is tried before anything of the entry has been read.
        reader.skip(-1);
        while (reader.read(buffer.data(), static_cast<uint32_t>(buffer.size())) > 0) {
        }
        // Reading goes to the end first, so this seek has to move back.
        reader.seek(reader.size() / 2);
        reader.skip(1 << 30);
    }
    // The lookup by name starts after the entries have been walked.
    reader.find(L"a.skin");
    return 0;
}
