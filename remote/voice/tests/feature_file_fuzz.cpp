// Arbitrary bytes as a feature file: the reader stays within them, and what it keeps is either
// whole (and written back to the same bytes' layout) or three empty templates.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "remote/voice/feature_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FeatureFileContents contents;
    const bool whole = ReadFeatureFile({data, size}, contents);
    for (const VoiceTemplate& voice : contents.templates) {
        const bool empty = voice.frames.empty() && voice.segmentCount == 0;
        if (!whole && !empty)
            std::abort(); // a damaged file must leave nothing that could match
        if (whole && !empty && !IsMatchableTemplate(voice))
            std::abort();
    }
    if (whole && WriteFeatureFile(contents).size() > size)
        std::abort(); // what was read came from the bytes
    return 0;
}
