// The last item of every long list of the program is reached with the stylus alone: the lists
// show their scroll bar when their items overflow, and taps on its arrows and track or a drag of
// its thumb bring the last item into view, where a tap takes it. No key is pressed.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>

#include "platform/kernel/files.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/button_properties_dlg.h"
#include "remote/dialogs/create_device_dlg.h"
#include "remote/dialogs/file_browser_state.h"
#include "remote/dialogs/hardware_buttons_dlg.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/dialogs/select_label_dlg.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

using handheld::screen::Orientation;

constexpr int kBar = 13; // the bar's width and its arrows' height

// The stylus on a list's bar: its arrows, its track and its thumb, in screen points.
class BarOf {
  public:
    explicit BarOf(HWND list) : list_(list) { GetWindowRect(list, &window_); }
    bool shown() const { return (GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL) != 0; }
    int x() const { return window_.right - 1 - kBar / 2; }
    POINT up_arrow() const { return POINT{x(), window_.top + 1 + kBar / 2}; }
    POINT down_arrow() const { return POINT{x(), window_.bottom - 1 - kBar / 2}; }
    // Just above the down arrow: the track below the thumb until the thumb reaches the end.
    POINT track_end() const { return POINT{x(), window_.bottom - 1 - kBar - 2}; }
    // The thumb starts at the top of the track.
    POINT thumb_start() const { return POINT{x(), window_.top + 1 + kBar + 3}; }
    POINT past_the_end() const { return POINT{x(), window_.bottom + 30}; }

  private:
    HWND list_;
    RECT window_{};
};

RECT ClientRect(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r;
}

bool Inside(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.bottom > inner.top;
}

RECT ListItemRect(HWND list, int item, int part = LVIR_BOUNDS) {
    RECT r{};
    r.left = part;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    return r;
}

// Whether a list view's item lies whole below the header, in the client area.
bool ListItemShown(HWND list, int item) {
    RECT area = ClientRect(list);
    RECT first = ListItemRect(list, static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)));
    area.top = std::max<LONG>(area.top, first.top); // below a report view's header
    RECT r = ListItemRect(list, item);
    r.right = std::min(r.right, area.right);
    return Inside(area, r);
}

RECT TreeItemRect(HWND tree, HTREEITEM item) {
    RECT r{};
    std::memcpy(&r, &item, sizeof item); // the item comes in the rectangle
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)))
        return RECT{};
    return r;
}

