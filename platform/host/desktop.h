// The desktop front end: an SDL2 window showing the handheld's screen scaled up by an integer
// factor. The mouse is the stylus; arrows, Enter (the action button), Escape, letters, digits and
// the space bar are the handheld's keys; F1..F4 its application buttons; F12 turns the screen.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/front_end.h"

namespace handheld::host {

class DesktopPresenter : public Presenter {
  public:
    struct Options {
        int scale = 2;
        // Each presented frame is also written here as a BMP (what the window shows, scaled).
        std::optional<std::filesystem::path> screenshot;
    };

    // Opens the window; check ok() (no display, no SDL: false).
    explicit DesktopPresenter(Options options);
    ~DesktopPresenter() override;
    DesktopPresenter(const DesktopPresenter&) = delete;
    DesktopPresenter& operator=(const DesktopPresenter&) = delete;

    bool ok() const;
    // Why no window is shown when ok() is false: no display, the video driver that was refused
    // because it shows no window, or the library's own reason.
    const std::string& why_not_shown() const { return why_not_shown_; }
    void present(const gdi::Surface& screen) override;
    // Once the connection to the display is lost, reports the front end closed (and says so):
    // the program then ends as after a close, and the window is left as it is.
    bool poll(InputSink& sink, std::chrono::milliseconds wait) override;
    int scale() const override { return options_.scale; }

  private:
    struct Sdl;
    Options options_;
    std::unique_ptr<Sdl> sdl_;
    std::string why_not_shown_;
};

} // namespace handheld::host
