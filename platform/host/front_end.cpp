#include "platform/host/front_end.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/gdi/objects.h"
#include "platform/host/end_asked.h"
#include "platform/host/end_signals.h"
#include "platform/kernel/process_exit.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unicode.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace handheld::host {

void InputSink::pointer_down(int x, int y) {
    input::stylus_down(POINT{x / scale_, y / scale_});
}
void InputSink::pointer_move(int x, int y) {
    input::stylus_move(POINT{x / scale_, y / scale_});
}
void InputSink::pointer_up(int x, int y) {
    input::stylus_up(POINT{x / scale_, y / scale_});
}

void InputSink::key(BYTE vk, bool down) {
    bool app_button = vk >= VK_APP1 && vk <= VK_APP6;
    if (down) {
        if (app_button)
            input::key_down(VK_LWIN);
        input::key_down(vk);
    } else {
        input::key_up(vk);
        if (app_button)
            input::key_up(VK_LWIN);
    }
}

void InputSink::text(std::string_view utf8) {
    for (wchar_t unit : wide_from_utf8(utf8))
        input::type_char(static_cast<WCHAR>(unit));
}

void InputSink::rotate() {
    using screen::Orientation;
    screen::set_orientation(screen::orientation() == Orientation::portrait ? Orientation::landscape
                                                                           : Orientation::portrait);
}

void scale_frame(const gdi::Surface& screen, int scale, std::vector<uint32_t>& out) {
    int w = screen.width(), h = screen.height();
    out.resize(static_cast<size_t>(w) * scale * h * scale);
    size_t out_width = static_cast<size_t>(w) * scale;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(screen.row(y));
        uint32_t* dst = out.data() + static_cast<size_t>(y) * scale * out_width;
        if (scale == 1) {
            for (int x = 0; x < w; ++x)
                dst[x] = src[x] & 0x00FFFFFF;
        } else {
            for (int x = 0; x < w; ++x) {
                uint32_t p = src[x] & 0x00FFFFFF;
                for (int i = 0; i < scale; ++i)
                    dst[static_cast<size_t>(x) * scale + i] = p;
            }
            for (int r = 1; r < scale; ++r)
                std::copy(dst, dst + out_width, dst + r * out_width);
        }
    }
}

void HeadlessPresenter::present(const gdi::Surface& screen) {
    width_ = screen.width();
    height_ = screen.height();
    scale_frame(screen, 1, frame_);
}

bool HeadlessPresenter::poll(InputSink&, std::chrono::milliseconds wait) {
    if (closed_)
        return false;
    user::wait_for_activity(wait);
    return !closed_;
}

namespace {

// How long a program told to end is waited for before the process is ended without it.
constexpr std::chrono::seconds kProgramEndLimit{20};

struct ProgramThread {
    handheld::KernelMutex lock;
    std::condition_variable ended_signal;
    bool ended = false;
    int code = 0;
    DWORD thread = 0;

    // The program's thread id, once its thread runs: a close that comes at once has to know
    // whom to ask.
    DWORD id() {
        std::unique_lock guard(lock);
        wait_holding(guard, [&](std::unique_lock<std::mutex>& native) {
            ended_signal.wait(native, [&] { return thread != 0 || ended; });
        });
        return thread;
    }

    bool wait(std::chrono::milliseconds limit) {
        std::unique_lock guard(lock);
        bool seen = false;
        wait_holding(guard, [&](std::unique_lock<std::mutex>& native) {
            seen = ended_signal.wait_for(native, limit, [&] { return ended; });
        });
        return seen;
    }
};

// Other threads draw on the screen through its device context while it is shown.
void present_screen(Presenter& presenter) {
    auto screen = screen::surface();
    gdi::GdiLock lock(gdi::gdi_mutex());
    presenter.present(*screen);
}

// Asks the program to end as the handheld's shell does, and waits while it ends: it saves what
// it holds on the way, which a loaded machine may take a while to do.
void end_program(ProgramThread& program) {
    auto ended = [&](std::chrono::milliseconds limit) { return program.wait(limit); };
    const DWORD thread = program.id();
    if (close_program_windows(thread, ended))
        return;
    PostThreadMessageW(thread, WM_QUIT, 0, 0);
    ended(kProgramEndLimit);
}

} // namespace

bool close_program_windows(DWORD thread,
                           const std::function<bool(std::chrono::milliseconds)>& ended) {
    constexpr int kRounds = 8;
    constexpr std::chrono::milliseconds kRoundWait(250);
    for (int round = 0; round < kRounds; ++round) {
        bool asked = false;
        for (auto& w : user::top_level_windows()) {
            if (w.thread == thread && w.visible && IsWindowEnabled(w.hwnd)) {
                PostMessageW(w.hwnd, WM_CLOSE, 0, 0);
                asked = true;
            }
        }
        if (ended(kRoundWait))
            return true;
        if (!asked)
            return false;
    }
    return false;
}

int run(Presenter& presenter, const std::function<int()>& program,
        std::chrono::milliseconds frame) {
    forget_program_end_asked();
    EndSignals signals;
    auto state = std::make_shared<ProgramThread>();
    std::thread worker([state, program] {
        {
            std::lock_guard guard(state->lock);
            state->thread = GetCurrentThreadId();
        }
        state->ended_signal.notify_all();
        int code = program();
        {
            std::lock_guard guard(state->lock);
            state->code = code;
            state->ended = true;
        }
        state->ended_signal.notify_all();
        user::wake_all_queues();
    });
    InputSink sink(presenter.scale());
    screen::compose(true);
    present_screen(presenter);
    bool closed = false;
    for (;;) {
        {
            std::lock_guard guard(state->lock);
            if (state->ended)
                break;
        }
        if (signals.asked() || !presenter.poll(sink, frame)) {
            // The close, the lost display or the time run out begins the end here; a signal's
            // handler has begun it already.
            ask_program_end();
            closed = true;
            break;
        }
        if (screen::compose())
            present_screen(presenter);
    }
    if (closed)
        end_program(*state);
    {
        std::lock_guard guard(state->lock);
        if (state->ended) {
            worker.join();
            return state->code;
        }
    }
    // A program that will not end must not meet the process's static objects being destroyed
    // under it: the process ends here, as the handheld ends a process that will not.
    std::fprintf(stderr, "%s: the program did not end when asked; ending the process\n",
                 program_invocation_short_name);
    ExitProcess(1);
}

} // namespace handheld::host
