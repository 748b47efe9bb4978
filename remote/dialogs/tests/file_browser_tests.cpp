// The file browser run as the program runs it: on a thread of its own, driven by taps and typed
// text, on a tree of folders and files made through the handheld's own file calls.
#include <atomic>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/testing/driver.h"
#include "platform/testing/reference_image.h"
#include "platform/testing/temp_device.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/file_browser.h"
#include "remote/dialogs/file_browser_state.h"

namespace {

using handheld::testing::Driver;
using handheld::testing::TempDevice;

// Descriptions and patterns alternate, each ended by a null. The literal's own terminator adds a
// second null after the last pattern, and that marks the end of the list, so the written \0 at the
// end must stay.
constexpr WCHAR kDeviceFilters[] = L"Remote devices (*.qdv)\0*.qdv\0All files (*.*)\0*.*\0";
constexpr WCHAR kAllFilters[] = L"All files (*.*)\0*.*\0";
// One pattern field can hold several patterns separated by semicolons; they still count as one
// entry of the type list.
constexpr WCHAR kPictureFilters[] =
    L"Picture files (*.bmp,*.jpg,*.gif)\0*.bmp;*.jpg;*.gif\0All files (*.*)\0*.*\0";

// The content is filler, as the tests look only at names and sizes. CREATE_ALWAYS empties a file
// that already exists.
void WriteHandheldFile(const std::wstring& path, size_t bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write the fixture";
    std::string data(bytes, 'x');
    DWORD written = 0;
    WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(file);
}

// The defaulted comparison covers all three columns, so one EXPECT_EQ on a vector of rows checks
// the whole list.
struct Row {
    std::wstring name, size, date;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print its rows readably. Each wide character is cut down to one char,
// which suits the ASCII texts used here.
std::ostream& operator<<(std::ostream& out, const Row& row) {
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    return out << '{' << narrow(row.name) << ", " << narrow(row.size) << ", " << narrow(row.date)
               << '}';
}

// Open runs the browser on the driver's thread and keeps its window in dialog_, through which the
// helpers read and tap the controls. The browser's answer lands in buffer_, capacity_ and chosen_,
// which belong to the fixture because the browser writes them after Open has returned.
class FileBrowserTest : public ::testing::Test {
  protected:
    // The sizes sit around the step from bytes to kilobytes: 1023 stays in bytes, while 1024 and
    // 1536 both show as 1 K. The names mix upper and lower case to show the sort order, and zeta
    // stays empty.
    FileBrowserTest() {
        CreateDirectoryW(L"\\Docs", nullptr);
        CreateDirectoryW(L"\\Docs\\Sub", nullptr);
        CreateDirectoryW(L"\\Docs\\Sub\\Deep", nullptr);
        CreateDirectoryW(L"\\Docs\\zeta", nullptr);
        CreateDirectoryW(L"\\My Documents", nullptr);
        WriteHandheldFile(L"\\Docs\\TV.qdv", 1023);
        WriteHandheldFile(L"\\Docs\\amp.qdv", 1024);
        WriteHandheldFile(L"\\Docs\\back.bmp", 1536);
        WriteHandheldFile(L"\\Docs\\cover.gif", 10);
        WriteHandheldFile(L"\\Docs\\photo.jpg", 2048);
        WriteHandheldFile(L"\\Docs\\notes.txt", 5);
        WriteHandheldFile(L"\\Docs\\Sub\\inner.qdv", 3000);
    }

    // Runs the browser on the program's thread; its answer is read after it ends.
    void Open(const wchar_t* folder, const wchar_t* filters, DWORD capacity = 259) {
        // Set before the thread starts, since the browser gets its address as both the room
        // available and the place for the size needed.
        capacity_ = capacity;
        // Only the pointers are copied, so folder and filters must outlive the browser; the tests
        // pass literals and constant arrays.
        driver.start([this, folder, filters] {
            FileBrowserInfo info;
            info.initialFolder = folder;
            info.filters = filters;
            info.result = buffer_;
            info.resultSize = &capacity_;
            chosen_ = ShowFileBrowser(&info, FALSE, FALSE, L"Name", L"Type", L"Path", L"Open",
                                      L"Save", L"Cancel", L"Size", L"Date");
            return 0;
        });
        // The window is looked up once here; a browser started later in the same test would need
        // another Open to refresh it.
        dialog_ = FindDialog();
        ASSERT_TRUE(dialog_) << "the browser is shown";
    }

