// The program's main window: the full-screen frame of the one document. It lays the windows of
// the program's thread out again when the screen turns, and runs the commands that replace or close
// the view they come from once that view's handler has returned.
#pragma once

#include "remote/views/full_screen_frame.h"

class CMainFrame : public CFullScreenFrame {
    DECLARE_DYNCREATE(CMainFrame)
  public:
    CMainFrame() = default;

    // Queues a command that replaces or closes the active view (exit, previous and next device,
    // the device dialogs): it runs after the current handler returns.
    void PostDeviceCommand(UINT id);

  protected:
    afx_msg LRESULT OnDeviceCommand(WPARAM id, LPARAM);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);

    DECLARE_MESSAGE_MAP()
};

// The private message that carries a posted device command.
constexpr UINT WM_QUIL_DEVICE_COMMAND = WM_APP + 0x100;
