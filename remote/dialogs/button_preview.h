// The button-properties dialog's preview: the button's colour as a rounded shape with its label
// centred over it.
#pragma once

#include "platform/classlib/wnd.h"
#include "remote/model/button_model.h"

class CButtonPreview : public CWnd {
  public:
    // The model is the caller's and may be null (a white area only).
    explicit CButtonPreview(CButtonModel* model) : m_model(model) {}

  protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

  private:
    CButtonModel* m_model;
};
