// "Select device", its list's "Delete", "Create device" and the device chooser, driven by taps
// and typed text; the device files and the device set are checked after each.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/menus/menus.h"
#include "platform/user/message_box.h"
#include "remote/app/module_paths.h"
#include "remote/dialogs/create_device_dlg.h"
#include "remote/dialogs/device_chooser_dlg.h"
#include "remote/dialogs/device_files.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/dialogs/tests/dialog_fixture.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "remote/model/tests/cstring_printer.h"

namespace dialogs_test {
namespace {

using handheld::screen::Orientation;

// Copies the names in the set's own order, which the tests compare as well as the content.
std::vector<CString> SetNames(CQuilApp& app) {
    std::vector<CString> names;
    const auto& devices = app.GetDeviceSet().GetDevices();
    for (POSITION pos = devices.GetHeadPosition(); pos;)
        names.push_back(devices.GetNext(pos).m_name);
    return names;
}

// Puts five files in Devices: three ".qdv" files of kinds 0, 1 and 100, one ".ccf" and a text file
// that must not be listed. Only TV and DVD belong to the set, and TV is current.
class SelectDeviceTest : public DialogTest {
  protected:
    SelectDeviceTest() {
        WriteDevice(L"TV", 0);
        WriteDevice(L"DVD", 1);
        WriteDevice(L"Lights", 100);
        device.write_file(L"\\Program Files\\ZirkRemote\\Devices\\Home.ccf", "CCF");
        device.write_file(L"\\Program Files\\ZirkRemote\\Devices\\notes.txt", "not a device");
        app.AddDevice(L"TV");
        app.AddDevice(L"DVD");
        // The current name comes first, because the next two lines write to whichever entry is
        // current.
        app.GetDeviceSet().SetCurrentName(L"TV");
        app.GetCurrentDeviceEntry().m_picturePath = L"\\My Documents\\wood.bmp";
        app.GetCurrentDeviceEntry().m_backgroundColor = RGB(10, 20, 30);
    }

    // Keeps the list's window, so the helpers below still reach it while another dialog is on top.
    void OpenSelect() {
        Open([] { return std::make_unique<CSelectDeviceDlg>(); });
        list_ = Control(CSelectDeviceDlg::kListId);
        ASSERT_TRUE(list_);
    }

    int ItemNamed(const std::wstring& name) const {
        for (int i = 0; i < ListItemCount(list_); ++i) {
            if (ListItemText(list_, i) == name)
                return i;
        }
        return -1;
    }

    // The list view keeps the number of the state image in bits 12 to 15, where 1 is an empty box
    // and 2 a checked one: 0x2000 >> 12 = 2.
    bool Checked(int item) const {
        auto state = SendMessageW(list_, LVM_GETITEMSTATE, item, LVIS_STATEIMAGEMASK);
        return (state >> 12) == 2;
    }

    // Three pixels from the left edge hits the check box rather than the name.
    void ToggleCheck(int item) { TapListItem(list_, item, 3); }

