// A frame that covers the whole screen and keeps the shell's taskbar, input-panel button and
// Start icon hidden while it is active.
#pragma once

#include "platform/classlib/frame.h"
#include "platform/kernel/threads.h"

class CFullScreenFrame : public CFrameWnd {
    DECLARE_DYNAMIC(CFullScreenFrame)
  public:
    CFullScreenFrame() : m_switch(this) {}

    // Called just before the program opens a window of its own over the frame on this thread:
    // when the frame leaves the front to that window, the bars stay hidden.
    void KeepBarsHidden() { KeepBarsHiddenFor(::GetCurrentThreadId()); }
    // The same for a window that the thread `windowThread` opens (a hint runs on a thread of its
    // own). Only a window of that thread keeps the bars hidden: any other window that takes the
    // front from the frame first gets them shown, and the request is spent.
    void KeepBarsHiddenFor(DWORD windowThread) {
        m_fullScreen = 0;
        m_barsKeptFor = windowThread;
    }
    // The frame has no caption or border of its own: it is the screen.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);

  private:
    BOOL IsWindowKeptFor(CWnd* other) const;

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
    DWORD m_barsKeptFor = 0;
    CFullScreenSwitch m_switch;

    DECLARE_MESSAGE_MAP()
};
