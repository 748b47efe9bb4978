// The device and button dialogs reached the way a user reaches them in the running program:
// start-up without a current device, the main menu, the device-name button, the panel's design
// menus and the hardware keys; the effect is checked on screen and in the files.
#include <cwchar>

#include "platform/hardware/infrared.h"
#include "platform/kernel/files.h"
#include "platform/user/keys.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/button_properties_dlg.h"
#include "remote/dialogs/chooser_dialog.h"
#include "remote/dialogs/hardware_buttons_dlg.h"
#include "remote/dialogs/select_button_dlg.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

namespace ir = handheld::infrared;

// WriteTv stores these durations under Power and the hardware-key test compares them with what the
// infrared port emitted, so order and signs both count.
const std::vector<int32_t> kPowerCode{572, -1000, 312, -2000};

class DialogRoads : public ProgramTest {
  protected:
    DialogRoads() {
        // The infrared output is emptied first, so a later comparison with ir::emitted() sees what
        // this test sent and nothing from an earlier one.
        ir::clear_output();
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    }

    // Taps a list-view row x pixels in from its left edge, at half its height: a row from 20 to 38
    // is tapped at 29. The tests pass 3 to hit the check box. A failed assertion leaves only this
    // helper, so the calling test goes on.
    void TapItem(HWND list, int item, int x = 5) {
        RECT r{};
        // LVM_GETITEMRECT reads from r.left which rectangle is wanted before it overwrites the
        // structure, so this must be set before the message is sent.
        r.left = LVIR_BOUNDS;
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r)));
        POINT p{r.left + x, (r.top + r.bottom) / 2};
        // The row's rectangle is in the list's client coordinates, while Tap works on the screen.
        ClientToScreen(list, &p);
        Tap(p);
    }

    // A device "TV" with one button "Power" holding a code, current in the configuration.
    void WriteTv() {
        CButtonLayout tv(L"TV", 100, L"", FALSE);
        // Whatever buttons the constructor supplied are removed, so that Power is the only one and
        // the later count of at least 2 proves that another was added.
        while (tv.GetButtons().GetCount() > 0)
            tv.RemoveButton(&tv.GetButtons().GetHead());
        // The 20 and 30 place the button where the hold at 40, 50 in the design-menu test lands on
        // it.
        LayoutRow row{RGB(40, 90, 200), 20, 30, 0, L"", L"FLAT_F1", L"LABEL1"};
        CButtonModel power(row);
        // The zeroed buffer starts with count 0; the loop uses count as the write index and leaves
        // it at 4.
        IrCodeBuffer code{};
        code.period = 26;
        for (int32_t d : kPowerCode)
            code.durations[code.count++] = d;
        power.SetSingleCode(L"Power", CIrCode(code));
        tv.AddButton(power, nullptr);
        ASSERT_TRUE(StoreToFile(tv, DevicePath(L"TV").c_str()));
        WriteQuietConfiguration({L"TV", L"Receiver"}, L"TV");
    }

    // Reads the device file afresh, so the checks see what was saved rather than the running
    // document. The tests call it after Exit.
    CButtonLayout ReadTv() { return CButtonLayout(L"", -1, DevicePath(L"TV").c_str(), FALSE); }

    // The panel of buttons: the remote view's 240 by 270 child in portrait.
    RECT Panel() const {
        // Walks the window tree below the frame with a stack and picks the child by its size,
        // which holds in portrait only. If several match, the last one visited wins; if none does,
        // the rectangle stays empty at 0, 0 and a hold would land relative to the screen's corner.
        RECT found{};
        std::vector<HWND> pending{Frame()->m_hWnd};
        while (!pending.empty()) {
            HWND window = pending.back();
            pending.pop_back();
            for (auto& child : handheld::user::child_windows(window)) {
                RECT r = child.rect;
                if (child.visible && r.right - r.left == 240 && r.bottom - r.top == 270)
                    found = r;
                // Children that do not match are pushed too, hidden ones included, because the
                // panel may lie deeper in the tree.
                pending.push_back(child.hwnd);
            }
        }
        return found;
    }

    // A tap-and-hold on the panel (the gesture answered at once).
    void HoldOnPanel(int x, int y) {
        RECT panel = Panel();
        // The answer has to be registered before the tap, since the tap itself raises the gesture
        // prompt. For the same reason callers register their popup-menu answer before calling
        // HoldOnPanel.
        driver_.respond(L"gesture", [](const handheld::responders::Prompt&) { return 1; });
        Tap(POINT{panel.left + x, panel.top + y});
    }
};