    HWND list_ = nullptr;
};

TEST_F(SelectDeviceTest, ListsEveryDeviceFileSortedWithTheSetChecked) {
    OpenSelect();
    std::vector<std::wstring> names;
    std::vector<bool> checks;
    for (int i = 0; i < ListItemCount(list_); ++i) {
        names.push_back(ListItemText(list_, i));
        checks.push_back(Checked(i));
    }
    // The names are sorted, so the set's order, TV before DVD, does not show here.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"DVD", L"Home", L"Lights", L"TV"}));
    EXPECT_EQ(checks, (std::vector<bool>{true, false, false, true}));
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    std::vector<int> images;
    for (int i = 0; i < ListItemCount(list_); ++i) {
        item.iItem = i;
        SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        images.push_back(item.iImage);
    }
    // Images follow the sorted names: DVD is a player (1), Home a ".ccf" (2), Lights custom (2)
    // and TV a receiver (0).
    EXPECT_EQ(images, (std::vector<int>{1, 2, 2, 0})) << "player, CCF, custom, receiver";
    ExpectScreen("select_device");
    Turn(Orientation::landscape);
    ExpectScreen("select_device");
}

TEST_F(SelectDeviceTest, OkMakesTheCheckedDevicesTheSetAndKeepsTheirSettings) {
    OpenSelect();
    ToggleCheck(ItemNamed(L"Home"));
    ToggleCheck(ItemNamed(L"DVD"));
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    // The new set follows the order of the list, so Home comes before TV although TV was in the
    // set first.
    EXPECT_EQ(SetNames(app), (std::vector<CString>{L"Home", L"TV"}));
    EXPECT_EQ(app.GetCurrentDeviceName(), CString(L"TV"));
    // The picture and colour show that a device that stays checked keeps its entry, rather than
    // getting a new one with default settings.
    EXPECT_EQ(app.GetCurrentDeviceEntry().m_picturePath, CString(L"\\My Documents\\wood.bmp"));
    EXPECT_EQ(app.GetCurrentDeviceEntry().m_backgroundColor, RGB(10, 20, 30));
}

// TV leaves the set, so its place as current device goes to the first name still checked in the
// list, DVD.
TEST_F(SelectDeviceTest, UncheckingTheCurrentDeviceMakesTheFirstCheckedOneCurrent) {
    OpenSelect();
    ToggleCheck(ItemNamed(L"TV"));
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(app.GetCurrentDeviceName(), CString(L"DVD"));
}

TEST_F(SelectDeviceTest, CancelLeavesTheSetAsItWas) {
    OpenSelect();
    ToggleCheck(ItemNamed(L"Home"));
    Tap(Control(IDCANCEL));
    EXPECT_EQ(Result(), IDCANCEL);
    EXPECT_EQ(SetNames(app), (std::vector<CString>{L"TV", L"DVD"}));
}

// An empty choice is accepted and not refused: the set becomes empty and so does the current name.
TEST_F(SelectDeviceTest, NothingCheckedLeavesNoCurrentDevice) {
    OpenSelect();
    ToggleCheck(ItemNamed(L"TV"));
    ToggleCheck(ItemNamed(L"DVD"));
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    EXPECT_TRUE(SetNames(app).empty());
    EXPECT_TRUE(app.GetCurrentDeviceName().IsEmpty());
}

TEST_F(SelectDeviceTest, AQdvAndACcfOfOneNameAreOneItemAndDeleteRemovesBoth) {
    // Written before the dialog opens, because the list is read then. The fixture has already put
    // "Home.ccf" there.
    WriteDevice(L"Home", 0); // a ".qdv" beside the ".ccf" of the same name
    app.AddDevice(L"Home");
    OpenSelect();
    ASSERT_EQ(ListItemCount(list_), 4) << "one item per name";
    int home = ItemNamed(L"Home");
    ASSERT_GE(home, 0);
    EXPECT_TRUE(Checked(home));
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = home;
    SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The ".qdv" decides the image: the ".ccf" alone would give 2, as in the sorted list above.
    EXPECT_EQ(item.iImage, 0) << "the receiver file, which the name opens";

    // The menu's answer must be registered before the long press that opens the menu.
    driver.respond(L"popup_menu", handheld::menus::choose(L"Delete"));
    HoldListItem(list_, home);
    EXPECT_EQ(ItemNamed(L"Home"), -1);
    EXPECT_FALSE(device.exists(L"\\Program Files\\ZirkRemote\\Devices\\Home.ccf"));
    EXPECT_FALSE(device.exists(L"\\Program Files\\ZirkRemote\\Devices\\Home.qdv"));
    EXPECT_FALSE(app.HasDevice(L"Home")) << "without a file it leaves the set";
    EXPECT_TRUE(handheld::message_boxes::shown().empty()) << "Delete asks nothing";
}

// A save that stopped between its two renames leaves "<name>.qdv.old" and no "<name>.qdv": the
// list puts it back. A file whose name the program would refuse to open is not offered.
TEST_F(SelectDeviceTest, AnInterruptedSaveIsPutBackAndUnopenableNamesAreNotListed) {
    const std::wstring folder = L"\\Program Files\\ZirkRemote\\Devices\\";
    // The bytes are kept before the file is deleted, to prove later that the restored file is the
    // same.
    std::string dvd = device.read_file(folder + L"DVD.qdv");
    device.write_file(folder + L"DVD.qdv.old", dvd);
    device.write_file(folder + L"DVD.qdv.new", dvd);
    ASSERT_TRUE(DeleteFileW((folder + L"DVD.qdv").c_str()));
    // This is the name "." with the extension ".qdv". The content is that of a good device, so
    // only the name can keep it out of the list.
    device.write_file(folder + L"..qdv", device.read_file(folder + L"TV.qdv"));
    OpenSelect();
    std::vector<std::wstring> names;
    for (int i = 0; i < ListItemCount(list_); ++i)
        names.push_back(ListItemText(list_, i));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"DVD", L"Home", L"Lights", L"TV"}));
    EXPECT_EQ(device.read_file(folder + L"DVD.qdv"), dvd);
    EXPECT_FALSE(device.exists(folder + L"DVD.qdv.old"));
}

