// A fresh emulated handheld with the program folder in place, and the configuration file's
// path in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/files.h"
#include "platform/testing/temp_device.h"
#include "remote/model/tests/cstring_printer.h"

namespace app_test {

inline const wchar_t* const kProgramFolder = L"\\Program Files\\ZirkRemote\\";
inline const wchar_t* const kConfigPath = L"\\Program Files\\ZirkRemote\\ZirkRemote.cfg";

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        CreateDirectoryW(L"\\Program Files", nullptr);
        CreateDirectoryW(L"\\Program Files\\ZirkRemote", nullptr);
    }

    void WriteConfig(const std::string& bytes) const { device_.write_file(kConfigPath, bytes); }
    std::string ReadConfig() const { return device_.read_file(kConfigPath); }

    handheld::testing::TempDevice device_;
};

} // namespace app_test
