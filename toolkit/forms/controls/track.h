// A control that shows a position between 0 and 1 and lets the pen pick one. The pen only
// reports the position under it to the owner; the owner moves the control by setting it.
#pragma once

#include "toolkit/forms/core/control.h"

class ControlTrack : public Control {
  public:
    ControlTrack(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlTrack() override;

    void on_pointer_move(Point p) override;
    void on_pen_down(Point p, uint32_t flags) override;
    void on_pen_up(Point p, uint32_t flags) override;
    void load_properties() override;
    void reload() override { load_properties(); }

    virtual void raise_track(double value);
    virtual void raise_track_set();
    // The position the pen at this point asks for, within [0, 1].
    virtual double value_from_point(Point p) const = 0;

    // False when the clamped value is already the position.
    bool set_position(double f);
    void set_value(double min, double max, double value);

  protected:
    double position_value() const { return position_; }
    bool dragging() const { return dragging_; }
    const Picture& background() const { return background_; }
    const Picture& thumb() const { return is_enabled() ? track_ : track_disabled_; }

  private:
    void read_track_pictures();

    Picture background_;
    Picture track_;
    Picture track_disabled_;
    double position_ = 0;
    bool dragging_ = false;
};
