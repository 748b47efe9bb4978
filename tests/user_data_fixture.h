// The user's data through the running program: devices as a user's handheld can hold them, the
// configuration the tests write, and the infrared codes saved devices send. Shared by the suite's
// files, since one suite has one fixture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/hardware/infrared.h"
#include "platform/kernel/files.h"
#include "platform/user/menus/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "tests/nec_decoder.h"
#include "tests/nec_remote.h"
#include "tests/program_fixture.h"

namespace program_test {

inline const std::wstring kDevices = std::wstring(kProgramFolder) + L"Devices\\";

// The states a current device can be in that no file opens.
struct UnopenableDevice {
    const char* what;
    const wchar_t* name;
    // Leaves the device's file in that state.
    void (*prepare)(const handheld::testing::TempDevice& device, const std::string& receiver);
};

class UserData : public ProgramTest {
  protected:
    UserData() : receiver_(device_.read_file(DevicePath(L"Receiver"))) {
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    }

    // Starts the program when its start-up may stop in a dialog: true when it is running.
    bool StartAndWait() {
        app_ = std::make_unique<CQuilApp>();
        driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
        return driver_.program_running();
    }

    HWND DeviceList() const {
        HWND dialog = TopDialog();
        return dialog ? GetDlgItem(dialog, CSelectDeviceDlg::kListId) : nullptr;
    }

    POINT ItemPoint(HWND list, int item, int x) const {
        RECT r{};
        r.left = LVIR_BOUNDS;
        EXPECT_TRUE(SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r)));
        POINT p{r.left + x, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        return p;
    }

    // A tap on the item's check box.
    void ToggleCheck(HWND list, const std::wstring& name) {
        int item = ItemNamed(list, name);
        ASSERT_GE(item, 0) << "listed: " << CString(name.c_str()).GetString();
        Tap(ItemPoint(list, item, 3));
    }

    // Tap-and-hold on the item, then "Delete" from its menu.
    void DeleteItem(HWND list, const std::wstring& name) {
        int item = ItemNamed(list, name);
        ASSERT_GE(item, 0);
        POINT p = ItemPoint(list, item, 30);
        driver_.respond(L"popup_menu", handheld::menus::choose(L"Delete"));
        driver_.stylus_down(p.x, p.y);
        driver_.advance(handheld::controls::kHoldGestureMs + 50);
        driver_.stylus_up(p.x, p.y);
        driver_.run_until_idle();
    }

    void TapButton(UINT id) {
        HWND dialog = TopDialog();
        ASSERT_TRUE(dialog);
        TapWindow(GetDlgItem(dialog, static_cast<int>(id)));
    }

    // The texts of the message boxes shown since the last clear.
    std::vector<std::wstring> Messages() const {
        std::vector<std::wstring> texts;
        for (const auto& box : handheld::message_boxes::shown())
            texts.push_back(box.text);
        return texts;
    }

    // Start-up with only the device that cannot be opened: the user is told and asked.
    void StartWith(const UnopenableDevice& state) {
        device_.write_file(DevicePath(L"Receiver"), receiver_);
        DeleteFileW((kDevices + L"..qdv").c_str());
        state.prepare(device_, receiver_);
        WriteQuietConfiguration({state.name}, state.name);
        handheld::message_boxes::clear();
        ASSERT_TRUE(StartAndWait());
        ASSERT_TRUE(DeviceList()) << "Select device runs";
        EXPECT_EQ(Frame(), nullptr);
        auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(std::wstring(L"\n") + state.name), std::wstring::npos)
            << "the message names the device";
        auto listed = ListedNames(DeviceList());
        EXPECT_EQ(std::count(listed.begin(), listed.end(), std::wstring(L".")), 0)
            << "a name that cannot be opened is not offered";
    }

    void EndRun() {
        driver_.stop();
        app_.reset();
    }

    std::vector<CString> Captions(POINT button, int taps) {
        std::vector<CString> captions;
        for (int i = 0; i < taps; ++i) {
            Tap(button);
            captions.push_back(Caption());
        }
        return captions;
    }

    // The infrared remote whose codes the saved devices hold; false when it cannot be read.
    bool LoadNecRemote() {
        auto remote = ReadNecRemote();
        if (!remote)
            return false;
        remote_ = *remote;
        handheld::infrared::clear_output();
        return true;
    }

    uint32_t Expected(const char* key) const { return NecExpected(remote_, key); }

    // Saves the device with its power button holding one frame of the key and bound to the
    // hardware key, as "Hardware buttons..." and learning would have left it.
    void BindPower(const wchar_t* device, const char* key, WORD hardwareKey) {
        const CString path = DevicePath(device).c_str();
        CButtonLayout layout(L"", -1, path, FALSE);
        CButtonModel& power = layout.FindByKeyName(L"PW");
        ASSERT_EQ(power.GetKeyName(), CString(L"PW")) << "the device has a power button";
        power.SetSingleCode(L"Power", NecKeyFrameCode(remote_, key));
        power.SetHardwareKey(hardwareKey);
        ASSERT_TRUE(StoreToFile(layout, path));
    }

    // Presses the hardware key and decodes every frame the transmitter sent for it.
    std::optional<std::vector<uint32_t>> PressKey(BYTE key) {
        handheld::infrared::clear_output();
        driver_.press_hardware_key(key);
        // A send under the sanitizers takes far longer than the driver's own wait.
        driver_.run_until_idle(std::chrono::seconds(120));
        return DecodeNecFrames(handheld::infrared::emitted());
    }

    // The receiver's file as the first start wrote it.
    const std::string receiver_;
    tarvel_test::LircRemote remote_;
};

} // namespace program_test

// The key tests need the infrared remote's definition.
#define SKIP_WITHOUT_NEC_REMOTE()                                                                  \
    if (!LoadNecRemote())                                                                          \
    GTEST_SKIP() << kNecRemote << " is missing or unreadable: install lirc-compat-remotes"
