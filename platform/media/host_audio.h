// The host's speakers for sound playback (the microphone is a CaptureSource).
#pragma once

#include "platform/media/wave_file.h"

namespace handheld::media {

// Starts playing the frames through the host's default output; false when it cannot.
bool host_play(const WaveData& wave);
// Silences what host_play started.
void host_stop();

} // namespace handheld::media
