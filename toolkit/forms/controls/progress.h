// A bar filled from skin pictures in one of four orientations, with a thumb picture at the end
// of the filled part.
#pragma once

#include "toolkit/forms/controls/track.h"

// A rectangle of the bar: position and size.
struct BarRect {
    Point position;
    Point size;
    bool operator==(const BarRect&) const = default;
};

class ControlProgress : public ControlTrack {
  public:
    // Orientations: the way the bar fills.
    enum Orientation { DOWNWARD = 0, LEFTWARD = 1, UPWARD = 2, RIGHTWARD = 3 };

    ControlProgress(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlProgress() override;

    void paint(Canvas& canvas) override;
    void load_properties() override;
    double value_from_point(Point p) const override;

    // The vector along which a bar of this size fills.
    static Point fill_direction(Point size, int32_t orientation);
    // The filled part for a fraction in an orientation, and the thumb for the position.
    BarRect filled_rect(double fraction, int32_t orientation) const;
    BarRect thumb_rect() const;

    int32_t orientation() const { return orientation_; }
    int32_t track_size() const { return track_size_; }

  private:
    void read_progress_properties();

    Picture progress_;
    int32_t orientation_ = RIGHTWARD;
    int32_t track_size_ = 0;
};
