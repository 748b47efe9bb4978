// A button that draws one picture at its natural size, aligned in its rectangle.
#pragma once

#include "toolkit/forms/controls/button.h"

class ControlPictureButton : public ControlAutoButton {
  public:
    ControlPictureButton(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlPictureButton() override;

    void paint(Canvas& canvas) override;
    void reload() override;
    void set_picture(const Picture& picture);
    const Picture& picture() const { return picture_; }

  private:
    void read_picture_properties();

    Picture picture_;
    int32_t halign_ = 1;
    int32_t valign_ = 1;
};
