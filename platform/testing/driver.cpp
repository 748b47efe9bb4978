#include "platform/testing/driver.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "platform/kernel/clock.h"
#include "platform/kernel/stillness.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waitable.h"
#include "platform/locale/input_method.h"
#include "platform/user/user.h"

namespace handheld::testing {
namespace {

using steady = std::chrono::steady_clock;

// How long a held press that keeps the program busy may take in real time (a slow host, the
// sanitizers) before the hold's end is forced by moving the clock.
constexpr std::chrono::seconds kLongestHold{120};

bool settled_once(DWORD me) {
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE))
        return false;
    return user::all_queues_idle(me);
}

} // namespace

bool save_png(const ScreenShot& shot, const std::filesystem::path& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(shot.width),
                 static_cast<png_uint_32>(shot.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(shot.width) * 3);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            COLORREF c = shot.at(x, y);
            row[static_cast<size_t>(x) * 3] = GetRValue(c);
            row[static_cast<size_t>(x) * 3 + 1] = GetGValue(c);
            row[static_cast<size_t>(x) * 3 + 2] = GetBValue(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

Driver::Driver() {
    input::release_all();
    responders::clear();
}

Driver::~Driver() {
    if (program_.joinable()) {
        if (!stop())
            program_.detach();
    }
    input::release_all();
}

void Driver::start(std::function<int()> program) {
    {
        std::lock_guard guard(lock_);
        running_ = true;
        // A restart waits for the new program's thread, not the one that ended before.
        program_thread_ = 0;
    }
    program_ = std::thread([this, program = std::move(program)] {
        {
            std::lock_guard guard(lock_);
            program_thread_ = GetCurrentThreadId();
        }
        changed_.notify_all();
        int code = program();
        {
            std::lock_guard guard(lock_);
            exit_code_ = code;
            running_ = false;
        }
        changed_.notify_all();
        user::wake_all_queues();
    });
    DWORD thread = 0;
    {
        std::unique_lock guard(lock_);
        wait_holding(guard, [&](std::unique_lock<std::mutex>& native) {
            changed_.wait(native, [&] { return program_thread_ != 0; });
        });
        thread = program_thread_;
    }
    // Until the program first waits for messages it has not yet set itself up.
    const auto deadline = steady::now() + std::chrono::seconds(5);
    while (program_running() && !user::thread_waits_for_messages(thread) &&
           steady::now() < deadline)
        user::wait_for_activity(std::chrono::milliseconds(1));
    run_until_idle();
}

bool Driver::program_running() const {
    std::lock_guard guard(lock_);
    return running_;
}

bool Driver::stop(std::chrono::milliseconds limit) {
    if (!program_.joinable())
        return true;
    if (program_running())
        PostThreadMessageW(program_thread_, WM_QUIT, 0, 0);
    return wait_for_exit(limit);
}

bool Driver::wait_for_exit(std::chrono::milliseconds limit) {
    if (!program_.joinable())
        return true;
    {
        std::unique_lock guard(lock_);
        bool ended = false;
        wait_holding(guard, [&](std::unique_lock<std::mutex>& native) {
            ended = changed_.wait_for(native, limit, [&] { return !running_; });
        });
        if (!ended)
            return false;
    }
    program_.join();
    return true;
}

void Driver::pump_own_queue() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

Driver::Outcome Driver::settle(const std::function<bool()>& condition,
                               std::chrono::milliseconds limit) {
    const DWORD me = GetCurrentThreadId();
    const auto deadline = steady::now() + limit;
    int settled = 0;
    for (;;) {
        pump_own_queue();
        if (condition && condition())
            return Outcome::condition;
        // Twice in a row, so that a message posted while we looked is not missed.
        settled = settled_once(me) && workers_wait() ? settled + 1 : 0;
        if (settled >= 2)
            return Outcome::idle;
        if (steady::now() >= deadline)
            return Outcome::timeout;
        if (settled == 0 && move_clock_when_still(false, nullptr) != Still::moved)
            user::wait_for_activity(std::chrono::milliseconds(1));
    }
}

bool Driver::workers_wait() {
    // On the real clock time passes by itself and a worker may poll with real sleeps: the
    // queues alone tell idleness there.
    if (clock::mode() != clock::Mode::virtual_time)
        return true;
    return threads::stillness({}, clock::now_ns(), user::thread_idle_in_message_wait).all_wait;
}

Driver::Still Driver::move_clock_when_still(bool message_waits_too,
                                            const std::function<bool()>& condition) {
    if (clock::mode() != clock::Mode::virtual_time)
        return Still::busy;
    const int64_t now = clock::now_ns();
    DWORD program = 0;
    {
        std::lock_guard guard(lock_);
        program = running_ ? program_thread_ : 0;
    }
    const std::span<const DWORD> also(&program, program ? 1 : 0);
    const threads::Stillness still =
        threads::stillness(also, now, user::thread_idle_in_message_wait);
    if (!still.all_wait || still.due_already)
        return Still::busy;
    // Without being asked, time moves only for a thread with windows that waits on it (the
    // user-interface thread polling a recording); an idle program keeps its clock.
    if (!message_waits_too && std::none_of(still.kernel_waiters.begin(), still.kernel_waiters.end(),
                                           user::thread_has_windows))
        return Still::busy;
    int64_t next = still.next_due_ns;
    const int64_t timer = user::next_timer_due_ns();
    if (timer > now && (next < 0 || timer < next))
        next = timer;
    // Everything waits and nothing is due: what the condition sees now stays until the clock
    // moves, so this is the moment to ask it.
    if (condition && condition())
        return Still::condition;
    if (next < 0)
        return Still::busy;
    clock::advance_to(next);
    user::wake_all_queues();
    notify_waiters();
    return Still::moved;
}

bool Driver::run_clock_until(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit) {
    const auto deadline = steady::now() + limit;
    for (;;) {
        pump_own_queue();
        if (condition())
            return true;
        if (steady::now() >= deadline)
            return false;
        switch (move_clock_when_still(true, condition)) {
        case Still::condition:
            return true;
        case Still::moved:
            break;
        case Still::busy:
            user::wait_for_activity(std::chrono::milliseconds(1));
            break;
        }
    }
}

bool Driver::run_until_idle(std::chrono::milliseconds limit) {
    return settle(nullptr, limit) == Outcome::idle;
}

bool Driver::run_until(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    return settle(condition, limit) == Outcome::condition;
}

bool Driver::advance_to_next_timer() {
    run_until_idle();
    int64_t due = user::next_timer_due_ns();
    if (due < 0)
        return false;
    clock::advance_to(due);
    user::wake_all_queues();
    run_until_idle();
    return true;
}

void Driver::advance(DWORD ms) {
    run_until_idle();
    const int64_t target = clock::now_ns() + static_cast<int64_t>(ms) * 1'000'000;
    for (;;) {
        int64_t due = user::next_timer_due_ns();
        if (due < 0 || due > target)
            break;
        clock::advance_to(due);
        user::wake_all_queues();
        run_until_idle();
    }
    clock::advance_to(target);
    user::wake_all_queues();
    run_until_idle();
}

void Driver::tap(int x, int y) {
    input::tap_stylus(POINT{x, y});
    run_until_idle();
}

void Driver::hold_stylus(int x, int y, DWORD ms) {
    if (ms == 0) {
        tap(x, y);
        return;
    }
    const int64_t due = clock::now_ns() + static_cast<int64_t>(ms) * 1'000'000;
    // The lift is set before the down: a program that loops while the stylus is down, moving
    // the clock as it goes, must meet the lift however soon it sees the down.
    input::lift_stylus_at(POINT{x, y}, due);
    input::stylus_down(POINT{x, y});
    // A press that repeats while the stylus is down keeps the program busy and moves the clock
    // by itself, however slowly the host runs it: the clock is moved here only once the program
    // waits, never under a press still going on, or the hold would end early.
    settle([due] { return clock::now_ns() >= due; }, kLongestHold);
    const int64_t now = clock::now_ns();
    if (now < due)
        advance(static_cast<DWORD>((due - now + 999'999) / 1'000'000));
    input::stylus_is_down(); // lifts it when the clock got there
    run_until_idle();
}

void Driver::stylus_down(int x, int y) {
    input::stylus_down(POINT{x, y});
    run_until_idle();
}

void Driver::stylus_move(int x, int y) {
    input::stylus_move(POINT{x, y});
    run_until_idle();
}

void Driver::stylus_up(int x, int y) {
    input::stylus_up(POINT{x, y});
    run_until_idle();
}

void Driver::drag(POINT from, POINT to, int steps) {
    stylus_down(from.x, from.y);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        stylus_move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    stylus_up(to.x, to.y);
}

void Driver::press_key(BYTE vk) {
    input::key_down(vk);
    input::key_up(vk);
    run_until_idle();
}

void Driver::press_hardware_key(BYTE vk) {
    input::press_hardware_key(vk);
    run_until_idle();
}

void Driver::type_text(const std::wstring& units) {
    for (wchar_t unit : units)
        input::type_char(static_cast<WCHAR>(unit));
    run_until_idle();
}

void Driver::hold_key(BYTE vk) {
    input::key_down(vk);
    run_until_idle();
}

void Driver::release_key(BYTE vk) {
    input::key_up(vk);
    run_until_idle();
}

bool Driver::commit_input_text(const std::wstring& text) {
    HWND target = input::text_target();
    if (!target)
        return false;
    // The commit waits for the window's thread: the program's, or this one when it made the
    // window (then the sends are served here at once).
    bool done = ime::commit_result(target, text);
    run_until_idle();
    return done;
}

void Driver::rotate(screen::Orientation orientation) {
    screen::set_orientation(orientation);
    run_until_idle();
}

ScreenShot Driver::screen() {
    run_until_idle();
    screen::compose();
    auto surface = screen::surface();
    ScreenShot shot;
    shot.width = surface->width();
    shot.height = surface->height();
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            shot.pixels[static_cast<size_t>(y) * shot.width + x] = surface->color_at(x, y);
    return shot;
}

bool Driver::save_screen(const std::filesystem::path& path) {
    return save_png(screen(), path);
}

std::optional<user::WindowInfo> Driver::find_window(const std::wstring& class_name,
                                                    std::optional<std::wstring> text) const {
    for (auto& w : windows()) {
        if (!class_name.empty() && w.class_name != class_name)
            continue;
        if (text && w.text != *text)
            continue;
        return w;
    }
    return std::nullopt;
}

void Driver::answer_message_box(int answer) {
    message_boxes::script_answer(answer);
}

void Driver::respond(const std::wstring& kind, responders::Responder responder) {
    responders::add(kind, std::move(responder));
}

} // namespace handheld::testing