TEST_F(DialogRoads, WithoutACurrentDeviceStartUpAsksAndTheChecksBecomeTheSet) {
    // An empty file replaces the configuration written by the fixture's constructor, so no device
    // is current at start-up.
    device_.write_file(ConfigurationPath(), "");
    app_ = std::make_unique<CQuilApp>();
    driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog) << "Select device is shown";
    HWND list = GetDlgItem(dialog, CSelectDeviceDlg::kListId);
    TapItem(list, ItemNamed(list, L"Player"), 3);
    TapItem(list, ItemNamed(list, L"Receiver"), 3);
    TapWindow(GetDlgItem(dialog, IDOK));
    ASSERT_NE(Frame(), nullptr) << "the program runs";
    // Player is both the first device checked and the first in the saved order, and it becomes the
    // current one.
    EXPECT_EQ(Caption(), CString(L"Player"));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(DeviceNames(*ReadConfiguration()), (std::vector<CString>{L"Player", L"Receiver"}));
}

TEST_F(DialogRoads, CancellingTheFirstSelectionEndsTheProgram) {
    device_.write_file(ConfigurationPath(), "");
    app_ = std::make_unique<CQuilApp>();
    driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
    ASSERT_TRUE(TopDialog());
    TapWindow(GetDlgItem(TopDialog(), IDCANCEL));
    // There is no frame to exit from here: the program has to end by itself once the dialog is
    // cancelled.
    EXPECT_TRUE(driver_.wait_for_exit());
    EXPECT_FALSE(app_->HasStarted());
}

TEST_F(DialogRoads, ManageDevicesKeepsTheSettingsOfTheDevicesStillChecked) {
    {
        CDeviceSet set;
        set.Add(L"Receiver");
        set.Add(L"Player");
        // The current name is set before GetCurrentEntry is used, so that the colour and picture
        // below go to Receiver, the device that stays checked.
        set.SetCurrentName(L"Receiver");
        // This set overwrites the constructor's quiet configuration, so hints have to be turned
        // off again here.
        set.SetShowHints(FALSE);
        set.GetCurrentEntry().m_backgroundColor = RGB(1, 2, 3);
        set.GetCurrentEntry().m_picturePath = L"\\My Documents\\wood.bmp";
        ASSERT_TRUE(StoreToFile(set, ConfigurationPath().c_str()));
    }
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Manage devices...");
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog);
    HWND list = GetDlgItem(dialog, CSelectDeviceDlg::kListId);
    TapItem(list, ItemNamed(list, L"Player"), 3); // unchecked
    TapWindow(GetDlgItem(dialog, IDOK));
    EXPECT_FALSE(TopDialog());
    ASSERT_TRUE(Exit());
    auto written = ReadConfiguration();
    EXPECT_EQ(DeviceNames(*written), (std::vector<CString>{L"Receiver"}));
    // Receiver is the only device left, so the current entry is the one given these values before
    // the start.
    EXPECT_EQ(written->GetCurrentEntry().m_backgroundColor, RGB(1, 2, 3));
    EXPECT_EQ(written->GetCurrentEntry().m_picturePath, CString(L"\\My Documents\\wood.bmp"));
}

TEST_F(DialogRoads, ADeviceCreatedInManageDevicesIsListedKeptAndReadBack) {
    ASSERT_TRUE(Start());
    auto [selection, create] = OpenCreateDevice();
    ASSERT_TRUE(create);
    HWND name = EnabledEdit(create);
    ASSERT_TRUE(name);
    // The tap gives the edit field the focus; the typed text goes there.
    TapWindow(name);
    driver_.type_text(L"Amp");
    HWND type = GetDlgItem(create, 1000);
    SendMessageW(type, CB_SETCURSEL, 0, 0); // Receiver
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // cause is sent by hand.
    SendMessageW(create, WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(type));
    TapWindow(GetDlgItem(create, IDOK));
    // Comparing handles shows that the create dialog closed and that the same selection dialog,
    // not a new one, is on top.
    ASSERT_EQ(TopDialog(), selection) << "back in Select device";
    HWND list = GetDlgItem(selection, CSelectDeviceDlg::kListId);
    int amp = ItemNamed(list, L"Amp");
    ASSERT_GE(amp, 0) << "listed";
    // Being listed is not enough to join the set: this tap checks the new device.
    TapItem(list, amp, 3);
    TapWindow(GetDlgItem(selection, IDOK));
    ASSERT_TRUE(Exit());
    // The configuration started as Receiver, Player; it is expected back in alphabetical order
    // with Amp in front.
    EXPECT_EQ(DeviceNames(*ReadConfiguration()),
              (std::vector<CString>{L"Amp", L"Player", L"Receiver"}));
    CButtonLayout amplifier(L"", -1, DevicePath(L"Amp").c_str(), FALSE);
    CButtonLayout receiver(L"", -1, DevicePath(L"Receiver").c_str(), FALSE);
    EXPECT_EQ(amplifier.GetKind(), 0);
    // Amp was created with the Receiver type, so it should have as many buttons as the installed
    // Receiver.
    EXPECT_EQ(amplifier.GetButtons().GetCount(), receiver.GetButtons().GetCount());
}

