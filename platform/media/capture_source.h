// Where the microphone's frames come from: the headless input script or the host's microphone.
// Both deliver frames in the format the recording was opened with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/media/wave_audio.h"

namespace handheld::media {

class CaptureSource {
  public:
    virtual ~CaptureSource() = default;
    // Writes up to `frames` frames; returns how many were available (the script always has
    // them all: silence after its end).
    virtual size_t read(uint8_t* out, size_t frames) = 0;
    // Lets frames go by unrecorded (no buffer was queued for them).
    virtual void skip(size_t frames) = 0;
};

std::unique_ptr<CaptureSource> make_scripted_capture(const WAVEFORMATEX& format);
// Null when the host has no usable microphone.
std::unique_ptr<CaptureSource> make_host_capture(const WAVEFORMATEX& format);

// Whether the host's devices are used (handheld::audio::use_host_audio).
bool host_audio();

} // namespace handheld::media
