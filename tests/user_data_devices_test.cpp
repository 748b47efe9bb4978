// The user's devices through the running program: a start never locks the user out, a deleted
// device stays deleted, and one name is one device. Each road starts from files as a user's
// handheld can hold them: a save cut between its two renames, a device file gone or damaged, a
// device named "." by an older "Create device", a ".qdv" and a ".ccf" of one name.
#include <cwchar>

#include "ccf/testing/ccf_showcase.h"
#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/menus/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "remote/views/device_file.h"
#include "tests/user_data_fixture.h"

namespace program_test {
namespace {

// GetNext returns the button at pos and moves pos on, so the for statement has no step of its own;
// pos turns null after the last button. The names keep the layout's order, so comparing two
// results also compares order, and a layout without buttons gives an empty vector.
std::vector<CString> KeyNames(const CButtonLayout& layout) {
    std::vector<CString> names;
    for (POSITION pos = layout.GetButtons().GetHeadPosition(); pos;)
        names.push_back(layout.GetButtons().GetNext(pos).GetKeyName());
    return names;
}

// StartWith puts back the receiver's file and deletes "..qdv" before it calls prepare, so no entry
// inherits the state of the one before it. The name is then written both as the only configured
// device and as the current one.
const UnopenableDevice kUnopenable[] = {
    {"missing", L"Receiver",
     [](const handheld::testing::TempDevice&, const std::string&) {
         DeleteFileW(DevicePath(L"Receiver").c_str());
     }},
    {"damaged", L"Receiver",
     [](const handheld::testing::TempDevice& device, const std::string&) {
         // Overwrites the good file that StartWith has just restored: the path still exists, but
         // its content is no device.
         device.write_file(DevicePath(L"Receiver"), "not a remote device");
     }},
    {"named \".\"", L".",
     [](const handheld::testing::TempDevice& device, const std::string& receiver) {
         // What "Create device" used to write for the name ".".
         device.write_file(kDevices + L"..qdv", receiver);
     }},
};

TEST_F(UserData, StartAfterInterruptedSaveShowsThatDeviceWithItsButtonsWhole) {
    const std::wstring player = DevicePath(L"Player");
    // Loaded while the file is still in place, as the reference for the names and the count
    // compared after the start.
    CButtonLayout original(L"", -1, player.c_str(), FALSE);
    ASSERT_GT(original.GetButtons().GetCount(), 1);
    // The save stopped after the old file moved away and before the new one moved in.
    const std::string bytes = device_.read_file(player);
    // Both leftovers hold the same bytes, so the checks below pass whichever of the two the device
    // is recovered from.
    device_.write_file(player + L".old", bytes);
    device_.write_file(player + L".new", bytes);
    ASSERT_TRUE(DeleteFileW(player.c_str()));
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Player");
    handheld::message_boxes::clear();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Caption(), CString(L"Player"));
    EXPECT_EQ(Document()->GetPath(), CString(player.c_str()));
    auto* shown = dynamic_cast<CRemoteDeviceFile*>(Document()->GetDeviceFile());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(KeyNames(shown->GetLayout()), KeyNames(original));
    // Compared while the program still runs, so a save made on the way out can't be what put the
    // file back.
    EXPECT_EQ(device_.read_file(player), bytes);
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(Exit());
    EXPECT_EQ(driver_.exit_code(), 0);
    // Loads the file from disk once more, since leaving the program may have written it again.
    EXPECT_EQ(CButtonLayout(L"", -1, player.c_str(), FALSE).GetButtons().GetCount(),
              original.GetButtons().GetCount());
}

TEST_F(UserData, StartWhoseDeviceCannotBeOpenedNamesItAndAnotherChoiceStarts) {
    for (const UnopenableDevice& state : kUnopenable) {
        SCOPED_TRACE(state.what);
        StartWith(state);
        // StartWith returns with "Select device" open, and its configuration named only the device
        // that can't be opened. Player is there to tick because its file is in the devices folder.
        ToggleCheck(DeviceList(), L"Player");
        TapButton(IDOK);
        ASSERT_NE(Frame(), nullptr) << "the program runs";
        EXPECT_FALSE(TopDialog());
        EXPECT_EQ(Caption(), CString(L"Player"));
        EXPECT_TRUE(app_->HasStarted());
        ASSERT_TRUE(Exit());
        EXPECT_EQ(driver_.exit_code(), 0);
        // Exactly one name is expected: choosing Player also drops the unopenable device from the
        // saved set.
        EXPECT_EQ(DeviceNames(*ReadConfiguration()), std::vector<CString>{L"Player"});
        EndRun();
    }
}

TEST_F(UserData, StartWhoseDeviceCannotBeOpenedEndsOnlyWhenTheUserCancels) {
    for (const UnopenableDevice& state : kUnopenable) {
        SCOPED_TRACE(state.what);
        StartWith(state);
        TapButton(IDCANCEL);
        // There is no main window to leave through Exit at this point, so the test waits for the
        // program's thread to end by itself.
        ASSERT_TRUE(driver_.wait_for_exit());
        EXPECT_FALSE(app_->HasStarted());
        EXPECT_TRUE(app_->WasNoDeviceChosen());
        EXPECT_EQ(DeviceNames(*ReadConfiguration()), std::vector<CString>{state.name}) << "kept";
        EndRun();
    }
}

TEST_F(UserData, CreateDeviceRefusesNamesOfDotsOrEndingInADot) {
    ASSERT_TRUE(Start());
    auto [selection, create] = OpenCreateDevice();
    ASSERT_TRUE(create);
    HWND name = EnabledEdit(create);
    ASSERT_TRUE(name);
    HWND type = GetDlgItem(create, 1000);
    SendMessageW(type, CB_SETCURSEL, 0, 0); // Receiver
    // CB_SETCURSEL doesn't notify the parent window, so the test sends the CBN_SELCHANGE that a
    // user's choice would have caused.
    SendMessageW(create, WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(type));
    // The file name is the device name plus ".qdv", so "." would become "..qdv", the very file of
    // the third kUnopenable state.
    for (const wchar_t* refused : {L".", L"..", L"a."}) {
        SCOPED_TRACE(CString(refused).GetString());
        handheld::message_boxes::clear();
        // The dialog stays open after a refusal, so the name typed in the last round has to be
        // removed before the next one is typed.
        SetWindowTextW(name, L"");
        TapWindow(name);
        driver_.type_text(refused);
        TapButton(IDOK);
        auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        // rfind with position 0 can match only at the very start, so this is a prefix test: 0 on a
        // match, npos otherwise.
        EXPECT_EQ(messages[0].rfind(L"A device name can't hold a path separator, two dots", 0), 0u)
            << "WAR_20";
        EXPECT_EQ(TopDialog(), create) << "Create device stays";
        EXPECT_FALSE(device_.exists(kDevices + refused + L".qdv"));
    }
    // Two dialogs are stacked: the first Cancel uncovers "Select device", the second closes that
    // one too.
    TapButton(IDCANCEL);
    EXPECT_EQ(TopDialog(), selection);
    TapButton(IDCANCEL);
    EXPECT_EQ(Caption(), CString(L"Receiver"));
}

// The shown device asks to be saved when it is left (design mode); once its file is deleted in
// "Select device" that save must not bring it back, whether the dialog ends with OK or Cancel.
TEST_F(UserData, DeletedShownDeviceStaysDeletedAfterOkOrCancelAndExit) {
    // Kept in memory because the first round deletes the file and the second needs it again.
    const std::string receiver = device_.read_file(DevicePath(L"Receiver"));
    for (UINT ending : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(ending == IDOK ? "OK" : "Cancel");
        device_.write_file(DevicePath(L"Receiver"), receiver);
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
        ASSERT_TRUE(Start());
        ChooseFromMenu(L"Design mode");
        // Without a pending save the rest of the test would prove nothing, as no write could bring
        // the file back.
        ASSERT_TRUE(Document()->IsSaveRequested());
        ChooseFromMenu(L"Manage devices...");
        ASSERT_TRUE(DeviceList());
        DeleteItem(DeviceList(), L"Receiver");
        EXPECT_EQ(ItemNamed(DeviceList(), L"Receiver"), -1);
        EXPECT_FALSE(device_.exists(DevicePath(L"Receiver")));
        TapButton(ending);
        EXPECT_FALSE(TopDialog());
        EXPECT_EQ(Caption(), CString(L"Player")) << "a device still in the set";
        // The file is looked for after the deletion, after the dialog closes and after the exit,
        // because the pending save could recreate it at any of these points.
        EXPECT_FALSE(device_.exists(DevicePath(L"Receiver")));
        ASSERT_TRUE(Exit());
        EXPECT_EQ(driver_.exit_code(), 0);
        EXPECT_FALSE(device_.exists(DevicePath(L"Receiver")));
        EXPECT_EQ(DeviceNames(*ReadConfiguration()), std::vector<CString>{L"Player"});
        driver_.stop();
        app_.reset();
    }
}

TEST_F(UserData, DeletingTheOnlyDeviceRunsSelectDeviceUntilAnotherIsShown) {
    // Narrows the set to one device. Player's file stays on disk, so it can still be listed and
    // ticked further down.
    WriteQuietConfiguration({L"Receiver"}, L"Receiver");
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Design mode");
    ChooseFromMenu(L"Manage devices...");
    DeleteItem(DeviceList(), L"Receiver");
    TapButton(IDOK);
    ASSERT_TRUE(DeviceList()) << "nothing left to show: Select device runs again";
    EXPECT_FALSE(device_.exists(DevicePath(L"Receiver")));
    ToggleCheck(DeviceList(), L"Player");
    TapButton(IDOK);
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(Caption(), CString(L"Player"));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(driver_.exit_code(), 0);
    EXPECT_FALSE(device_.exists(DevicePath(L"Receiver")));
    EXPECT_EQ(DeviceNames(*ReadConfiguration()), std::vector<CString>{L"Player"});
}

TEST_F(UserData, AQdvAndACcfOfOneNameAreOneDeviceThatNextAndPreviousVisitOnce) {
    const ccftest::Written ccf = ccftest::WriteCcf(ccftest::ShowcaseFile(true));
    // Receiver.qdv is already in the folder, so both kinds of file now share one name.
    device_.write_file(kDevices + L"Receiver.ccf", std::string(ccf.bytes.begin(), ccf.bytes.end()));
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Manage devices...");
    ASSERT_TRUE(DeviceList());
    EXPECT_EQ(ListedNames(DeviceList()), (std::vector<std::wstring>{L"Player", L"Receiver"}));
    TapButton(IDOK);
    // The fixture configured Receiver before Player; after OK the set has the order of the list
    // instead.
    EXPECT_EQ(DeviceNames(app_->GetDeviceSet()), (std::vector<CString>{L"Player", L"Receiver"}));
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_EQ(Document()->GetPath(), CString(DevicePath(L"Receiver").c_str())) << ".qdv first";
    // From Receiver the first tap wraps round to Player. Were the two files counted as two
    // devices, Receiver would show up twice in a row.
    EXPECT_EQ(Captions(kNextButton, 3), (std::vector<CString>{L"Player", L"Receiver", L"Player"}));
    // Starts from Player, where the three taps on Next ended.
    EXPECT_EQ(Captions(kPreviousButton, 2), (std::vector<CString>{L"Receiver", L"Player"}));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(DeviceNames(*ReadConfiguration()), (std::vector<CString>{L"Player", L"Receiver"}));
}

// A configuration written before names were kept once: read with each name once.
TEST_F(UserData, AConfigurationNamingADeviceTwiceVisitsItOnce) {
    // "QvC", version 1, no flags (hints off), three entries, the current name, the entries, an
    // empty port name and rotation 0, as the file's tables lay them out.
    auto text = [](const std::u16string& s) {
        std::string bytes;
        // The length is counted in bytes, not characters: "Receiver" has 8 units and gives 16,
        // then a zero byte, then each unit with its low byte first. A single byte holds the
        // length, so a text may have at most 127 units; an empty one is just two zero bytes.
        bytes += static_cast<char>(s.size() * 2);
        bytes += '\0';
        for (char16_t unit : s) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    };
    // The explicit size of 8 is needed because the literal contains zero bytes; without it the
    // string would end after the version byte. The count of 3 includes the repeated Receiver.
    std::string file("QvC\x01\x00\x00\x03\x00", 8);
    file += text(u"Receiver");
    for (const char16_t* name : {u"Receiver", u"Receiver", u"Player"})
        file += std::string("\x00\x00", 2) + text(name) + text(u"") + text(u"") +
                std::string("\xC8\xC8\xC8\x00", 4);
    file += text(u"") + std::string(4, '\0');
    device_.write_file(ConfigurationPath(), file);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    // The entries are Receiver, Receiver, Player, yet the first tap already reaches Player: the
    // repeated entry is no stop of its own.
    EXPECT_EQ(Captions(kNextButton, 3), (std::vector<CString>{L"Player", L"Receiver", L"Player"}));
    EXPECT_EQ(Captions(kPreviousButton, 2), (std::vector<CString>{L"Receiver", L"Player"}));
    ASSERT_TRUE(Exit());
    // No dialog rebuilt the set here, so the order is the configuration's own, with Receiver at
    // its first place.
    EXPECT_EQ(DeviceNames(*ReadConfiguration()), (std::vector<CString>{L"Receiver", L"Player"}));
}

} // namespace
} // namespace program_test
