// A device with the test package to install, the installer host, and the user's hand on the
// language dialog: lists read, entries chosen by taps on the dropped list, buttons tapped.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/installer/child_installer.h"
#include "platform/installer/installer_host.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"

namespace prepko_test {

inline constexpr const wchar_t* kFolder = L"\\Program Files\\ZirkRemote";
inline constexpr const char* kFolderUtf8 = "\\Program Files\\ZirkRemote";

class PrepkoFixture : public ::testing::Test {
  protected:
    PrepkoFixture();
    ~PrepkoFixture() override;

    // The package: a copy of the built one, changed per test.
    void add_to_package(const std::string& relative, const std::string& bytes) const;
    void remove_from_package(const std::string& relative) const;
    std::string package_bytes(const std::string& relative) const;

    // Runs an installation on the program thread and waits for the language dialog; false when
    // it did not come up.
    bool start_install(const std::wstring& folder = kFolder);
    // Ends the installation (the dialog must be gone); the host's outcome.
    handheld::installer::Outcome finish_install();
    handheld::installer::Outcome remove(const std::wstring& folder = kFolder);
    handheld::installer::ChildRun install_in_child(const std::string& folder = kFolderUtf8,
                                                   bool removal = false) const;

    HWND dialog() const;
    HWND item(int id) const;
    std::vector<std::wstring> entries(int combo) const;
    std::wstring selected(int combo) const;
    // Drops the list down and taps the entry.
    void choose(int combo, const std::wstring& entry);
    void tap_item(int id);

    // Files of the device matching a handheld pattern ("\Windows\*.zirkht1").
    std::vector<std::wstring> files(const std::wstring& pattern) const;

    handheld::testing::TempDevice device;
    handheld::testing::Driver driver;
    std::filesystem::path package_dir;
    std::unique_ptr<handheld::installer::Installer> installer;
    handheld::installer::Outcome outcome = handheld::installer::Outcome::failed;
};

} // namespace prepko_test
