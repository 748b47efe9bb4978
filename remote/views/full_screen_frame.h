// A frame that covers the whole screen and keeps the shell's taskbar, input-panel button and
// Start icon hidden while it is active.
#pragma once

#include "platform/classlib/frame.h"

class CFullScreenFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CFullScreenFrame)
  public:
    CFullScreenFrame() : m_switch(this) {}

    // Called just before the program opens a window of its own over the frame: the deactivation
    // that follows leaves the bars hidden.
    void KeepBarsHidden() { m_fullScreen = 0; }
    // The frame has no caption or border of its own: it is the screen.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);

  private:
    class CFullScreenSwitch {
      public:
        explicit CFullScreenSwitch(CFullScreenFrame* frame) : m_frame(frame) {}
        // Sizes the frame to the screen.
        void Fit();
        // Sizes the frame to the screen and hides the bars.
        void Enter();
        // Shows the bars again.
        void Leave();

      private:
        CFullScreenFrame* m_frame;
    };

    DWORD m_fullScreen = 1;
    CFullScreenSwitch m_switch;

    DECLARE_MESSAGE_MAP()
};
