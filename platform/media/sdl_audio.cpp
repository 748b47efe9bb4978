// The desktop's microphone and speakers through SDL. SDL converts between the handheld's format
// and the host device's.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "platform/kernel/suspension.h"
#include "platform/media/audio_testing.h"
#include "platform/media/capture_source.h"
#include "platform/media/host_audio.h"

namespace handheld::media {
namespace {

// Audio captured but not yet taken is kept up to this long, then the oldest goes.
constexpr size_t kMaxBufferedSeconds = 10;

// False until a test or the program asks for the host. It is atomic because it can be set on one
// thread while another asks host_audio().
std::atomic<bool> use_host{false};

// SDL keeps state of its own (its error text) for every thread that calls it, and gives it back
// only for the threads it started itself: a thread of ours that called SDL gives it back as it
// ends, or the state would outlive the thread.
struct SdlThreadState {
    bool used = false;
    ~SdlThreadState() {
        // A thread that never called SDL has nothing to give back, so its exit makes no SDL call.
        if (used)
            SDL_TLSCleanup();
    }
};
thread_local SdlThreadState sdl_thread_state;

// Touching the thread-local object also constructs it for this thread, and that is what makes its
// destructor run when the thread ends. Call it on every path that goes into SDL.
void note_sdl_used_here() {
    sdl_thread_state.used = true;
}

// The use is noted on each call because every thread has its own SDL state, while the subsystem is
// started once for the process. A failed start is remembered: later calls return false and do not
// try again.
bool sdl_audio_ready() {
    note_sdl_used_here();
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; });
    return ready;
}

// 8-bit wave samples are unsigned with silence at 0x80, 16-bit ones are signed little-endian. Any
// depth other than 8 is taken as 16, so callers must pass one of the two.
SDL_AudioSpec spec_of(WORD channels, DWORD rate, WORD bits) {
    SDL_AudioSpec spec{};
    spec.freq = static_cast<int>(rate);
    spec.format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    spec.channels = static_cast<Uint8>(channels);
    spec.samples = 1024;
    return spec;
}

// SDL's audio thread appends to pending_ in arrived(), and the reader takes from its front in
// read() and skip(). Everything that touches pending_ holds lock_.
class SdlCapture : public CaptureSource {
  public:
    // The limit is in bytes: 22050 Hz mono at 16 bits is 44100 bytes a second, so 441000 bytes are
    // kept.
    explicit SdlCapture(const WAVEFORMATEX& format)
        : block_(format.nBlockAlign),
          limit_(static_cast<size_t>(format.nAvgBytesPerSec) * kMaxBufferedSeconds) {}
    // Closing waits for a running callback, so none can touch lock_ or pending_ once the members
    // are destroyed. Do not hold lock_ here: the callback may be waiting for it, and the close
    // would never return.
    ~SdlCapture() override {
        note_sdl_used_here();
        if (device_)
            SDL_CloseAudioDevice(device_);
    }

    bool open(const WAVEFORMATEX& format) {
        SDL_AudioSpec want =
            spec_of(format.nChannels, format.nSamplesPerSec, format.wBitsPerSample);
        want.callback = &SdlCapture::arrived;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The last 0 allows no change of format, so SDL converts and the callback gets the layout
        // that block_ was computed from. The device opens paused; nothing arrives until it is
        // unpaused below.
        device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
        if (!device_)
            return false;
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // Does not wait: it gives the whole frames already here, which may be fewer than asked or
    // none, and leaves a partial frame for later.
    size_t read(uint8_t* out, size_t frames) override {
        std::lock_guard guard(lock_);
        const size_t n = std::min(frames, pending_.size() / block_);
        std::copy_n(pending_.begin(), n * block_, out);
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(n * block_));
        return n;
    }

    void skip(size_t frames) override {
        std::lock_guard guard(lock_);
        // The second bound is the buffered bytes rounded down to whole frames: with 10 bytes
        // pending and 4-byte frames at most 8 go.
        const size_t n = std::min(frames * block_, pending_.size() - pending_.size() % block_);
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    }

  private:
    // Runs on SDL's audio thread.
    static void arrived(void* user, Uint8* stream, int length) {
        auto* self = static_cast<SdlCapture*>(user);
        std::lock_guard guard(self->lock_);
        self->pending_.insert(self->pending_.end(), stream, stream + length);
        if (self->pending_.size() > self->limit_) {
            size_t drop = self->pending_.size() - self->limit_;
            // Rounds the drop up to a whole frame, or the channels and sample bytes would be out
            // of step from then on. With 4-byte frames an excess of 6 becomes 6 + (4 - 2) % 4 = 8;
            // an excess of 8 stays 8.
            drop += (self->block_ - drop % self->block_) % self->block_;
            self->pending_.erase(self->pending_.begin(),
                                 self->pending_.begin() + static_cast<std::ptrdiff_t>(drop));
        }
    }

    const size_t block_;
    const size_t limit_;
    SDL_AudioDeviceID device_ = 0;
    handheld::KernelMutex lock_;
    std::deque<uint8_t> pending_;
};

// Guards playback_device, which is 0 when no device is open.
handheld::KernelMutex playback_lock;
SDL_AudioDeviceID playback_device = 0;

} // namespace

bool host_audio() {
    return use_host.load();
}

std::unique_ptr<CaptureSource> make_host_capture(const WAVEFORMATEX& format) {
    if (!sdl_audio_ready())
        return nullptr;
    // The object is made on the heap before it is opened because SDL keeps its address for the
    // callback. If opening fails, device_ is 0 and the destructor closes nothing.
    auto capture = std::make_unique<SdlCapture>(format);
    if (!capture->open(format))
        return nullptr;
    return capture;
}

bool host_play(const WaveData& wave) {
    if (!sdl_audio_ready())
        return false;
    std::lock_guard guard(playback_lock);
    // Closing the old device also drops what it had queued, which is how a new sound cuts off the
    // one playing.
    if (playback_device)
        SDL_CloseAudioDevice(playback_device);
    SDL_AudioSpec want = spec_of(wave.channels, wave.samples_per_second, wave.bits_per_sample);
    playback_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!playback_device)
        return false;
    // SDL copies the samples into its queue, so the wave need not outlive this call. They are
    // queued while the device is still paused, and the sound then starts from its first sample.
    if (SDL_QueueAudio(playback_device, wave.pcm.data(), static_cast<Uint32>(wave.pcm.size())) !=
        0) {
        SDL_CloseAudioDevice(playback_device);
        playback_device = 0;
        return false;
    }
    SDL_PauseAudioDevice(playback_device, 0);
    return true;
}

void host_stop() {
    note_sdl_used_here();
    std::lock_guard guard(playback_lock);
    if (playback_device) {
        SDL_CloseAudioDevice(playback_device);
        playback_device = 0;
    }
}

} // namespace handheld::media

namespace handheld::audio {

// Changes only what host_audio() answers from now on; a device already open stays open.
void use_host_audio(bool host) {
    media::use_host.store(host);
}

} // namespace handheld::audio
