// The program's dialogs run as the program runs them: modal on a thread of their own, with the
// application object and a fresh handheld; a turn of the screen reaches them as it reaches the
// program's dialogs, through the setting-change message every top-level window gets. The test taps,
// types and looks from its own thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "remote/app/quil_app.h"
#include "remote/views/base_dialog.h"

namespace dialogs_test {

class DialogTest : public ::testing::Test {
  protected:
    DialogTest();
    ~DialogTest() override;

    // Makes the dialog on the program's thread and runs it (InitTemplate, DoModal); after it
    // ends, `after` runs there with the dialog still alive.
    void Open(std::function<std::unique_ptr<CBaseDialog>()> make,
              std::function<void(CBaseDialog&)> after = nullptr);
    // The dialog on top (the newest "Dialog" window), or null.
    HWND TopDialog() const;
    // Waits for the dialog run by Open to end; its DoModal result.
    INT_PTR Result();

    // A control of the top dialog by its id, or by class and its order among that class.
    HWND Control(int id) const;
    HWND ControlOfClass(const wchar_t* class_name, int index = 0) const; // in reading order
    std::wstring TextOf(HWND window) const;
    void Tap(HWND window, int x = -1, int y = -1);
    void TapListItem(HWND list, int item, int x_offset = 5);
    void HoldListItem(HWND list, int item);
    std::wstring ListItemText(HWND list, int item, int column = 0) const;
    int ListItemCount(HWND list) const;
    void ChooseInCombo(HWND combo, int item);
    void TypeInto(HWND edit, const std::wstring& text);
    void Turn(handheld::screen::Orientation orientation);
    // Compares the screen with reference/<name>_<orientation>.png.
    void ExpectScreen(const std::string& name);

    // A remote-device file of the kind with its default buttons in the devices folder.
    void WriteDevice(const wchar_t* name, LONG kind);
    std::string DeviceBytes(const std::wstring& file) const;

    handheld::testing::TempDevice device;
    handheld::testing::Driver driver;
    CQuilApp app;

  private:
    std::atomic<INT_PTR> result_{-100};
};

} // namespace dialogs_test