    // Asks the driver anew, so it tells whether a browser is still up, which the stored dialog_
    // cannot.
    HWND FindDialog() const {
        auto found = driver.find_window(L"Dialog");
        return found ? found->hwnd : nullptr;
    }

    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    std::vector<Row> Rows() const {
        HWND list = Control(kBrowserFileList);
        int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i) {
            Row row;
            // Columns are name, size and date in that order. The buffer starts zeroed for each
            // cell, so a cell without text, such as a folder's size, reads as empty and not as the
            // cell before it.
            for (int column = 0; column < 3; ++column) {
                WCHAR text[MAX_PATH] = {};
                LVITEMW item{};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = MAX_PATH;
                SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
                (column == 0 ? row.name : column == 1 ? row.size : row.date) = text;
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (auto& row : Rows())
            names.push_back(row.name);
        return names;
    }

    std::wstring Text(int id) const {
        WCHAR text[MAX_PATH] = {};
        GetWindowTextW(Control(id), text, MAX_PATH);
        return text;
    }

    // x and y count from the control's top left corner, and a negative one means the middle of
    // that axis. GetWindowRect already gives screen coordinates, so no conversion is needed before
    // the tap.
    void TapControl(int id, int x = -1, int y = -1) {
        RECT r{};
        GetWindowRect(Control(id), &r);
        driver.tap(x < 0 ? (r.left + r.right) / 2 : r.left + x,
                   y < 0 ? (r.top + r.bottom) / 2 : r.top + y);
    }

    void TapRow(int index) {
        HWND list = Control(kBrowserFileList);
        RECT r{};
        // On input, left names the part of the row to measure; the message then replaces it with
        // the label's rectangle in the list's client coordinates.
        r.left = LVIR_LABEL;
        ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        POINT p{r.left + 5, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        driver.tap(p.x, p.y);
    }

    HWND Tree() const { return Control(kBrowserFolderTree); }

    // how is one of the TVGN_ codes. The caret is looked up for the whole tree, so from is null
    // for it. A null result means there is no such item.
    HTREEITEM TreeItem(HTREEITEM from, WPARAM how) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(Tree(), TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
    }

    std::wstring TreeText(HTREEITEM item) const {
        WCHAR text[MAX_PATH] = {};
        TVITEMW query{};
        query.mask = TVIF_TEXT | TVIF_HANDLE;
        query.hItem = item;
        query.pszText = text;
        query.cchTextMax = MAX_PATH;
        SendMessageW(Tree(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
        return text;
    }

    void TapTreeItem(HTREEITEM item) {
        RECT r{};
        // TVM_GETITEMRECT expects the item's handle in the first bytes of the rectangle it will
        // fill. Copying the bytes avoids writing a handle through a pointer to RECT.
        std::memcpy(&r, &item, sizeof item);
        // TRUE asks for the rectangle of the text alone, so the tap lands on the label and not on
        // the expand button or the empty rest of the line.
        ASSERT_TRUE(SendMessageW(Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(Tree(), &p);
        driver.tap(p.x, p.y);
    }

    // Here the name carries the orientation and the extension itself.
    void ExpectScreen(const char* name) {
        EXPECT_EQ(handheld::testing::compare_with_reference(
                      driver.screen(), std::filesystem::path(ZIRK_REFERENCE_DIR) / name,
                      std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
                  "");
    }

    // Has to succeed before buffer_, capacity_ or chosen_ is read: the browser's thread writes
    // them, and the first two are not atomic.
    bool Ended() { return driver.wait_for_exit(); }

    TempDevice device;
    Driver driver;
    HWND dialog_ = nullptr;
    // Larger than the default capacity of 259, so the browser is never told of more room than
    // there is.
    WCHAR buffer_[300] = {};
    DWORD capacity_ = 259;
    // -1 is neither TRUE nor FALSE, so a browser that has not answered cannot pass for one that
    // has.
    std::atomic<BOOL> chosen_{-1};
};

TEST_F(FileBrowserTest, ADevicePatternListsOnlyDeviceFiles) {
    Open(L"\\Docs", kDeviceFilters);
    // The first filter entry applies at the start. Sub and zeta are absent too, as they do not
    // match the pattern. amp.qdv comes before TV.qdv because the order ignores case; by character
    // code "T" would come first.
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"amp.qdv", L"TV.qdv"}));
}

TEST_F(FileBrowserTest, ListsFoldersFirstWithSizesAndDatesOfTheOneClock) {
    Open(L"\\Docs", kAllFilters);
    const std::wstring day = L"3/1/2005"; // the fixture's clock
    // Folders come first, then files, each group by name. Kilobytes are rounded down: back.bmp has
    // 1536 bytes, which is 1.5 K and shows as 1 K.
    std::vector<Row> expected = {
        {L"Sub", L"", day},          {L"zeta", L"", day},          {L"amp.qdv", L"1 K", day},
        {L"back.bmp", L"1 K", day},  {L"cover.gif", L"10 B", day}, {L"notes.txt", L"5 B", day},
        {L"photo.jpg", L"2 K", day}, {L"TV.qdv", L"1023 B", day},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Text(kBrowserFolderCombo), L"Docs");
    EXPECT_EQ(Text(IDOK), L"Open");
}

TEST_F(FileBrowserTest, ATypeWithThreePatternsListsTheMatchesOfAll) {
    Open(L"\\Docs", kPictureFilters);
    std::vector<std::wstring> pictures = {L"back.bmp", L"cover.gif", L"photo.jpg"};
    EXPECT_EQ(Names(), pictures);
    // Entry 1 is "All files". Setting the selection by message notifies nobody, so the browser
    // learns of it from the WM_COMMAND that follows.
    SendMessageW(Control(kBrowserTypeCombo), CB_SETCURSEL, 1, 0);
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(kBrowserTypeCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Control(kBrowserTypeCombo)));
    std::vector<std::wstring> all = {L"Sub",       L"zeta",      L"amp.qdv",   L"back.bmp",
                                     L"cover.gif", L"notes.txt", L"photo.jpg", L"TV.qdv"};
    EXPECT_EQ(Names(), all);
}

TEST_F(FileBrowserTest, WithoutAFolderItStartsInMyDocumentsAndUpGoesToTheRoot) {
    Open(nullptr, nullptr);
    EXPECT_EQ(Text(kBrowserFolderCombo), L"My Documents");
    EXPECT_TRUE(Rows().empty());
    TapControl(kBrowserUpButton);
    EXPECT_EQ(Text(kBrowserFolderCombo), L"My Device");
    auto names = Names();
    // Only the presence of the two folders is checked, so anything else in the root does not
    // matter.
    EXPECT_NE(std::find(names.begin(), names.end(), L"Docs"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), L"My Documents"), names.end());
    TapControl(IDCANCEL);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(chosen_, FALSE);
}

TEST_F(FileBrowserTest, ActivatingAFolderOpensItAndAFileReturnsItsPath) {
    Open(L"\\Docs\\", kAllFilters);
    EXPECT_EQ(Text(kBrowserFolderCombo), L"My Device") << "a folder ending in a separator";
    // The list is that of \Docs although the combo says "My Device", so row 0 is Sub. The path
    // returned at the end has no doubled separator either.
    TapRow(0); // Sub
    EXPECT_EQ(Text(kBrowserFolderCombo), L"Sub");
    ASSERT_EQ(Names(), std::vector<std::wstring>({L"Deep", L"inner.qdv"}));
    TapRow(1);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(chosen_, TRUE);
    EXPECT_STREQ(buffer_, L"\\Docs\\Sub\\inner.qdv");
}

TEST_F(FileBrowserTest, OkNeedsANameAndTakesOneTypedWithAnySeparator) {
    Open(L"\\Docs", kDeviceFilters);
    TapControl(IDOK);
    EXPECT_TRUE(FindDialog()) << "an empty name does nothing";
    TapControl(kBrowserNameEdit);
    // The name is joined to the current folder \Docs, and may itself lead into a subfolder.
    driver.type_text(L"Sub\\inner.qdv");
    TapControl(IDOK);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(chosen_, TRUE);
    EXPECT_STREQ(buffer_, L"\\Docs\\Sub\\inner.qdv");
}

TEST_F(FileBrowserTest, ATooSmallBufferGetsNothingAndLearnsTheSizeNeeded) {
    Open(L"\\Docs", kDeviceFilters, 10);
    TapRow(1); // TV.qdv: "\Docs\TV.qdv" needs 13 with its terminator
    ASSERT_TRUE(Ended());
    // A buffer that is too small answers FALSE just as Cancel does; capacity_, raised from 10 to
    // 13, carries the size needed.
    EXPECT_EQ(chosen_, FALSE);
    EXPECT_EQ(capacity_, 13u);
    EXPECT_STREQ(buffer_, L"");
}

TEST_F(FileBrowserTest, ATypedNameWithDotsNeverLeadsOutOfTheDeviceRoot) {
    Open(L"\\Docs", kDeviceFilters);
    TapControl(kBrowserNameEdit);
    // \Docs is one level deep, so the first step up reaches the root and the other three try to go
    // above it. The browser still answers TRUE with a path; it is opening that path which fails.
    driver.type_text(L"..\\..\\..\\..\\escaped.qdv");
    TapControl(IDOK);
    ASSERT_TRUE(Ended());
    ASSERT_EQ(chosen_, TRUE);
    HANDLE file = CreateFileW(buffer_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE) << "climbing above the root is refused";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Looks on the host itself, in the folder that holds the device's root.
    EXPECT_FALSE(std::filesystem::exists(device.root().parent_path() / "escaped.qdv"));
}

TEST_F(FileBrowserTest, TheFolderTreeOpensAtTheCurrentFolderAndATapGoesThere) {
    Open(L"\\Docs\\Sub", kDeviceFilters);
    TapControl(kBrowserFolderCombo);
    ASSERT_TRUE(IsWindowVisible(Tree()));
    HTREEITEM selected = TreeItem(nullptr, TVGN_CARET);
    ASSERT_TRUE(selected);
    EXPECT_EQ(TreeText(selected), L"Sub");
    HTREEITEM docs = TreeItem(selected, TVGN_PARENT);
    EXPECT_EQ(TreeText(docs), L"Docs");
    HTREEITEM deep = TreeItem(selected, TVGN_CHILD);
    // Sub really contains Deep, but its child reads "Empty" until Sub is opened in the tree.
    EXPECT_EQ(TreeText(deep), L"Empty") << "unopened folders carry a placeholder";
    HTREEITEM zeta = TreeItem(selected, TVGN_NEXT);
    ASSERT_TRUE(zeta);
    EXPECT_EQ(TreeText(zeta), L"zeta");
    TapTreeItem(zeta);
    EXPECT_FALSE(IsWindowVisible(Tree()));
    EXPECT_EQ(Text(kBrowserFolderCombo), L"zeta");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(FileBrowserTest, AFolderThatIsNotInTheTreeSelectsNoOtherFolder) {
    Open(L"\\Docs\\Gone", kDeviceFilters);
    TapControl(kBrowserFolderCombo);
    ASSERT_TRUE(IsWindowVisible(Tree()));
    // The existing parent must not be selected in place of the missing folder, or the tree would
    // show a place the browser is not in.
    EXPECT_EQ(TreeItem(nullptr, TVGN_CARET), nullptr) << "\\Docs matched only in part";
}

TEST_F(FileBrowserTest, ReferenceScreensInBothOrientations) {
    Open(L"\\Docs", kDeviceFilters);
    ExpectScreen("file_browser_portrait.png");
    TapControl(kBrowserFolderCombo);
    ExpectScreen("file_browser_tree_portrait.png");
    RECT dialog{};
    GetWindowRect(dialog_, &dialog);
    // A tap outside the tree closes it and leaves the folder as it was.
    driver.tap(dialog.left + 5, dialog.top + 75); // beside the tree: it goes
    EXPECT_FALSE(IsWindowVisible(Tree()));
    driver.rotate(handheld::screen::Orientation::landscape);
    ExpectScreen("file_browser_landscape.png");
    // TapControl measures the control at each call, so it finds the combo at its place in the new
    // layout.
    TapControl(kBrowserFolderCombo);
    ExpectScreen("file_browser_tree_landscape.png");
    // The orientation outlives the fixture, which does not reset it, so the next test would
    // otherwise start in landscape.
    driver.rotate(handheld::screen::Orientation::portrait);
}

} // namespace
