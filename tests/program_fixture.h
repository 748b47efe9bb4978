// The real program run headless through the test driver, on a temporary handheld set up as the
// launcher sets one up on its first start: the standard drivers and ports, the program folder
// with a receiver and a player; and a configuration with the receiver current, as the user's
// first "Select device" would leave it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "remote/app/quil_app.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_doc.h"
#include "remote/views/quil_view.h"

namespace program_test {

// Screen points of the command bar in portrait.
constexpr POINT kExitButton{228, 12};
constexpr POINT kMenuButton{226, 306};
constexpr POINT kPreviousButton{5, 307};
constexpr POINT kNextButton{115, 307};

constexpr const wchar_t* kProgramFolder = L"\\Program Files\\ZirkRemote\\";
std::wstring DevicePath(const std::wstring& name);
std::wstring ConfigurationPath();
// The configuration file as the program reads it (an empty set when there is none), and the
// names of a set's devices in their order.
std::unique_ptr<CDeviceSet> ReadConfiguration();
std::vector<CString> DeviceNames(const CDeviceSet& set);
// The texts of a list view's items in their order, and the index of the item of that text (-1
// without one).
std::vector<std::wstring> ListedNames(HWND list);
int ItemNamed(HWND list, const std::wstring& name);

class ProgramTest : public ::testing::Test {
  protected:
    ProgramTest();
    ~ProgramTest() override;

    // How long the program may take to end at a test's end (a loaded machine under the
    // sanitizers).
    static constexpr std::chrono::seconds kProgramEndLimit{120};
    // Ends the running program, modal loops included (see the destructor).
    void StopProgram();
    // Whether the program's thread runs a modal loop now (a dialog, a message box, a form or a
    // popup menu of its own is up).
    bool ModalLoopRuns() const;

    // Replaces the configuration file: these devices, that one current.
    void WriteConfiguration(std::initializer_list<const wchar_t*> devices, const wchar_t* current);
    // The same with hints off: hint windows would lie where the stylus taps.
    void WriteQuietConfiguration(std::initializer_list<const wchar_t*> devices,
                                 const wchar_t* current);
    // Starts the program; false when it did not come up with a main frame.
    bool Start();
    // Ends the program as the exit button does and waits for it.
    bool Exit();

    CMainFrame* Frame() const;
    CQuilView* View() const;
    CQuilDoc* Document() const;
    CString Caption() const;

    // A tap, then a wait until the program has handled it: a send or a capture under the
    // sanitizers can take longer than the driver's own wait.
    void Tap(POINT at) {
        driver_.tap(at.x, at.y);
        driver_.run_until_idle(std::chrono::seconds(120));
    }
    // The main frame's visible control of that id (the view's buttons), or null.
    HWND FrameControl(UINT id) const;
    // The program's dialog on top, or null; hint windows run on threads of their own.
    HWND TopDialog() const;
    // "Create device" opened from "Manage devices...": the selection dialog and the one on top
    // of it (a test failure when either is missing).
    std::pair<HWND, HWND> OpenCreateDevice();
    // The dialog's first enabled edit field, or null.
    static HWND EnabledEdit(HWND dialog);
    // Whether "Listening ..." is shown.
    bool ListeningShown() const;

    // A tap on the middle of a window.
    void TapWindow(HWND window);
    // Opens the main menu from its button and chooses the item with that text.
    void ChooseFromMenu(const std::wstring& item);
    // A tap-and-hold on the panel of buttons at a point of its portrait layout, choosing that
    // item of the panel's menu; in landscape the panel shows that layout turned a quarter turn
    // (the portrait x runs upwards).
    void HoldOnPanel(POINT portrait, const std::wstring& item);

    // The "Settings" sheet, or null; the control of that id on its visible page, or null; a tap
    // on the tab of its page at that index.
    HWND SettingsSheet() const;
    HWND SettingsControl(UINT id) const;
    void ShowSettingsPage(int index);

    handheld::testing::TempDevice device_;
    std::unique_ptr<CQuilApp> app_;
    handheld::testing::Driver driver_;
};

} // namespace program_test
