// The face palette of "Select button": one button model per face of the face library's list,
// shown one at a time with "<<", "<", ">" and ">>" to page through them.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/model/button_model.h"
#include "remote/views/button_view.h"

class CButtonPaletteWnd : public CWnd {
  public:
    enum : UINT { kFirstId = 1000, kPreviousId, kNextId, kLastId };

    // Every entry proposed at that point.
    explicit CButtonPaletteWnd(CPoint proposed);
    ~CButtonPaletteWnd() override;

    // Flat faces ("FLAT_" names) or three-dimensional ones.
    void SetThreeD(BOOL threeD);
    // A copy of the current entry in one button kept for the caller, or null without entries.
    CButtonModel* GetSelected();
    // Puts the four buttons along the bottom of the client area.
    virtual void PlaceButtons();
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    int GetCurrent() const { return m_current; }

  protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    DECLARE_MESSAGE_MAP()

  private:
    void Show(int entry);

    CButton m_buttons[4];
    BYTE m_threeD = FALSE;
    std::vector<CButtonModel> m_entries;
    int m_current = -1;
    std::unique_ptr<CButtonView> m_preview;
};
