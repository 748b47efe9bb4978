// A frame that covers the whole screen and keeps the shell's taskbar, input-panel button and
// Start icon hidden while it is active.
#pragma once

#include <mutex>
#include <vector>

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
    // own). Each request holds until a window of its thread takes the front from the frame, so a
    // hint and "Listening ..." asked for together both keep the bars hidden, in whichever order
    // they come. A window nobody asked for that takes the front from the frame gets the bars
    // shown, and every request is spent.
    void KeepBarsHiddenFor(DWORD windowThread);
    // The frame has no caption or border of its own: it is the screen.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);

  private:
    // Whether the bars were kept hidden for the window taking the front; its request is spent.
    BOOL TakeRequestFor(CWnd* other);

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

    // The threads whose next window over the frame keeps the bars hidden. The wake word's voice
    // step asks from a thread of its own.
    std::mutex m_barsKeptLock;
    std::vector<DWORD> m_barsKeptFor;
    CFullScreenSwitch m_switch;

    DECLARE_MESSAGE_MAP()
};