// Opens "Create device" on top of "Select device", so that the tests also see the list beneath
// after a device is made.
class CreateDeviceTest : public SelectDeviceTest {
  protected:
    void OpenCreate() {
        OpenSelect();
        Tap(Control(CSelectDeviceDlg::kCreateId));
        // The list's parent is "Select device", so any other dialog on top must be the new one.
        ASSERT_NE(TopDialog(), GetParent(list_)) << "Create device is on top";
        name_ = ControlOfClass(L"Edit", 0);
        path_ = ControlOfClass(L"Edit", 1);
    }

    // An empty name or a negative type leaves that field untouched, which lets a case omit a
    // required value.
    void Fill(const std::wstring& name, int type) {
        if (!name.empty())
            TypeInto(name_, name);
        if (type >= 0)
            ChooseInCombo(Control(CCreateDeviceDlg::kTypeId), type);
    }

    bool CreateIsOpen() const { return TopDialog() && TopDialog() != GetParent(list_); }

    HWND name_ = nullptr;
    HWND path_ = nullptr;
};

// The type is the position in the combo and the kind is what the file stores: position 2 is kind
// 100.
TEST_F(CreateDeviceTest, ReceiverPlayerAndCustomBecomeDeviceFilesWithTheirButtons) {
    struct Case {
        const wchar_t* name;
        int type;
        LONG kind;
    } cases[] = {{L"Amp", 0, 0}, {L"Blu-ray", 1, 1}, {L"Fan", 2, 100}};
    OpenCreate();
    for (const Case& c : cases) {
        if (!CreateIsOpen())
            Tap(Control(CSelectDeviceDlg::kCreateId));
        // Each round opens a new dialog, so the handle of the previous one's field is no longer
        // valid.
        name_ = ControlOfClass(L"Edit", 0);
        Fill(c.name, c.type);
        Tap(Control(IDOK));
        ASSERT_FALSE(CreateIsOpen()) << "created";
        CString path = GetDeviceFilePath(c.name, L".qdv");
        EXPECT_EQ(GetDeviceFileType(path), c.kind);
        // Kind -1 together with a path reads the device from its file. The second layout is built
        // from the kind alone and supplies the number of buttons to expect.
        CButtonLayout read(c.name, -1, path, FALSE);
        CButtonLayout defaults(c.name, c.kind, L"", FALSE);
        EXPECT_EQ(read.GetButtons().GetCount(), defaults.GetButtons().GetCount()) << c.name;
        EXPECT_GE(ItemNamed(c.name), 0) << "listed again";
        // A new device is listed but not checked, so it joins the set only when the user checks
        // it.
        EXPECT_FALSE(Checked(ItemNamed(c.name)));
    }
    EXPECT_TRUE(Checked(ItemNamed(L"TV"))) << "the check marks stay";
}

