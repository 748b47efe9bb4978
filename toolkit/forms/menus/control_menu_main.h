// The control that gives its form a menu bar: it registers as the form's main-menu control and
// is otherwise invisible to paint, taps and focus.
#pragma once

#include "toolkit/forms/core/control.h"

class ControlMenuMain : public Control {
  public:
    ControlMenuMain(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlMenuMain() override;

    void paint(Canvas&) override {}
    bool hit_test(Point) const override { return false; }
};
