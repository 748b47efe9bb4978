// A presenter in front of another that keeps the last frame it showed and, when asked, reports
// the front end closed once a given time has passed: a run that quits by itself and leaves a
// picture of its last screen, with or without a display.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/host/front_end.h"

namespace handheld::host {

class RecordingPresenter : public Presenter {
  public:
    RecordingPresenter(Presenter& shown, std::optional<std::chrono::milliseconds> quit_after);

    void present(const gdi::Surface& screen) override;
    bool poll(InputSink& sink, std::chrono::milliseconds wait) override;
    int scale() const override { return shown_.scale(); }

    // The last frame shown, 0x00RRGGBB per pixel, rows from the top (empty before the first).
    const std::vector<uint32_t>& frame() const { return frame_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes the last frame as an RGB PNG; false when there is none or the file cannot be
    // written (a half-written file is never left under the name).
    bool save_png(const std::filesystem::path& path) const;
    // Whether the run was ended by the time given, rather than by the program or the user.
    bool timed_out() const { return timed_out_; }

  private:
    Presenter& shown_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::vector<uint32_t> frame_;
    int width_ = 0;
    int height_ = 0;
    bool timed_out_ = false;
};

// Writes 0x00RRGGBB pixels as an RGB PNG file.
bool write_png(const std::vector<uint32_t>& pixels, int width, int height,
               const std::filesystem::path& path);

} // namespace handheld::host
