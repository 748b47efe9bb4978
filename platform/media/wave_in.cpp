// The microphone device: a queue of the caller's buffers, filled on the one clock by a pump
// thread from the capture source.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/stillness.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/threads.h"
#include "platform/media/capture_source.h"
#include "platform/media/wave_audio.h"
#include "platform/media/wave_file.h"

namespace handheld::media {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
// How often the pump looks at a virtual clock that someone else moves (as waits do).
constexpr auto kVirtualPoll = std::chrono::milliseconds(2);
// The upper limit of one sleep on the real clock, so a buffer also fills bit by bit before it is
// due.
constexpr auto kLongestRealSleep = std::chrono::milliseconds(20);

// Records into the queued headers in the order they were added. catch_up() alone moves audio: it
// compares the frames due by the clock with the frames already accounted for. The pump calls it
// regularly, and add() and stop() call it before they change the queue or the state, so each
// change takes effect at the clock's present reading.
class WaveInDevice {
  public:
    WaveInDevice(const WAVEFORMATEX& format, HANDLE event, std::unique_ptr<CaptureSource> source)
        : format_(format), event_(event), source_(std::move(source)), pump_([this] { pump(); }) {
        // Tells the threads module when the head buffer will be complete. The callback runs
        // outside this class's own calls, so it takes lock_ itself.
        due_source_ = threads::add_due_time_source([this] {
            std::lock_guard guard(lock_);
            return head_due_ns();
        });
    }

    ~WaveInDevice() {
        // Removed first, because the callback uses this object.
        threads::remove_due_time_source(due_source_);
        {
            // closing_ is set under lock_, where pump() reads it. The lock is released before
            // join(), because the pump needs it to see the flag and leave.
            std::lock_guard guard(lock_);
            closing_ = true;
        }
        changed_.notify_all();
        pump_.join();
    }

    MMRESULT add(WAVEHDR* header) {
        std::lock_guard guard(lock_);
        if (!(header->dwFlags & WHDR_PREPARED))
            return WAVERR_UNPREPARED;
        if (header->dwFlags & WHDR_INQUEUE)
            return MMSYSERR_INVALPARAM;
        catch_up(); // audio of the time before this buffer went unrecorded
        header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        header->dwBytesRecorded = 0;
        header->lpNext = nullptr;
        // Only the pointer is kept, so the header and its data must stay in place until WHDR_DONE
        // is set.
        queue_.push_back(header);
        changed_.notify_all();
        return MMSYSERR_NOERROR;
    }

    void start() {
        std::lock_guard guard(lock_);
        // A second start changes nothing. Moving run_start_ns_ during a run would lose the time
        // already counted.
        if (started_)
            return;
        started_ = true;
        // Each run counts its frames from zero at its own start time, so time spent stopped is
        // never due. The source is not rewound and goes on where it was.
        run_start_ns_ = clock::now_ns();
        run_frames_ = 0;
        changed_.notify_all();
    }

    // With return_all every queued buffer is returned, even an empty one. Without it, only a head
    // that already holds audio is.
    void stop(bool return_all) {
        std::lock_guard guard(lock_);
        // Must come before started_ is cleared, since catch_up() does nothing once stopped. A stop
        // 200 ms after the start at 22050 Hz thus still records 4410 frames.
        catch_up();
        started_ = false;
        bool any = false;
        while (!queue_.empty()) {
            WAVEHDR* head = queue_.front();
            if (!return_all && head->dwBytesRecorded == 0)
                break;
            finish(head);
            queue_.pop_front();
            any = true;
            if (!return_all)
                break;
        }
        // One signal covers all the buffers returned here.
        if (any)
            signal();
    }

    bool has_queued() {
        std::lock_guard guard(lock_);
        return !queue_.empty();
    }

  private:
    size_t block() const { return format_.nBlockAlign; }

