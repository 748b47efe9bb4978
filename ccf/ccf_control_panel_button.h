// A selector of the control panel (Device or Macro): a tab drawn from one of two bitmaps, wide
// and showing the name of the shown element while selected.
#pragma once

#include "platform/classlib/window_classes.h"

class CCFControlPanelButton : public CWnd {
  public:
    using CWnd::Create;
    // Keeps the id and both rectangles and creates the window in the current state's.
    virtual BOOL Create(const RECT& normal, const RECT& selected, CWnd* parent, int id);
    // Both bitmaps from the library's own resources.
    bool LoadBitmaps(int normalId, int selectedId);

    bool IsSelected() const { return selected_; }
    // Moves to the state's rectangle and repaints (nothing when the state is unchanged).
    void SetSelected(bool selected);
    const CString& Text() const { return text_; }
    void SetText(const CString& text);

  protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

  private:
    const CRect& StateRect() const { return selected_ ? selectedRect_ : normalRect_; }

    int id_ = 0;
    bool selected_ = false;
    CRect normalRect_;
    CRect selectedRect_;
    CBitmap normalBitmap_;
    CBitmap selectedBitmap_;
    CString text_;
};
