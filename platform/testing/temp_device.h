// A fresh emulated handheld for one test: a temporary device root, an empty registry, the virtual
// clock at a fixed date, no message boxes recorded or scripted, no scheduling records, and the
// default module path. Everything is removed when the fixture goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

namespace handheld::testing {

class TempDevice {
  public:
    // The handheld's date while the fixture lives starts at this UTC time.
    static constexpr SYSTEMTIME kStartDate{2005, 3, 2, 1, 9, 30, 0, 0};

    TempDevice();
    ~TempDevice();
    TempDevice(const TempDevice&) = delete;
    TempDevice& operator=(const TempDevice&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // The host path of a handheld path (mapped as the file calls map it; the root itself when
    // the path cannot be mapped).
    std::filesystem::path host_path(std::wstring_view handheld_path) const;
    // Writes a file with these bytes, creating its folders (a fixture shortcut that bypasses the
    // file calls).
    void write_file(std::wstring_view handheld_path, std::string_view bytes) const;
    // The bytes of a file; empty when it cannot be read.
    std::string read_file(std::wstring_view handheld_path) const;
    bool exists(std::wstring_view handheld_path) const;

  private:
    std::filesystem::path root_;
};

} // namespace handheld::testing