    void finish(WAVEHDR* header) {
        header->dwFlags = (header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    }

    void signal() {
        if (event_)
            SetEvent(event_);
    }

    // Brings the buffers up to the clock's present reading (with lock_ held).
    void catch_up() {
        if (!started_)
            return;
        // Measured from the start of the run and not from the last call, so rounding errors do not
        // add up.
        const int64_t elapsed = clock::now_ns() - run_start_ns_;
        // Rounds down to whole frames: 999 ms at 22050 Hz are 22027. The product is taken in 128
        // bits, because at 192000 Hz it would outgrow 64 bits after about 13 hours. A reading
        // before the start counts as zero.
        const auto due =
            static_cast<uint64_t>(static_cast<__int128>(std::max<int64_t>(elapsed, 0)) *
                                  format_.nSamplesPerSec / kNanosecondsPerSecond);
        bool completed = false;
        while (run_frames_ < due) {
            const uint64_t wanted = due - run_frames_;
            if (queue_.empty()) {
                // Nobody is there to take this audio, so it is dropped from the source and still
                // counted. A buffer added later then begins with the audio of its own time.
                source_->skip(static_cast<size_t>(wanted));
                run_frames_ = due;
                break;
            }
            WAVEHDR* head = queue_.front();
            // Counted in whole frames: 10 bytes with 4-byte frames hold 2, and the last 2 bytes
            // stay untouched.
            const size_t capacity = head->dwBufferLength / block();
            const size_t filled = head->dwBytesRecorded / block();
            // Zero for a buffer too short for one frame. It is then finished below without a read,
            // so it cannot block the queue.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(wanted, capacity - filled));
            const size_t got =
                n ? source_->read(reinterpret_cast<uint8_t*>(head->lpData) + filled * block(), n)
                  : 0;
            head->dwBytesRecorded += static_cast<DWORD>(got * block());
            // Counts what was delivered, not what was wanted. Frames the source still owes stay
            // due and are asked for again on the next call.
            run_frames_ += got;
            // A full buffer lets the loop go on with the next one, so a large step of the clock
            // can complete several in one call.
            if (filled + got == capacity) {
                finish(head);
                queue_.pop_front();
                completed = true;
            } else if (got < n) {
                break; // the host's microphone has not delivered more yet
            }
        }
        // Sent after the loop, so several completed buffers share one signal.
        if (completed)
            signal();
    }

    // When the buffer at the head of the queue will be complete (with lock_ held); -1 when
    // capture is stopped or no buffer is queued.
    int64_t head_due_ns() const {
        if (!started_ || queue_.empty())
            return -1;
        const WAVEHDR* head = queue_.front();
        const auto missing = (head->dwBufferLength - head->dwBytesRecorded) / block();
        // Rounded up, so that the clock moved to this reading completes the buffer.
        const uint64_t frames = run_frames_ + missing;
        // One frame at 22050 Hz lasts 45351.47 ns. At 45351 catch_up() would still count no frame,
        // so the answer is 45352.
        return run_start_ns_ +
               static_cast<int64_t>((frames * kNanosecondsPerSecond + format_.nSamplesPerSec - 1) /
                                    format_.nSamplesPerSec);
    }

    // Waits until the next buffer could be complete (real time) or polls a virtual clock.
    std::chrono::nanoseconds next_wait() const {
        // A virtual clock can jump at any moment, so the distance to the due time says nothing
        // about how long to sleep.
        if (clock::mode() == clock::Mode::virtual_time)
            return kVirtualPoll;
        const int64_t due_ns = head_due_ns();
        auto wait = std::chrono::nanoseconds(std::max<int64_t>(due_ns - clock::now_ns(), 0));
        // The lower limit of 1 ms keeps the pump from spinning when a buffer is overdue but the
        // source has not delivered its frames.
        return std::clamp<std::chrono::nanoseconds>(wait, std::chrono::milliseconds(1),
                                                    kLongestRealSleep);
    }

    void pump() {
        std::unique_lock guard(lock_);
        while (!closing_) {
            if (started_ && !queue_.empty()) {
                catch_up();
                // catch_up() may have finished the last buffer. Then there is no due time to wait
                // for, and the next round takes the untimed wait.
                if (!queue_.empty())
                    wait_holding(guard, [&](std::unique_lock<std::mutex>& native) {
                        changed_.wait_for(native, next_wait());
                    });
            } else {
                // Idle until add(), start() or the destructor notifies. The loop tests the state
                // again after each wake, so a spurious one does no harm. stop() need not notify: a
                // timed wait ends by itself and then finds capture stopped.
                wait_holding(guard,
                             [&](std::unique_lock<std::mutex>& native) { changed_.wait(native); });
            }
        }
    }

    const WAVEFORMATEX format_;
    const HANDLE event_;
    std::unique_ptr<CaptureSource> source_;
    // Guards the queue, the state and counters of the run, and the fields the device changes in
    // queued headers.
    handheld::KernelMutex lock_;
    std::condition_variable changed_;
    std::deque<WAVEHDR*> queue_;
    bool started_ = false;
    bool closing_ = false;
    int64_t run_start_ns_ = 0;
    // Frames of this run already accounted for, whether stored in a buffer or skipped.
    uint64_t run_frames_ = 0;
    // Declared after the members pump() uses: members are initialised in this order, and the
    // thread starts running at once.
    std::thread pump_;
    int due_source_ = 0;
};

// Open devices by handle. The microphone is one: at most one device is open.
struct DeviceTable {
    // Taken before a device's lock_, as waveInClose does through has_queued(). Taking them the
    // other way round could deadlock.
    handheld::KernelMutex lock;
    std::map<HWAVEIN, std::shared_ptr<WaveInDevice>> devices;
    // Grows by 16 with each open, 0x7A00 and then 0x7A10, so a closed handle does not come to name
    // a later device.
    uintptr_t next = 0x7A00;
};

// Never destroyed: a thread that still records while the process ends must not find the table
// freed under it by the exit handlers.
DeviceTable& table() {
    static DeviceTable* t = new DeviceTable;
    return *t;
}

// Returns a shared reference, so the device outlives the call even if another thread closes the
// handle meanwhile. Null for an unknown or closed handle.
std::shared_ptr<WaveInDevice> find(HWAVEIN handle) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.devices.find(handle);
    return it == t.devices.end() ? nullptr : it->second;
}

// The derived fields must match exactly: 2 channels of 16 bits at 22050 Hz need a block alignment
// of 4 and a byte rate of 88200. cbSize is not looked at.
bool format_ok(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM &&
           pcm_format_supported(f.nChannels, f.nSamplesPerSec, f.wBitsPerSample) &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
           f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

MMRESULT check_header(LPWAVEHDR header, UINT size) {
    if (!header || size < sizeof(WAVEHDR) || !header->lpData)
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

} // namespace
} // namespace handheld::media

using namespace handheld::media;

MMRESULT waveInOpen(LPHWAVEIN handle, UINT device, LPCWAVEFORMATEX format, DWORD_PTR callback,
                    DWORD_PTR, DWORD flags) {
    if (device != WAVE_MAPPER && device != 0)
        return MMSYSERR_BADDEVICEID;
    if (!format)
        return MMSYSERR_INVALPARAM;
    if (!format_ok(*format))
        return WAVERR_BADFORMAT;
    // Answers for the format alone, so a query succeeds without a handle pointer and while the
    // microphone is in use.
    if (flags & WAVE_FORMAT_QUERY)
        return MMSYSERR_NOERROR;
    if (!handle)
        return MMSYSERR_INVALPARAM;
    *handle = nullptr;
    HANDLE event = nullptr;
    switch (flags & CALLBACK_TYPEMASK) {
    case CALLBACK_NULL:
        break;
    case CALLBACK_EVENT:
        // The device keeps this handle and sets the event until it is closed, so the caller has to
        // leave the event open until then.
        event = reinterpret_cast<HANDLE>(callback);
        if (!handheld::lookup_handle(event))
            return MMSYSERR_INVALPARAM;
        break;
    default:
        return MMSYSERR_INVALFLAG;
    }
    auto& t = table();
    // Held until the device is in the table, so two threads opening at once cannot both find it
    // empty.
    std::lock_guard guard(t.lock);
    if (!t.devices.empty())
        return MMSYSERR_ALLOCATED;
    auto source = host_audio() ? make_host_capture(*format) : make_scripted_capture(*format);
    if (!source)
        return MMSYSERR_NODRIVER;
    auto h = reinterpret_cast<HWAVEIN>(t.next);
    t.next += 16;
    t.devices.emplace(h, std::make_shared<WaveInDevice>(*format, event, std::move(source)));
    *handle = h;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN handle) {
    // Declared outside the block, so the table lock is released before this reference goes. If it
    // is the last one, the destructor waits for the pump thread.
    std::shared_ptr<WaveInDevice> device;
    {
        auto& t = table();
        std::lock_guard guard(t.lock);
        auto it = t.devices.find(handle);
        if (it == t.devices.end())
            return MMSYSERR_INVALHANDLE;
        // A started device with no buffers queued may be closed without a stop.
        if (it->second->has_queued())
            return WAVERR_STILLPLAYING;
        device = std::move(it->second);
        t.devices.erase(it);
    }
    return MMSYSERR_NOERROR; // the pump stops as the last reference goes
}

MMRESULT waveInPrepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size) {
    if (!find(handle))
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = check_header(header, size))
        return r;
    // Only sets a flag, so preparing a header twice is harmless.
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN handle, LPWAVEHDR header, UINT size) {
    if (!find(handle))
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = check_header(header, size))
        return r;
    // The device still holds a pointer to a queued header and may write through it.
    if (header->dwFlags & WHDR_INQUEUE)
        return WAVERR_STILLPLAYING;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN handle, LPWAVEHDR header, UINT size) {
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    if (MMRESULT r = check_header(header, size))
        return r;
    return device->add(header);
}

MMRESULT waveInStart(HWAVEIN handle) {
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    device->start();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN handle) {
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    // Returns at most one part-filled buffer. Buffers that were full by now are completed on the
    // way.
    device->stop(false);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN handle) {
    auto device = find(handle);
    if (!device)
        return MMSYSERR_INVALHANDLE;
    // Leaves the queue empty, which lets waveInClose succeed afterwards.
    device->stop(true);
    return MMSYSERR_NOERROR;
}
