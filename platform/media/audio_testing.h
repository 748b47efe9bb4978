// What tests and front ends set and read of the handheld's audio.
//
// Headless (the default) the microphone plays an input script on the one clock and playback is
// only recorded; the desktop front end switches both to the host's sound devices.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::audio {

// The microphone's input from now on: a PCM wave file of the host (false, and the script
// unchanged, when it is not one) or 16-bit samples (interleaved when there are two channels).
// Capture consumes the script in order across recordings and converts it to the format each
// recording asked for; after its end the microphone is silent.
bool script_input(const std::filesystem::path& host_wave_file);
void script_input(std::vector<int16_t> samples, DWORD samples_per_second = 22050,
                  WORD channels = 1);
void clear_input_script();
// Frames of the script that capture has taken or let pass so far.
uint64_t script_frames_consumed();

struct PlayedSound {
    std::wstring name; // as the program passed it
    DWORD flags;
    WORD channels;
    DWORD samples_per_second;
    WORD bits_per_sample;
    int64_t started_ns; // on the one clock
    int64_t duration_ns;
};
// Every sound that started playing, in order.
std::vector<PlayedSound> played_sounds();
void clear_played_sounds();
// Whether a sound is playing at the clock's present reading.
bool sound_playing();

// true: capture from the host's microphone and play through its speakers (SDL); false: the
// headless script and record. Recording and playback are recorded either way.
void use_host_audio(bool host);

// Stops playback, forgets the records and the script (for a fresh test).
void reset();

} // namespace handheld::audio
