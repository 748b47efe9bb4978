// Damaged, strange and unwritable files: refused cleanly, and nothing is lost.
#include <filesystem>

#include "platform/host/standard_handheld.h"
#include "platform/kernel/files.h"
#include "remote/app/device_set.h"
#include "remote/model/replacing_file.h"
#include "remote/views/device_file.h"
#include "tests/file_modes_apply.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

using BadInput = ProgramTest;

TEST_F(BadInput, ADeviceOfUnknownKindLeavesThePreviousOneShownAndNothingIsSavedOverIt) {
    std::string player = device_.read_file(DevicePath(L"Player"));
    ASSERT_GT(player.size(), 6u);
    player[5] = 7; // no kind of device
    device_.write_file(DevicePath(L"Player"), player);
    std::string receiver = device_.read_file(DevicePath(L"Receiver"));
    ASSERT_TRUE(Start());
    CQuilView* view = View();
    ChooseFromMenu(L"Design mode"); // the receiver asks to be saved when it is left
    Tap(kNextButton);
    EXPECT_EQ(View(), view);
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_EQ(Document()->GetPath(), CString(DevicePath(L"Receiver").c_str()));
    EXPECT_EQ(device_.read_file(DevicePath(L"Player")), player);
    // Leaving the program saves the receiver into its own file only.
    ASSERT_TRUE(Exit());
    EXPECT_EQ(device_.read_file(DevicePath(L"Player")), player);
    EXPECT_EQ(device_.read_file(DevicePath(L"Receiver")), receiver);
}

TEST_F(BadInput, AnUnwritableDeviceFileKeepsItsOldContent) {
    // The mode's hint, with its menu bar, would lie over the next button.
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    std::string receiver = device_.read_file(DevicePath(L"Receiver"));
    ASSERT_TRUE(Start());
    // The replacement cannot be written: a folder stands where it would go.
    std::wstring blocker = DevicePath(L"Receiver") + L".new";
    ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
    ChooseFromMenu(L"Learning mode");
    Tap(kNextButton);
    EXPECT_EQ(Caption(), CString(L"Player"));
    EXPECT_EQ(device_.read_file(DevicePath(L"Receiver")), receiver);
}

TEST_F(BadInput, ADeviceFileCutInsideAButtonOpensWithItsWholeButtons) {
    std::string receiver = device_.read_file(DevicePath(L"Receiver"));
    CButtonLayout whole(CString(), -1, CString(DevicePath(L"Receiver").c_str()), FALSE);
    const INT_PTR wholeCount = whole.GetButtons().GetCount();
    ASSERT_GT(wholeCount, 4);
    device_.write_file(DevicePath(L"Receiver"), receiver.substr(0, receiver.size() / 2 + 7));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    auto* file = dynamic_cast<CRemoteDeviceFile*>(Document()->GetDeviceFile());
    ASSERT_NE(file, nullptr);
    const INT_PTR count = file->GetLayout().GetButtons().GetCount();
    EXPECT_GT(count, 1);
    EXPECT_LT(count, wholeCount);
}

TEST_F(BadInput, AConfigurationCutAtEveryOffsetNeverBreaksStartUp) {
    const std::string config = device_.read_file(ConfigurationPath());
    ASSERT_GT(config.size(), 20u);
    for (size_t cut = 0; cut < config.size(); ++cut) {
        device_.write_file(ConfigurationPath(), config.substr(0, cut));
        bool started = Start();
        if (started) {
            EXPECT_TRUE(Exit()) << "cut at " << cut;
        } else {
            // Without a current device start-up asks for one: the user cancels.
            for (auto& window : driver_.windows()) {
                if (window.class_name == L"Dialog" && window.thread == driver_.program_thread())
                    PostMessageW(window.hwnd, WM_COMMAND, IDCANCEL, 0);
            }
            EXPECT_TRUE(driver_.wait_for_exit()) << "cut at " << cut;
        }
        driver_.stop();
        app_.reset();
    }
}

TEST_F(BadInput, ADeviceNameThatLeadsOutOfTheDeviceFolderOpensNothing) {
    // A device file where a name with ".." would lead.
    device_.write_file(L"\\Program Files\\ZirkRemote\\Outside.qdv",
                       device_.read_file(DevicePath(L"Player")));
    const std::string outside = device_.read_file(L"\\Program Files\\ZirkRemote\\Outside.qdv");
    for (const wchar_t* name : {L"..\\Outside", L"../Outside", L"C:Outside", L"..", L"."}) {
        CDeviceSet set;
        set.Add(name);
        set.SetCurrentName(name);
        ASSERT_TRUE(StoreToFile(set, ConfigurationPath().c_str()));
        EXPECT_FALSE(Start()) << "device " << CString(name).GetString();
        // Start-up asks for another device instead: the user cancels.
        bool asked = false;
        for (auto& window : driver_.windows()) {
            if (window.class_name == L"Dialog" && window.thread == driver_.program_thread()) {
                PostMessageW(window.hwnd, WM_COMMAND, IDCANCEL, 0);
                asked = true;
            }
        }
        EXPECT_TRUE(asked) << "device " << CString(name).GetString();
        EXPECT_TRUE(driver_.wait_for_exit()) << "device " << CString(name).GetString();
        driver_.stop();
        app_.reset();
        EXPECT_EQ(device_.read_file(L"\\Program Files\\ZirkRemote\\Outside.qdv"), outside);
    }
}

// The folder the infrared output would need made lies in a folder that cannot be written: the
// refusal names that folder, and nothing is left behind.
TEST_F(BadInput, AnIrOutputInAFolderThatCannotBeWrittenNamesThatFolder) {
    namespace fs = std::filesystem;
    const fs::path folder =
        device_.root().parent_path() / (device_.root().filename().string() + "-read-only");
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const fs::path target = folder / "missing" / "ir.txt";
    std::string error;
    {
        FileModesApply modes;
        EXPECT_FALSE(handheld::host::prepare_ir_output(target, &error));
    }
    EXPECT_EQ(error, "cannot write the infrared output " + target.string() + ": the folder " +
                         folder.string() + " can't be written");
    EXPECT_FALSE(fs::exists(folder / "missing"));
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
}

} // namespace
} // namespace program_test