int SelectedItem(HWND list) {
    return static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

class ListsBothWays : public ProgramTest, public ::testing::WithParamInterface<Orientation> {
  protected:
    bool Portrait() const { return GetParam() == Orientation::portrait; }

    void TearDown() override {
        for (int i = 0; i < 8; ++i) {
            HWND top = TopDialog();
            if (!top)
                break;
            PostMessageW(top, WM_COMMAND, IDCANCEL, 0);
            driver_.run_until_idle();
        }
    }

    // The main menu's item chosen from its button, which in landscape lies at the top right.
    void ChooseFromMenuHere(const std::wstring& item) {
        driver_.respond(L"popup_menu", handheld::menus::choose(item));
        Tap(Portrait() ? kMenuButton : POINT{306, 12});
    }

    bool StartTurned() {
        if (!Portrait())
            driver_.rotate(Orientation::landscape);
        return Start();
    }

    // Taps `where` until `shown` holds; false when it never does within a generous number of
    // taps (a list whose bar does not answer).
    bool TapUntil(const std::function<POINT()>& where, const std::function<bool()>& shown) {
        for (int taps = 0; taps < 60 && !shown(); ++taps)
            Tap(where());
        return shown();
    }

    void Drag(POINT from, POINT to) {
        driver_.drag(from, to);
        driver_.run_until_idle(std::chrono::seconds(120));
    }

    void TapClient(HWND window, POINT client) {
        ClientToScreen(window, &client);
        Tap(client);
    }

    // A device "TV" with one button, current and quiet.
    void WriteTv() {
        CButtonLayout tv(L"TV", 100, L"", FALSE);
        while (tv.GetButtons().GetCount() > 0)
            tv.RemoveButton(&tv.GetButtons().GetHead());
        LayoutRow row{RGB(40, 90, 200), 20, 30, 0, L"", L"FLAT_F1", L"LABEL1"};
        tv.AddButton(CButtonModel(row), nullptr);
        ASSERT_TRUE(StoreToFile(tv, DevicePath(L"TV").c_str()));
        WriteQuietConfiguration({L"TV", L"Receiver"}, L"TV");
    }

    HWND FileBrowser() const {
        auto found = driver_.find_window(L"", std::wstring(L"Open"));
        return found ? found->hwnd : nullptr;
    }

    // The sounds page's browse button opens the file browser on "\My Documents\Quodrem sounds".
    HWND OpenFileBrowser() {
        ChooseFromMenuHere(L"Settings...");
        if (!SettingsSheet())
            return nullptr;
        TapWindow(SettingsControl(1000)); // sounds on: their file can be chosen
        TapWindow(SettingsControl(1002));
        return FileBrowser();
    }
};

// Fifteen devices: the list shows fewer rows than that in either orientation.
TEST_P(ListsBothWays, LastDeviceOfSelectDeviceIsChecked) {
    WriteQuietConfiguration({L"Receiver"}, L"Receiver");
    for (int i = 1; i <= 13; ++i) {
        wchar_t name[16];
        swprintf(name, 16, L"Zone %02d", i);
        ASSERT_TRUE(CopyFileW(DevicePath(L"Player").c_str(), DevicePath(name).c_str(), FALSE));
    }
    ASSERT_TRUE(StartTurned());
    ChooseFromMenuHere(L"Manage devices...");
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog);
    HWND list = GetDlgItem(dialog, CSelectDeviceDlg::kListId);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 15);
    const int last = ItemNamed(list, L"Zone 13");
    ASSERT_EQ(last, 14) << "sorted last";
    EXPECT_FALSE(ListItemShown(list, last)) << "out of view at first";
    BarOf bar(list);
    ASSERT_TRUE(bar.shown()) << "fifteen devices overflow the list";

    // The thumb dragged to the end of the track shows the last rows.
    Drag(bar.thumb_start(), bar.past_the_end());
    ASSERT_TRUE(ListItemShown(list, last));
    RECT row = ListItemRect(list, last);
    TapClient(list, POINT{row.left + 8, (row.top + row.bottom) / 2}); // its check box
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, last, LVIS_STATEIMAGEMASK),
              static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2)))
        << "checked";
    TapWindow(GetDlgItem(dialog, IDOK));
    ASSERT_FALSE(TopDialog());
    EXPECT_TRUE(app_->HasDevice(L"Zone 13")) << "the checked device joined the set";
}

// The face library's labels fill more rows than the chooser shows in either orientation.
TEST_P(ListsBothWays, LastLabelOfSelectLabelIsSelected) {
    WriteTv();
    ASSERT_TRUE(StartTurned());
    ChooseFromMenuHere(L"Design mode");
    HoldOnPanel(POINT{25, 35}, L"Properties");
    HWND properties = TopDialog();
    ASSERT_TRUE(properties) << "Button properties";
    TapWindow(GetDlgItem(properties, CButtonPropertiesDlg::kLabelId));
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog && dialog != properties) << "Select label";
    HWND list = GetDlgItem(dialog, CSelectLabelDlg::kListId);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_GT(count, 30);
    const int last = count - 1;
    EXPECT_FALSE(ListItemShown(list, last));
    BarOf bar(list);
    ASSERT_TRUE(bar.shown());

    // A page at a time, by taps on the track below the thumb.
    ASSERT_TRUE(
        TapUntil([&] { return bar.track_end(); }, [&] { return ListItemShown(list, last); }));
    RECT icon = ListItemRect(list, last, LVIR_ICON);
    TapClient(list, POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
    EXPECT_EQ(SelectedItem(list), last);
    TapWindow(GetDlgItem(dialog, IDOK));
    EXPECT_EQ(TopDialog(), properties) << "the label was taken";
}

