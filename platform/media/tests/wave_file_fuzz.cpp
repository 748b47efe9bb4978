// Damaged wave files through the reader behind playback and the input script.
#include <cstdint>

#include "platform/media/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto wave = handheld::media::parse_wave({data, size});
    if (wave) {
        auto samples = handheld::media::samples_16(*wave);
        if (samples.size() * wave->bits_per_sample / 8 != wave->pcm.size())
            __builtin_trap();
        (void)wave->duration_ns();
    }
    return 0;
}