TEST_F(CreateDeviceTest, ACustomDeviceFromATemplateCopiesItsButtonsWithOrWithoutCodes) {
    CButtonLayout source(L"Source", 0, L"", FALSE);
    CButtonModel& first = source.GetButtons().GetHead();
    // Gives the first button a name and one code, the two things that copying without codes must
    // leave out.
    first.SetSingleCode(L"Power", CIrCode());
    ASSERT_TRUE(StoreToFile(source, GetDeviceFilePath(L"Source", L".qdv")));
    for (bool withoutCodes : {false, true}) {
        OpenCreate();
        std::wstring name = withoutCodes ? L"Bare" : L"Copy";
        Fill(name, 2);
        Tap(Control(CCreateDeviceDlg::kTemplateId));
        // A template fixes the type to custom, so the choice is locked while the box is ticked.
        EXPECT_FALSE(IsWindowEnabled(Control(CCreateDeviceDlg::kTypeId))) << "type locked";
        if (withoutCodes)
            Tap(Control(CCreateDeviceDlg::kCopyId));
        TypeInto(path_, std::wstring(GetDeviceFilePath(L"Source", L".qdv")));
        Tap(Control(IDOK));
        ASSERT_FALSE(CreateIsOpen());
        CButtonLayout read(name.c_str(), -1, GetDeviceFilePath(name.c_str(), L".qdv"), FALSE);
        CButtonLayout original(L"Source", -1, GetDeviceFilePath(L"Source", L".qdv"), FALSE);
        // The copy may hold more buttons than the source but not fewer, and its first one must
        // match the source's first.
        ASSERT_GE(read.GetButtons().GetCount(), original.GetButtons().GetCount());
        const CButtonModel& copied = read.GetButtons().GetHead();
        EXPECT_EQ(copied.GetFace(), original.GetButtons().GetHead().GetFace());
        EXPECT_EQ(copied.GetX(), original.GetButtons().GetHead().GetX());
        EXPECT_EQ(copied.GetCodeCount(), withoutCodes ? 0 : 1);
        EXPECT_EQ(copied.GetCommandName(), CString(withoutCodes ? L"" : L"Power"));
        // Closes "Select device" and collects its result, so that the next round can open it
        // again.
        Tap(Control(IDCANCEL));
        Result();
    }
}

