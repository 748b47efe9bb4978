// The file browser's texts and template, each a table of cases.
#include <gtest/gtest.h>

#include "platform/testing/temp_device.h"
#include "remote/dialogs/browser_paths.h"
#include "remote/dialogs/dialog_item_template.h"
#include "remote/dialogs/file_records.h"
#include "remote/model/tests/cstring_printer.h"

namespace {

TEST(FileBrowserTexts, SizeTexts) {
    struct Case {
        ULONGLONG bytes;
        LPCWSTR text;
    };
    const Case cases[] = {
        {0, L"0 B"},    {1, L"1 B"},          {1023, L"1023 B"},
        {1024, L"1 K"}, {1536, L"1 K"},       {2047, L"1 K"},
        {2048, L"2 K"}, {1048576, L"1024 K"}, {5000000000ull, L"4882812 K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatSizeText(c.bytes), CString(c.text)) << c.bytes;
}

// A folder that is empty or ends in a separator gets the title "My Device", while its parent is
// still found by dropping the last named part. Both slashes count as separators: "\Docs/Sub/"
// takes the file name directly, but "/Docs/Sub" first gets a backslash.
TEST(FileBrowserTexts, FolderTitlesParentsAndJoins) {
    struct Case {
        LPCWSTR folder;
        LPCWSTR title;
        LPCWSTR parent;
        LPCWSTR joined; // with the name "a.qdv"
    };
    const Case cases[] = {
        {L"\\My Documents", L"My Documents", L"", L"\\My Documents\\a.qdv"},
        {L"\\Program Files\\ZirkRemote\\Devices\\", L"My Device", L"\\Program Files\\ZirkRemote",
         L"\\Program Files\\ZirkRemote\\Devices\\a.qdv"},
        {L"", L"My Device", L"", L"\\a.qdv"},
        {L"\\", L"My Device", L"", L"\\a.qdv"},
        {L"/Docs/Sub", L"Sub", L"/Docs", L"/Docs/Sub\\a.qdv"},
        {L"\\Docs/Sub/", L"My Device", L"\\Docs", L"\\Docs/Sub/a.qdv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFolderTitle(c.folder), CString(c.title)) << c.folder;
        EXPECT_EQ(GetParentFolder(c.folder), CString(c.parent)) << c.folder;
        EXPECT_EQ(JoinFolderAndName(c.folder, L"a.qdv"), CString(c.joined)) << c.folder;
    }
}

TEST(FileBrowserTexts, PatternsSplitAtSemicolonsAndStopAtTwenty) {
    auto three = SplitPatterns(L"*.bmp;*.jpg;*.gif");
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2], CString(L"*.gif"));
    EXPECT_EQ(SplitPatterns(L";*.qdv;;").size(), 1u) << "empty parts are no patterns";
    // Builds 25 patterns, five more than the limit; the surplus is dropped without an error.
    CString many;
    for (int i = 0; i < 25; ++i)
        many += L"*.x;";
    EXPECT_EQ(SplitPatterns(many).size(), 20u);
}

// The folder flag outweighs the name, so "zeta" comes before "apple.qdv". Comparing character
// codes would put "Banana" first, because B (0x42) is below a (0x61).
TEST(FileBrowserTexts, FoldersComeFirstThenNamesInTheLocaleOrder) {
    FileRecord folder{L"zeta", L"", L"", kFolderRecord};
    FileRecord apple{L"apple.qdv", L"1 B", L"", kFileRecord};
    FileRecord banana{L"Banana.qdv", L"1 B", L"", kFileRecord};
    EXPECT_LT(CompareFileRecords(folder, apple), 0);
    EXPECT_GT(CompareFileRecords(apple, folder), 0);
    EXPECT_LT(CompareFileRecords(apple, banana), 0) << "case does not put capitals first";
    EXPECT_EQ(CompareFileRecords(apple, apple), 0);
}

// The template's title is as long as the label: a long label is not cut to a few characters.
TEST(FileBrowserTexts, TemplateKeepsTheWholeTitleAndEveryItem) {
    handheld::testing::TempDevice device;
    std::vector<CDialogItemTemplate> items = {
        {L"static", WS_CHILD | WS_VISIBLE, {2, 3, 20, 14}, 50000, L"Name"},
        {L"button", WS_CHILD | WS_VISIBLE, {104, 2, 135, 13}, IDOK, L"Choose this file"},
    };
    auto data = BuildDialogTemplate(WS_POPUP, 50, 50, L"Open a picture", items);
    // The system itself parses the bytes here, so a wrong length or alignment in the template
    // would show as a missing dialog or wrong texts. The procedure handles nothing, which leaves
    // the texts as the template set them.
    HWND dialog = CreateDialogIndirectParamW(
        nullptr, reinterpret_cast<const DLGTEMPLATE*>(data.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_TRUE(dialog);
    WCHAR text[64] = {};
    GetWindowTextW(dialog, text, 64);
    EXPECT_STREQ(text, L"Open a picture");
    GetDlgItemTextW(dialog, IDOK, text, 64);
    EXPECT_STREQ(text, L"Choose this file");
    GetDlgItemTextW(dialog, 50000, text, 64);
    EXPECT_STREQ(text, L"Name");
    DestroyWindow(dialog);
}

} // namespace
