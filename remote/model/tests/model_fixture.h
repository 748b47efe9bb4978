// A fresh emulated handheld for model tests: temporary device root, virtual clock, the default
// (S3C24xx) processor with its infrared link idle, and helpers to read and write device files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/processor.h"
#include "platform/testing/temp_device.h"
#include "remote/model/button_layout.h"
#include "remote/model/tests/cstring_printer.h"

namespace model_test {

inline const wchar_t* const kDevicesFolder = L"\\Program Files\\ZirkRemote\\Devices";
inline const wchar_t* const kDevicePath = L"\\Program Files\\ZirkRemote\\Devices\\TV.qdv";

// The buttons of a layout in order, for whole-list comparisons.
inline std::vector<const CButtonModel*> Buttons(const CButtonLayout& layout) {
    std::vector<const CButtonModel*> list;
    for (POSITION pos = layout.GetButtons().GetHeadPosition(); pos;)
        list.push_back(&layout.GetButtons().GetNext(pos));
    return list;
}

inline std::vector<int32_t> Durations(const CIrCode& code) {
    std::vector<int32_t> list;
    for (int i = 0; i < code.GetDurationCount(); ++i)
        list.push_back(code.GetDuration(i));
    return list;
}

inline const CIrCode& CodeAt(const CButtonModel& button, int index) {
    POSITION pos = button.GetCodes().FindIndex(index);
    return button.GetCodes().GetAt(pos);
}

class ModelTest : public ::testing::Test {
  protected:
    ModelTest() {
        handheld::processor::reset();
        handheld::hardware::reset();
        for (const wchar_t* folder :
             {L"\\Program Files", L"\\Program Files\\ZirkRemote", kDevicesFolder})
            CreateDirectoryW(folder, nullptr);
    }
    ~ModelTest() override { handheld::hardware::reset(); }

    void WriteDevice(const std::string& bytes) const { device_.write_file(kDevicePath, bytes); }
    std::string ReadDevice() const { return device_.read_file(kDevicePath); }

    // Writes the layout through a storing archive, as the document does.
    void StoreLayout(CButtonLayout& layout) const {
        CFile file;
        ASSERT_TRUE(file.Open(kDevicePath, CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store, 4096);
        layout.Serialize(ar);
        ar.Close();
    }

    handheld::testing::TempDevice device_;
};

} // namespace model_test
