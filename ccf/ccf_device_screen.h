// The window of the shown home, device or macro, holding the window of its current panel, and
// paging through the device's panels.
#pragma once

#include <cstdint>
#include <memory>

#include "ccf/ccf_action.h"
#include "ccf/ccf_device.h"
#include "ccf/ccf_wnd.h"

// 240 × 270 at (0, 0): one child screen per panel item, in item order.
class CCFPanelScreen : public CCFWnd {
  public:
    CCFPanelScreen(const CCFPanel* panel, CCFActionExecutor* executor);

  protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

class CCFDeviceScreen : public CCFWnd {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;

    // Shows the panel at file offset `panel`, or with 0 the device's first panel, if any.
    CCFDeviceScreen(const CCFDevice* device, CCFActionExecutor* executor, uint32_t panel);
    ~CCFDeviceScreen() override;

    const CCFDevice* Device() const { return device_; }
    // Null when no panel is shown.
    const CCFPanel* CurrentPanel() const { return current_; }

    // The device's panel at that file offset, in place of the shown one; false (nothing
    // changed) when the device has none there.
    bool ShowPanel(uint32_t panel);
    // The panel before the shown one (the first shows itself again); false without one shown.
    bool ShowPriorPanel();
    // The panel after the shown one; false after the last (nothing changes) or without one.
    bool ShowNextPanel();

    void RemoveAllChildren() override;

  protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  private:
    void Show(const CCFPanel* panel);

    const CCFDevice* device_;
    CCFActionExecutor* executor_;
    const CCFPanel* current_ = nullptr;
};