// Cases without a message expect the text on forbidden names, recognised by the words "two dots".
// The rest lack a required value.
TEST_F(CreateDeviceTest, BadInputIsRefusedWithAMessageAndWritesNothing) {
    struct Case {
        const char* what;
        std::wstring name;
        int type;
        const wchar_t* message;
    } cases[] = {
        {"empty name", L"", 0, L"Set all necessary values"},
        {"no type", L"Radio", -1, L"Set all necessary values"},
        {"backslash", L"..\\..\\Windows\\evil", 0, nullptr},
        {"slash", L"a/b", 0, nullptr},
        {"colon", L"C:radio", 0, nullptr},
        {"dots", L"..", 0, nullptr},
        {"one dot", L".", 0, nullptr},
        {"three dots", L"...", 0, nullptr},
        {"a dot at the end", L"a.", 0, nullptr},
        {"a blank at the end", L"Radio ", 0, nullptr},
        {"star", L"TV*", 0, nullptr},
    };
    OpenCreate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the earlier messages so that each case must bring exactly one of its own.
        handheld::message_boxes::clear();
        // The dialog stays open through all cases, so the name and the type are emptied first.
        // Otherwise the "no type" case would inherit the type of the case before it.
        SetWindowTextW(name_, L"");
        SendMessageW(Control(CCreateDeviceDlg::kTypeId), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        Fill(c.name, c.type);
        Tap(Control(IDOK));
        ASSERT_EQ(handheld::message_boxes::shown().size(), 1u);
        if (c.message)
            EXPECT_EQ(handheld::message_boxes::shown()[0].text, c.message);
        else
            EXPECT_NE(handheld::message_boxes::shown()[0].text.find(L"two dots"),
                      std::wstring::npos);
        EXPECT_TRUE(CreateIsOpen()) << "the dialog stays";
    }
    EXPECT_FALSE(device.exists(L"\\Windows\\evil.qdv"));
    // Counts the entries in Devices: the five that the fixture wrote must be the only ones.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(L"\\Program Files\\ZirkRemote\\Devices\\*", &found);
    int files = 0;
    do {
        ++files;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(files, 5) << "nothing new in Devices";
}

TEST_F(CreateDeviceTest, AnExistingNameIsReplacedOnlyWhenTheUserSaysYes) {
    std::string before = DeviceBytes(L"TV.qdv");
    OpenCreate();
    Fill(L"TV", 1);
    // With the answer No the dialog stays open and keeps its fields, so the second OK below
    // repeats the same request with Yes.
    driver.answer_message_box(IDNO);
    Tap(Control(IDOK));
    EXPECT_TRUE(CreateIsOpen());
    EXPECT_EQ(DeviceBytes(L"TV.qdv"), before);
    driver.answer_message_box(IDYES);
    Tap(Control(IDOK));
    EXPECT_FALSE(CreateIsOpen());
    EXPECT_EQ(GetDeviceFileType(GetDeviceFilePath(L"TV", L".qdv")), 1) << "now a player";
}

TEST_F(CreateDeviceTest, AFileThatCannotBeWrittenIsReportedAndKept) {
    CString path = GetDeviceFilePath(L"TV", L".qdv");
    // A read-only file makes the write fail after the user has agreed to replace it.
    ASSERT_TRUE(SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    std::string before = DeviceBytes(L"TV.qdv");
    OpenCreate();
    Fill(L"TV", 1);
    driver.answer_message_box(IDYES);
    Tap(Control(IDOK));
    auto boxes = handheld::message_boxes::shown();
    // The first box asks about replacing the file and the second reports the failure, so the text
    // is checked in the second.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"The device file can't be written.");
    EXPECT_TRUE(CreateIsOpen());
    EXPECT_EQ(DeviceBytes(L"TV.qdv"), before);
}

TEST_F(CreateDeviceTest, CustomUnlocksOnlyTheTemplateBox) {
    OpenCreate();
    HWND useTemplate = Control(CCreateDeviceDlg::kTemplateId);
    EXPECT_FALSE(IsWindowEnabled(useTemplate));
    // Position 2 is the custom type. Copy and browse stay disabled because they depend on the
    // template box, which is still unticked.
    ChooseInCombo(Control(CCreateDeviceDlg::kTypeId), 2);
    EXPECT_TRUE(IsWindowEnabled(useTemplate));
    EXPECT_FALSE(IsWindowEnabled(Control(CCreateDeviceDlg::kCopyId)));
    EXPECT_FALSE(IsWindowEnabled(Control(CCreateDeviceDlg::kBrowseId)));
    TypeInto(name_, L"Fan");
    ExpectScreen("create_device");
    Turn(Orientation::landscape);
    ExpectScreen("create_device");
}

// The chooser works from the set alone, so no device files are written here. DVD is current at
// index 1, which differs from a default selection of the first row.
class DeviceChooserTest : public DialogTest {
  protected:
    DeviceChooserTest() {
        for (const wchar_t* name : {L"TV", L"DVD", L"Radio"})
            app.AddDevice(name);
        app.GetDeviceSet().SetCurrentName(L"DVD");
    }
};

TEST_F(DeviceChooserTest, ListsTheSetWithTheCurrentDeviceAndATapChooses) {
    Open([] { return std::make_unique<CDeviceChooserDlg>(); });
    HWND list = Control(CChooserDialog::kListId);
    ASSERT_TRUE(list);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    ExpectScreen("device_chooser");
    Turn(Orientation::landscape);
    ExpectScreen("device_chooser");
    RECT item{};
    // Measured after the turn, because the row's rectangle belongs to the layout now on the
    // screen.
    SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    Tap(list, item.left + 10, (item.top + item.bottom) / 2);
    // A tap on a row closes the chooser at once with 0, not IDOK. The choice itself is read from
    // the current device.
    EXPECT_EQ(Result(), 0);
    EXPECT_EQ(app.GetCurrentDeviceName(), CString(L"Radio"));
}

TEST_F(DeviceChooserTest, OkWithNothingSelectedDoesNothing) {
    // Removes the fixture's devices, so the tap below finds no row to select.
    app.ClearDevices();
    Open([] { return std::make_unique<CDeviceChooserDlg>(); });
    Tap(Control(CChooserDialog::kListId));
    SendMessageW(TopDialog(), WM_COMMAND, IDOK, 0);
    // Lets posted messages run first, so that a close still on its way would be seen by the check.
    driver.run_until_idle();
    EXPECT_TRUE(TopDialog()) << "the chooser stays open";
}

} // namespace
} // namespace dialogs_test