TEST_F(DialogRoads, TheDeviceNameButtonOpensTheChooserAndATapOpensThatDevice) {
    ASSERT_TRUE(Start());
    Tap(POINT{40, 307}); // the device name in the command bar
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog);
    HWND list = GetDlgItem(dialog, CChooserDialog::kListId);
    RECT item{};
    // This is a list box, not a list view, so TapItem does not serve. Index 1 is Player, the
    // second name in the configuration.
    SendMessageW(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT p{item.left + 10, (item.top + item.bottom) / 2};
    ClientToScreen(list, &p);
    Tap(p);
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(Caption(), CString(L"Player"));
    EXPECT_EQ(Document()->GetPath(), CString(DevicePath(L"Player").c_str()));
}

TEST_F(DialogRoads, AKeyBoundInHardwareButtonsPressesItsButton) {
    WriteTv();
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Hardware buttons...");
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog);
    HWND keys = GetDlgItem(dialog, CHardwareButtonsDlg::kListId);
    ASSERT_EQ(SendMessageW(keys, LVM_GETITEMCOUNT, 0, 0), 6) << "the seeded shell keys";
    // 30 pixels in selects the first row, the key that is expected to be VK_APP1 below.
    TapItem(keys, 0, 30);
    HWND commands = GetDlgItem(dialog, CHardwareButtonsDlg::kCommandsId);
    // A start index of -1 searches the list from its first entry; with no match the result is
    // CB_ERR, which is negative and fails the next assertion.
    LRESULT power = SendMessageW(commands, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(L"Power"));
    ASSERT_GE(power, 0);
    SendMessageW(commands, CB_SETCURSEL, power, 0);
    TapWindow(GetDlgItem(dialog, CHardwareButtonsDlg::kSetId));
    // A posted message returns before the dialog has handled it, so the driver must run until idle
    // before the dialog can be expected to be gone.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    driver_.run_until_idle();
    ASSERT_FALSE(TopDialog());
    driver_.press_hardware_key(VK_APP1);
    EXPECT_EQ(ir::emitted(), kPowerCode) << "the key pressed the button";
    ASSERT_TRUE(Exit());
    EXPECT_EQ(ReadTv().FindByCommandName(L"Power").GetHardwareKey(), VK_APP1) << "saved";
}

TEST_F(DialogRoads, PropertiesAndAddButtonFromTheDesignMenus) {
    WriteTv();
    ASSERT_TRUE(Start());
    // Design mode comes first: the holds below are meant to open the design menus rather than work
    // the button.
    ChooseFromMenu(L"Design mode");
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Properties"));
    HoldOnPanel(40, 50); // on the Power button
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog) << "Button properties";
    HWND name = GetDlgItem(dialog, CButtonPropertiesDlg::kCommandNameId);
    // The old name is cleared, otherwise the typed text would be added to "Power".
    SetWindowTextW(name, L"");
    TapWindow(name);
    driver_.type_text(L"On/Off");
    TapWindow(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(TopDialog());

    driver_.respond(L"popup_menu", handheld::menus::choose(L"Add button..."));
    HoldOnPanel(150, 200); // free space
    dialog = TopDialog();
    ASSERT_TRUE(dialog) << "Select button";
    HWND x = GetDlgItem(dialog, CSelectButtonDlg::kXId);
    // Only X is replaced. The saved button should then have X 120 from this field and Y 200 from
    // the point held, which checks both sources at once.
    SetWindowTextW(x, L"");
    TapWindow(x);
    driver_.type_text(L"120");
    TapWindow(GetDlgItem(dialog, CSelectButtonDlg::kThreeDId));
    TapWindow(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(TopDialog());
    ASSERT_TRUE(Exit());

    CButtonLayout saved = ReadTv();
    EXPECT_EQ(saved.FindByCommandName(L"On/Off").GetCodeCount(), 1) << "renamed, codes kept";
    ASSERT_GE(saved.GetButtons().GetCount(), 2);
    // The new button is expected at the end of the list; the count check above makes sure that the
    // tail is not simply the renamed Power.
    const CButtonModel& added = saved.GetButtons().GetTail();
    EXPECT_EQ(added.GetX(), 120);
    EXPECT_EQ(added.GetY(), 200);
    // Flat faces carry this prefix, as FLAT_F1 does in WriteTv.
    EXPECT_NE(added.GetFace().Left(5), CString(L"FLAT_")) << "a 3D face";
}

} // namespace
} // namespace program_test
