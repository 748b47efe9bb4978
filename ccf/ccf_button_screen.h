// The window of a CCF button: painted from the bitmap of its state (2 released, 3 pressed), and
// running its actions when the stylus goes down on it.
#pragma once

#include <array>
#include <memory>

#include "ccf/ccf_element_screens.h"

class CCFButtonScreen : public CCFElementScreen {
  public:
    static constexpr int kReleased = 2;
    static constexpr int kPressed = 3;

    // Null when the panel's budget has no room for its four bitmaps.
    static std::unique_ptr<CCFButtonScreen>
    Make(const CCFButton* button, CCFActionExecutor* executor, CCFPanelBudget& budget);
    int State() const { return state_; }
    const CCFBitmap* Bitmap(int state) const { return bitmaps_[static_cast<size_t>(state)].get(); }

  protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

  private:
    CCFButtonScreen(const CCFButton* button, CCFActionExecutor* executor);
    void ShowState(int state);

    int state_ = kReleased;
    const CCFButton* button_;
    CCFActionExecutor* executor_;
    std::array<std::unique_ptr<CCFBitmap>, CCFButton::kStateCount> bitmaps_;
};
