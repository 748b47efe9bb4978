// The front ends of the emulated handheld. A front end only presents the composed screen and
// turns its user's pointer and keys into the handheld's stylus and keys; everything else (running
// the program, composing, asking the program to end) is shared here.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/types.h"

namespace handheld::host {

// Where a front end hands its user's input: pointer positions in front-end pixels (the screen
// scaled by an integer factor), keys as the handheld's virtual keys.
class InputSink {
  public:
    explicit InputSink(int scale) : scale_(scale < 1 ? 1 : scale) {}
    void pointer_down(int x, int y);
    void pointer_move(int x, int y);
    void pointer_up(int x, int y);
    // Hardware keys: the application buttons (VK_APP1..) come with the Windows key, as the
    // handheld sends them.
    void key(BYTE vk, bool down);
    // Text the host's keyboard typed (UTF-8), given to the focus as the input panel gives it:
    // one character message per UTF-16 unit, whatever the character.
    void text(std::string_view utf8);
    // Turns the screen to the other orientation.
    void rotate();
    int scale() const { return scale_; }

  private:
    int scale_;
};

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Shows the composed screen (called whenever it changed, with the drawing lock held so that
    // no other thread draws on it meanwhile).
    virtual void present(const gdi::Surface& screen) = 0;
    // Waits at most `wait` for the user, feeds what came to the sink; false once the user has
    // closed the front end.
    virtual bool poll(InputSink& sink, std::chrono::milliseconds wait) = 0;
    virtual int scale() const { return 1; }
};

// The screen kept in memory (tests, and the program run without a display).
class HeadlessPresenter : public Presenter {
  public:
    void present(const gdi::Surface& screen) override;
    bool poll(InputSink& sink, std::chrono::milliseconds wait) override;
    // The last presented frame, 0x00RRGGBB per pixel, rows from the top.
    const std::vector<uint32_t>& frame() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Makes the next poll report that the front end was closed (from any thread).
    void close() { closed_ = true; }

  private:
    std::vector<uint32_t> frame_;
    int width_ = 0;
    int height_ = 0;
    std::atomic<bool> closed_ = false;
};

// Copies a 32-bit screen into 0x00RRGGBB pixels, each repeated scale x scale times.
void scale_frame(const gdi::Surface& screen, int scale, std::vector<uint32_t>& out);

// Runs the program (its WinMain) on a thread of its own and serves the presenter on the calling
// thread, at most one frame per `frame` interval, until the program ends or the front end is
// closed or SIGTERM, SIGINT or SIGHUP comes. Closing asks the program to end as the handheld's
// shell would (WM_CLOSE to its top-level windows, then WM_QUIT to its thread) and waits while it
// ends; from the moment the front end sees the close, program_end_asked() (end_asked.h) holds.
// Returns the program's exit code; a program that would not end even then ends the process with
// code 1.
int run(Presenter& presenter, const std::function<int()>& program,
        std::chrono::milliseconds frame = std::chrono::milliseconds(16));

// Asks the program thread's top-level windows to close, the frontmost first: a window that a
// modal dialog keeps disabled is asked only once the dialog has gone, so that no dialog's loop
// is still running inside a window that is being destroyed. `ended` waits up to the time it is
// given for the program to end. True when it ended.
bool close_program_windows(DWORD thread,
                           const std::function<bool(std::chrono::milliseconds)>& ended);

} // namespace handheld::host
