// The headless microphone: a script of 16-bit frames consumed in order by every recording, each
// reading it resampled (nearest frame) and mixed to its own format.
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/kernel/suspension.h"
#include "platform/media/audio_testing.h"
#include "platform/media/capture_source.h"
#include "platform/media/wave_file.h"

namespace handheld::media {
namespace {

// Keeps one shared script of samples with a read position, and serves it to recordings as capture
// sources. set_script, reached through script_input and clear_input_script, swaps the samples,
// rewinds the position and raises the generation. Each ScriptedCapture begins at the current
// position and writes its progress back, so a later recording goes on where the earlier one
// stopped. The script's lock covers samples, position and generation together.
struct Script {
    handheld::KernelMutex lock;
    std::vector<int16_t> samples;
    DWORD rate = 22050;
    WORD channels = 1;
    uint64_t position = 0; // next script frame
    uint64_t generation = 0;

    uint64_t frames() const { return samples.size() / channels; }
};

Script& script() {
    static Script s;
    return s;
}

// Holds its place as a start in script frames plus a count in its own frames. Converting the
// running total each time keeps rounding errors from adding up between reads.
class ScriptedCapture : public CaptureSource {
  public:
    explicit ScriptedCapture(const WAVEFORMATEX& format) : format_(format) {
        Script& s = script();
        std::lock_guard guard(s.lock);
        start_ = s.position;
        generation_ = s.generation;
    }

    // Reports the full count even past the script's end, where the frames are silence, so a
    // recording does not stop for lack of input.
    size_t read(uint8_t* out, size_t frames) override {
        take(out, frames);
        return frames;
    }
    void skip(size_t frames) override { take(nullptr, frames); }

  private:
    void take(uint8_t* out, size_t frames) {
        Script& s = script();
        std::lock_guard guard(s.lock);
        // The script was replaced since the last call, so the old start and count no longer apply;
        // reading resumes from the shared position.
        if (s.generation != generation_) {
            generation_ = s.generation;
            start_ = s.position;
            taken_ = 0;
        }
        for (size_t i = 0; out && i < frames; ++i) {
            // Division rounds down: with a 22050 script recorded at 44100, frame 3 reads script
            // frame 1.
            const uint64_t source = start_ + (taken_ + i) * s.rate / format_.nSamplesPerSec;
            for (WORD c = 0; c < format_.nChannels; ++c) {
                int16_t v = sample(s, source, c);
                // 8-bit wave samples are unsigned around 128, so -32768 becomes 0 and silence 128;
                // 16-bit ones go out low byte first.
                if (format_.wBitsPerSample == 8) {
                    *out++ = static_cast<uint8_t>((v >> 8) + 128);
                } else {
                    *out++ = static_cast<uint8_t>(v & 0xFF);
                    *out++ = static_cast<uint8_t>((v >> 8) & 0xFF);
                }
            }
        }
        taken_ += frames;
        // Stops at the script's end although taken_ keeps growing. With two captures open, the one
        // that read last sets the position.
        s.position = std::min(s.frames(), start_ + taken_ * s.rate / format_.nSamplesPerSec);
    }

    int16_t sample(const Script& s, uint64_t frame, WORD channel) const {
        if (frame >= s.frames())
            return 0;
        const int16_t* f = s.samples.data() + frame * s.channels;
        if (s.channels == format_.nChannels)
            return f[channel];
        if (s.channels == 1)
            return f[0];
        // The sum is an int, so two samples of 32767 average to 32767 without overflow.
        return static_cast<int16_t>((f[0] + f[1]) / 2);
    }

    WAVEFORMATEX format_;
    uint64_t start_ = 0;
    uint64_t taken_ = 0;
    uint64_t generation_ = 0;
};

void set_script(std::vector<int16_t> samples, DWORD rate, WORD channels) {
    Script& s = script();
    std::lock_guard guard(s.lock);
    s.samples = std::move(samples);
    s.rate = rate;
    s.channels = channels;
    // Drops an incomplete last frame: 5 stereo samples become 4. channels must not be 0 here.
    s.samples.resize(s.samples.size() - s.samples.size() % channels);
    s.position = 0;
    ++s.generation;
}

} // namespace

std::unique_ptr<CaptureSource> make_scripted_capture(const WAVEFORMATEX& format) {
    return std::make_unique<ScriptedCapture>(format);
}

} // namespace handheld::media

namespace handheld::audio {

bool script_input(const std::filesystem::path& host_wave_file) {
    std::ifstream in(host_wave_file, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    // A file that does not parse leaves the present script in place.
    auto wave = media::parse_wave(bytes);
    if (!wave)
        return false;
    media::set_script(media::samples_16(*wave), wave->samples_per_second, wave->channels);
    return true;
}

void script_input(std::vector<int16_t> samples, DWORD samples_per_second, WORD channels) {
    // Other channel counts are taken as mono; 0 would divide by zero in set_script.
    if (channels != 1 && channels != 2)
        channels = 1;
    if (samples_per_second == 0)
        samples_per_second = 22050;
    media::set_script(std::move(samples), samples_per_second, channels);
}

void clear_input_script() {
    // An empty script reads as silence, and running captures switch to it at their next read.
    media::set_script({}, 22050, 1);
}

// Counted in frames of the script, not of the recording, and back to 0 with each new script.
uint64_t script_frames_consumed() {
    auto& s = media::script();
    std::lock_guard guard(s.lock);
    return s.position;
}

} // namespace handheld::audio
