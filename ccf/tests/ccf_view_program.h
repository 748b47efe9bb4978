// A test program standing in for the program's CCF view: a 240 × 320 frame, a 240 × 240 host
// window at (0, 50) (both the program's own window objects), the change-device callback set,
// and the panel library shown in the host. It runs on a thread of its own under the test
// driver, so that modal loops (the chooser) run there while the test taps; the exports are
// called on that thread through Run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ccf/testing/ccf_writer.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"

namespace ccftest {

class ViewProgram {
  public:
    static constexpr int kHostTop = 50;
    static constexpr int kHostSize = 240;

    ViewProgram();
    ~ViewProgram();
    ViewProgram(const ViewProgram&) = delete;
    ViewProgram& operator=(const ViewProgram&) = delete;

    handheld::testing::Driver& Driver() { return driver_; }
    const handheld::testing::TempDevice& Device() const { return device_; }
    HWND Host() const;

    // Runs fn on the program's thread and waits for it.
    void Run(const std::function<void()>& fn);
    // Writes the file into the devices folder; its handheld path.
    std::wstring Place(const File& file, const std::wstring& name);
    // CCFInitUI(host, path, showControlPanel) on the program's thread.
    int Init(const std::wstring& path, bool controlPanel = false);

    // The names reported through the change-device callback since the last call.
    std::vector<std::wstring> TakeShown();
    // The names CCFMakeDeviceAndMacroNameList lists.
    std::vector<std::wstring> Names();
    // Pages: the export's result.
    int Next();
    int Prior();
    void ShowByName(const wchar_t* name);

    // Presses every window inside the host that has none of its own (ccf_window_walk.h).
    int PressEveryLeaf();
    // The count of windows inside the host.
    int WindowCount();
    // The host's area of the screen as the user sees it.
    handheld::testing::ScreenShot Screen();

  private:
    handheld::testing::TempDevice device_;
    handheld::testing::Driver driver_;
};

} // namespace ccftest
