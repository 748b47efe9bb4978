// Sound playback: the file is read through the handheld's file calls; the sound is recorded,
// and played on the host when host audio is on. A synchronous sound takes its duration on the
// one clock (under the virtual clock the clock moves on by it at once).
#include "platform/media/play_sound.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/thread_state.h"
#include "platform/kernel/waitable.h"
#include "platform/media/audio_testing.h"
#include "platform/media/capture_source.h"
#include "platform/media/host_audio.h"
#include "platform/media/wave_file.h"

namespace handheld::media {
namespace {

// Sound files bigger than this are refused rather than read into memory.
constexpr DWORD kMaxSoundFileBytes = 64u << 20;

struct Player {
    handheld::KernelMutex lock;
    std::condition_variable changed;
    std::vector<audio::PlayedSound> records;
    int64_t end_ns = 0;  // a sound plays while the clock is before this
    uint64_t serial = 0; // counts starts and stops, so a waiting sync sound sees it was cut
};

Player& player() {
    static Player p;
    return p;
}

std::optional<WaveData> load_wave(LPCWSTR name) {
    HANDLE file =
        CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<WaveData> wave;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    if (high == 0 && size != INVALID_FILE_SIZE && size <= kMaxSoundFileBytes) {
        std::vector<uint8_t> bytes(size);
        DWORD done = 0;
        if (ReadFile(file, bytes.data(), size, &done, nullptr) && done == size)
            wave = parse_wave(bytes);
    }
    CloseHandle(file);
    if (!wave)
        SetLastError(ERROR_INVALID_DATA);
    return wave;
}

void stop_locked(Player& p) {
    p.end_ns = std::min(p.end_ns, clock::now_ns());
    ++p.serial;
    p.changed.notify_all();
}

void stop() {
    Player& p = player();
    {
        std::lock_guard guard(p.lock);
        stop_locked(p);
    }
    if (host_audio())
        host_stop();
}

// Waits out a synchronous sound unless another call stops or replaces it.
void wait_for_end(uint64_t serial, int64_t end_ns) {
    if (clock::mode() == clock::Mode::virtual_time) {
        clock::advance_to(end_ns);
        notify_waiters(); // waits whose virtual deadline has passed end now
        return;
    }
    Player& p = player();
    std::unique_lock guard(p.lock);
    const auto real_end = std::chrono::steady_clock::now() +
                          std::chrono::nanoseconds(std::max<int64_t>(end_ns - clock::now_ns(), 0));
    PlatformWaitMark mark;
    wait_holding(guard, [&](std::unique_lock<std::mutex>& native) {
        p.changed.wait_until(native, real_end, [&] { return p.serial != serial; });
    });
}

} // namespace
} // namespace handheld::media

using namespace handheld::media;

BOOL PlaySoundW(LPCWSTR sound, HMODULE, DWORD flags) {
    if (!sound) {
        stop();
        return TRUE;
    }
    if (flags & (SND_MEMORY | SND_ALIAS)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if ((flags & SND_NOWAIT) && handheld::audio::sound_playing())
        return FALSE;
    auto wave = load_wave(sound);
    if (!wave)
        return FALSE;
    stop();
    Player& p = player();
    uint64_t serial = 0;
    int64_t end_ns = 0;
    {
        std::lock_guard guard(p.lock);
        const int64_t now = handheld::clock::now_ns();
        p.records.push_back({sound, flags, wave->channels, wave->samples_per_second,
                             wave->bits_per_sample, now, wave->duration_ns()});
        end_ns = now + wave->duration_ns();
        p.end_ns = end_ns;
        serial = ++p.serial;
    }
    if (host_audio() && !host_play(*wave)) {
        stop();
        return FALSE;
    }
    if (!(flags & SND_ASYNC))
        wait_for_end(serial, end_ns);
    return TRUE;
}

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags) {
    return PlaySoundW(sound, nullptr, flags);
}

namespace handheld::audio {

std::vector<PlayedSound> played_sounds() {
    Player& p = player();
    std::lock_guard guard(p.lock);
    return p.records;
}

void clear_played_sounds() {
    Player& p = player();
    std::lock_guard guard(p.lock);
    p.records.clear();
}

bool sound_playing() {
    Player& p = player();
    std::lock_guard guard(p.lock);
    return clock::now_ns() < p.end_ns;
}

void reset() {
    stop();
    clear_played_sounds();
    clear_input_script();
}

} // namespace handheld::audio