// The "Voice" page offers the names of the device's buttons: the drop-down opens several rows
// high with its bar, whose arrow brings the last name up for a tap.
TEST_P(ListsBothWays, LastNameOfTheVoiceDropDownIsPicked) {
    CButtonLayout tv(L"TV", 100, L"", FALSE);
    while (tv.GetButtons().GetCount() > 0)
        tv.RemoveButton(&tv.GetButtons().GetHead());
    for (int i = 1; i <= 12; ++i) {
        LayoutRow row{RGB(40, 90, 200), 20, static_cast<WORD>(20 * i), 0, L"", L"FLAT_F1", L""};
        CButtonModel button(row);
        wchar_t name[16];
        swprintf(name, 16, L"Channel %02d", i);
        button.SetCommandName(name);
        tv.AddButton(button, nullptr);
    }
    ASSERT_TRUE(StoreToFile(tv, DevicePath(L"TV").c_str()));
    WriteQuietConfiguration({L"TV", L"Receiver"}, L"TV");
    ASSERT_TRUE(StartTurned());
    ChooseFromMenuHere(L"Settings...");
    ASSERT_TRUE(SettingsSheet());
    ShowSettingsPage(2);
    HWND names = SettingsControl(1000);
    ASSERT_TRUE(names);
    const int count = static_cast<int>(SendMessageW(names, CB_GETCOUNT, 0, 0));
    ASSERT_GT(count, 8);
    TapWindow(names);
    ASSERT_TRUE(SendMessageW(names, CB_GETDROPPEDSTATE, 0, 0)) << "dropped down";
    HWND dropped = nullptr;
    for (const auto& child : handheld::user::child_windows(SettingsSheet()))
        if (child.class_name == L"ComboLBox" && child.visible)
            dropped = child.hwnd;
    ASSERT_TRUE(dropped);
    const int row = static_cast<int>(SendMessageW(dropped, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_GE(ClientRect(dropped).bottom, 4 * row) << "several rows, not one";
    BarOf bar(dropped);
    ASSERT_TRUE(bar.shown()) << "the names overflow the list";
    const int last = count - 1;
    auto shown = [&] {
        RECT r{};
        SendMessageW(dropped, LB_GETITEMRECT, static_cast<WPARAM>(last),
                     reinterpret_cast<LPARAM>(&r));
        return Inside(ClientRect(dropped), r);
    };
    ASSERT_TRUE(TapUntil([&] { return bar.down_arrow(); }, shown));
    EXPECT_TRUE(SendMessageW(names, CB_GETDROPPEDSTATE, 0, 0)) << "the bar keeps the list open";
    RECT r{};
    SendMessageW(dropped, LB_GETITEMRECT, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&r));
    TapClient(dropped, POINT{r.left + 10, (r.top + r.bottom) / 2});
    EXPECT_FALSE(SendMessageW(names, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(names, CB_GETCURSEL, 0, 0), last);
}

// "Create device" offers three device types: its drop-down shows them all without a bar, in
// landscape too, where the combo box is made one field high; the last is picked by a tap.
TEST_P(ListsBothWays, DeviceTypesDropDownWithoutABarAndTheLastIsPicked) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    ASSERT_TRUE(StartTurned());
    ChooseFromMenuHere(L"Manage devices...");
    HWND selection = TopDialog();
    ASSERT_TRUE(selection);
    TapWindow(GetDlgItem(selection, CSelectDeviceDlg::kCreateId));
    HWND create = TopDialog();
    ASSERT_TRUE(create && create != selection) << "Create device";
    HWND types = GetDlgItem(create, CCreateDeviceDlg::kTypeId);
    ASSERT_EQ(SendMessageW(types, CB_GETCOUNT, 0, 0), 3);
    TapWindow(types);
    ASSERT_TRUE(SendMessageW(types, CB_GETDROPPEDSTATE, 0, 0));
    HWND dropped = nullptr;
    for (const auto& child : handheld::user::child_windows(create))
        if (child.class_name == L"ComboLBox" && child.visible)
            dropped = child.hwnd;
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(BarOf(dropped).shown()) << "three types fit";
    RECT r{};
    SendMessageW(dropped, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    ASSERT_TRUE(Inside(ClientRect(dropped), r)) << "the third type is shown";
    TapClient(dropped, POINT{r.left + 10, (r.top + r.bottom) / 2});
    EXPECT_EQ(SendMessageW(types, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(create, CCreateDeviceDlg::kTemplateId)))
        << "\"Custom\" offers a template";
}

INSTANTIATE_TEST_SUITE_P(StylusReach, ListsBothWays,
                         ::testing::Values(Orientation::portrait, Orientation::landscape),
                         [](const ::testing::TestParamInfo<Orientation>& info) {
                             return info.param == Orientation::portrait ? "Portrait" : "Landscape";
                         });

class ListsInLandscape : public ListsBothWays {};

// In landscape the list of keys shows four of the six.
TEST_P(ListsInLandscape, HardwareButtonSixIsSelected) {
    WriteTv();
    ASSERT_TRUE(StartTurned());
    ChooseFromMenuHere(L"Hardware buttons...");
    HWND dialog = TopDialog();
    ASSERT_TRUE(dialog);
    HWND list = GetDlgItem(dialog, CHardwareButtonsDlg::kListId);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 6);
    EXPECT_FALSE(ListItemShown(list, 5));
    BarOf bar(list);
    ASSERT_TRUE(bar.shown());
    ASSERT_TRUE(TapUntil([&] { return bar.down_arrow(); }, [&] { return ListItemShown(list, 5); }));
    RECT row = ListItemRect(list, 5);
    TapClient(list, POINT{row.left + 30, (row.top + row.bottom) / 2});
    EXPECT_EQ(SelectedItem(list), 5);
    // And back up by the other arrow.
    ASSERT_TRUE(TapUntil([&] { return bar.up_arrow(); }, [&] { return ListItemShown(list, 0); }));
}

// Thirteen sound files: the browser's list shows a few rows of them in landscape.
TEST_P(ListsInLandscape, LastFileOfTheFileBrowserIsChosen) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    CreateDirectoryW(L"\\My Documents", nullptr);
    CreateDirectoryW(L"\\My Documents\\Quodrem sounds", nullptr);
    for (int i = 1; i <= 13; ++i) {
        wchar_t name[64];
        swprintf(name, 64, L"\\My Documents\\Quodrem sounds\\click%02d.wav", i);
        device_.write_file(name, "RIFF");
    }
    ASSERT_TRUE(StartTurned());
    HWND browser = OpenFileBrowser();
    ASSERT_TRUE(browser);
    HWND list = GetDlgItem(browser, kBrowserFileList);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 13);
    const int last = ItemNamed(list, L"click13.wav");
    ASSERT_EQ(last, 12);
    EXPECT_FALSE(ListItemShown(list, last));
    BarOf bar(list);
    ASSERT_TRUE(bar.shown());
    ASSERT_TRUE(
        TapUntil([&] { return bar.down_arrow(); }, [&] { return ListItemShown(list, last); }));
    RECT label = ListItemRect(list, last, LVIR_LABEL);
    TapClient(list, POINT{label.left + 10, (label.top + label.bottom) / 2});
    EXPECT_FALSE(FileBrowser()) << "one tap on a file chooses it";
    HWND soundFile = SettingsControl(1001);
    ASSERT_TRUE(soundFile);
    wchar_t chosen[MAX_PATH] = {};
    GetWindowTextW(soundFile, chosen, MAX_PATH);
    EXPECT_EQ(std::wstring(chosen), L"\\My Documents\\Quodrem sounds\\click13.wav");
}

// The folder tree opened on "\My Documents\Quodrem sounds" shows the root's folders with that
// branch open; in landscape its last folder lies below its window.
TEST_P(ListsInLandscape, LastFolderOfTheFileBrowserTreeIsOpened) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
    CreateDirectoryW(L"\\My Documents", nullptr);
    CreateDirectoryW(L"\\My Documents\\Quodrem sounds", nullptr);
    for (const wchar_t* folder : {L"\\My Documents\\Music", L"\\My Documents\\Pictures",
                                  L"\\My Documents\\Templates", L"\\Temp", L"\\Zeta"})
        CreateDirectoryW(folder, nullptr);
    ASSERT_TRUE(StartTurned());
    HWND browser = OpenFileBrowser();
    ASSERT_TRUE(browser);
    TapWindow(GetDlgItem(browser, kBrowserFolderCombo)); // the folder list opens the tree
    HWND tree = GetDlgItem(browser, kBrowserFolderTree);
    ASSERT_TRUE(IsWindowVisible(tree));
    const auto last =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_LASTVISIBLE, 0));
    ASSERT_TRUE(last);
    auto shown = [&] { return Inside(ClientRect(tree), TreeItemRect(tree, last)); };
    EXPECT_FALSE(shown()) << "below the tree's window at first";
    BarOf bar(tree);
    ASSERT_TRUE(bar.shown());
    // The tree opens scrolled to the current folder: the down arrow goes on from there.
    ASSERT_TRUE(TapUntil([&] { return bar.down_arrow(); }, shown));
    wchar_t name[MAX_PATH] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = last;
    item.pszText = name;
    item.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    RECT label = TreeItemRect(tree, last);
    TapClient(tree, POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2});
    EXPECT_FALSE(IsWindowVisible(tree)) << "a folder chosen in the tree closes it";
    wchar_t title[MAX_PATH] = {};
    GetWindowTextW(GetDlgItem(browser, kBrowserFolderCombo), title, MAX_PATH);
    EXPECT_EQ(std::wstring(title), std::wstring(name)) << "the last folder is the one shown";
    EXPECT_NE(std::wstring(name), L"Quodrem sounds");
}

INSTANTIATE_TEST_SUITE_P(StylusReach, ListsInLandscape, ::testing::Values(Orientation::landscape),
                         [](const ::testing::TestParamInfo<Orientation>&) {
                             return std::string("Landscape");
                         });

} // namespace
} // namespace program_test
