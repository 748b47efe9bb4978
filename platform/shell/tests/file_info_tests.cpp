// File icons, module icons and picture loading.
#include <set>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/shell/shell.h"
#include "platform/shell/system_icons.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/user/resources/icons.h"

namespace handheld::shell::test {
namespace {

using FileInfoTest = ShellTest;

// Returns the icon index, or -1 when the call fails. The index starts at -7, so a call that
// succeeds without writing it shows up as -7 and is not taken for a failure or a real index.
int icon_index(const wchar_t* path, UINT flags = SHGFI_SMALLICON, DWORD attributes = 0) {
    SHFILEINFO info{};
    info.iIcon = -7;
    DWORD_PTR list =
        SHGetFileInfo(path, attributes, &info, sizeof(info), flags | SHGFI_SYSICONINDEX);
    return list ? info.iIcon : -1;
}

// The index in the system image lists is the FileKind value itself, so reordering that enum
// without the images would break these checks.
TEST_F(FileInfoTest, EachFileTypeKeepsOneIndex) {
    device_.write_file(L"\\Devices\\TV.qdv", "ZCR");
    device_.write_file(L"\\Devices\\Radio.QDV", "ZCR");
    // This file and those below it are empty, so their kinds have to come from the names.
    // Radio.QDV and sky.JPG show that the case of the extension does not matter.
    device_.write_file(L"\\Devices\\Home.ccf", "");
    device_.write_file(L"\\My Documents\\Quodrem back\\sky.JPG", "");
    device_.write_file(L"\\My Documents\\Quodrem back\\sea.gif", "");
    device_.write_file(L"\\My Documents\\Quodrem sounds\\click.wav", "");
    device_.write_file(L"\\My Documents\\notes.txt", "");
    device_.write_file(L"\\My Documents\\noextension", "");

    struct Expected {
        const wchar_t* path;
        FileKind kind;
    } table[] = {
        {L"\\Devices", FileKind::folder},
        {L"\\", FileKind::folder},
        {L"\\Devices\\TV.qdv", FileKind::remote_device},
        {L"\\Devices\\Radio.QDV", FileKind::remote_device},
        {L"\\Devices\\Home.ccf", FileKind::ccf_file},
        {L"\\My Documents\\Quodrem back\\sky.JPG", FileKind::picture},
        {L"\\My Documents\\Quodrem back\\sea.gif", FileKind::picture},
        {L"\\My Documents\\Quodrem sounds\\click.wav", FileKind::sound},
        {L"\\My Documents\\notes.txt", FileKind::file},
        {L"\\My Documents\\noextension", FileKind::file},
    };
    // Ten rows fall into six kinds, so the set must end with six entries. It would be smaller if
    // two kinds shared an index.
    std::set<int> distinct;
    for (const Expected& e : table) {
        int small = icon_index(e.path);
        EXPECT_EQ(small, static_cast<int>(e.kind)) << std::wstring(e.path).size();
        EXPECT_EQ(icon_index(e.path, SHGFI_LARGEICON), small) << "the same index in both lists";
        EXPECT_EQ(icon_index(e.path), small) << "stable on every call";
        distinct.insert(small);
    }
    EXPECT_EQ(distinct.size(), 6u);

    SHFILEINFO info{};
    auto small = reinterpret_cast<HIMAGELIST>(SHGetFileInfo(
        L"\\Devices\\TV.qdv", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    // Leaving out SHGFI_SMALLICON is what selects the large list. The two handles must differ,
    // with images of 16 and 32 pixels.
    auto large = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfo(L"\\Devices\\TV.qdv", 0, &info, sizeof(info), SHGFI_SYSICONINDEX));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, small);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(small, &cx, &cy);
    EXPECT_EQ(cx, 16);
    ImageList_GetIconSize(large, &cx, &cy);
    EXPECT_EQ(cx, 32);
    // One image per kind, which is what lets a kind serve directly as an index.
    EXPECT_EQ(ImageList_GetImageCount(small), 6);

    // A file that is not there only has an icon when its attributes are given.
    SetLastError(0);
    EXPECT_EQ(icon_index(L"\\nowhere\\a.qdv"), -1);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // With SHGFI_USEFILEATTRIBUTES the name and the given attributes decide and the disk is not
    // needed. The directory attribute in the next call makes a name without an extension a folder.
    EXPECT_EQ(icon_index(L"\\nowhere\\a.qdv", SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES,
                         FILE_ATTRIBUTE_NORMAL),
              static_cast<int>(FileKind::remote_device));
    EXPECT_EQ(icon_index(L"\\nowhere", SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES,
                         FILE_ATTRIBUTE_DIRECTORY),
              static_cast<int>(FileKind::folder));
    EXPECT_EQ(SHGetFileInfo(L"\\Devices", 0, &info, 4, SHGFI_SYSICONINDEX), 0u) << "short record";
}

TEST_F(FileInfoTest, IconNamesAndTypes) {
    device_.write_file(L"\\Devices\\TV.qdv", "ZCR");
    SHFILEINFO info{};
    // One call fills several fields. The index is expected as well, although SHGFI_SYSICONINDEX is
    // not among the flags.
    ASSERT_TRUE(SHGetFileInfo(L"\\Devices\\TV.qdv", 0, &info, sizeof(info),
                              SHGFI_ICON | SHGFI_SMALLICON | SHGFI_DISPLAYNAME | SHGFI_TYPENAME));
    ASSERT_NE(info.hIcon, nullptr);
    SIZE size = resources::icon_size(info.hIcon);
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(info.iIcon, static_cast<int>(FileKind::remote_device));
    EXPECT_STREQ(info.szDisplayName, L"TV.qdv");
    EXPECT_STREQ(info.szTypeName, L"Remote Device");
    // SHGFI_ICON hands over an icon that the caller must destroy, unlike an index into the shared
    // lists.
    EXPECT_TRUE(DestroyIcon(info.hIcon));
    // SHGFI_PIDL is refused with 0 even though the file exists.
    EXPECT_EQ(SHGetFileInfo(L"\\Devices\\TV.qdv", 0, &info, sizeof(info), SHGFI_PIDL), 0u);
}

// Draws every kind in both sizes and compares each pixel with the letter grid the icon is made
// from.
TEST_F(FileInfoTest, IconsAreDrawnAsTheirArt) {
    for (bool small : {true, false}) {
        HIMAGELIST list = system_image_list(small);
        int size = small ? 16 : 32;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(GetDC(nullptr), size, size);
        // The old bitmap is kept because target cannot be deleted while it is still selected into
        // the device context.
        HGDIOBJ old = SelectObject(dc, target);
        for (int k = 0; k < static_cast<int>(FileKind::count); ++k) {
            RECT all{0, 0, size, size};
            HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
            // Repainted for every kind. Otherwise the previous icon would show through the
            // transparent parts of the next one.
            FillRect(dc, &all, magenta);
            DeleteObject(magenta);
            ASSERT_TRUE(ImageList_Draw(list, k, dc, 0, 0, ILD_TRANSPARENT));
            const char* const* art = icon_art(static_cast<FileKind>(k));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Scales a pixel back to its grid cell. Multiplying before dividing keeps the
                    // fraction until the end, and as x and y stay below size, the result stays
                    // below kIconGrid. Where size is twice the grid, pixels 0 and 1 both read cell
                    // 0.
                    char letter = art[y * kIconGrid / size][x * kIconGrid / size];
                    // A dot is a transparent cell, so the magenta background must still be there.
                    COLORREF expected = letter == '.' ? RGB(255, 0, 255) : icon_palette(letter);
                    // Stops at the first wrong pixel, as one misplaced icon could otherwise report
                    // hundreds.
                    ASSERT_EQ(GetPixel(dc, x, y), expected)
                        << "kind " << k << " at " << x << "," << y << " size " << size;
                }
        }
        SelectObject(dc, old);
        DeleteObject(target);
        DeleteDC(dc);
    }
}

TEST_F(FileInfoTest, ExtractIconExReadsAModulesIcons) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // Index -1 with no arrays asks for the number of icons and extracts nothing.
    EXPECT_EQ(ExtractIconExW(program, -1, nullptr, nullptr, 0), 2u) << "two icons in the tests";
    HICON large[2] = {}, small[2] = {};
    // The result counts icons, not handles: 2 here, although four handles are filled in and each
    // has to be destroyed.
    EXPECT_EQ(ExtractIconExW(program, 0, large, small, 2), 2u);
    for (HICON icon : {large[0], large[1], small[0], small[1]}) {
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(DestroyIcon(icon));
    }
    // A negative index other than -1 names a resource id, so -130 means id 130. The module has no
    // icon with id 129, so the later call gives 0.
    EXPECT_EQ(ExtractIconExW(program, -130, nullptr, small, 1), 1u) << "by resource id";
    EXPECT_EQ(resources::icon_size(small[0]).cx, 16);
    DestroyIcon(small[0]);
    EXPECT_EQ(ExtractIconExW(program, -129, nullptr, small, 1), 0u);
    EXPECT_EQ(ExtractIconExW(L"\\Windows\\missing.exe", 0, nullptr, small, 1), 0u);
}

// A 24-bit BMP of 3 by 2 pixels, bottom-up, each pixel a different colour.
std::string tiny_bmp() {
    // Rows in file order, with the bottom row first and bytes as blue, green, red. So {0, 0, 255}
    // is red at (0, 1), and the grey that ends the second row is at (2, 0).
    const uint8_t pixels[2][3][3] = {{{0, 0, 255}, {0, 255, 0}, {255, 0, 0}},
                                     {{255, 255, 255}, {0, 0, 0}, {128, 128, 128}}};
    std::string row_data;
    // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes, 3 zeros make 12, and
    // the two rows come to 24.
    for (const auto& row : pixels) {
        for (const auto& p : row)
            row_data.append(reinterpret_cast<const char*>(p), 3);
        row_data.append(3, '\0'); // rows of 12 bytes
    }
    // Writes the low n bytes of v, lowest first, whatever the host's byte order: le(54, 4) gives
    // the bytes 54, 0, 0, 0.
    auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The pixels start at 54, after 14 bytes of file header and 40 of info header, so the file
    // size is 54 + 24 = 78.
    std::string header = "BM" + le(54 + row_data.size(), 4) + le(0, 4) + le(54, 4);
    // These fields must add up to the 40 bytes that the first one states. The positive height of 2
    // is what marks the rows as bottom-up.
    std::string info = le(40, 4) + le(3, 4) + le(2, 4) + le(1, 2) + le(24, 2) + le(0, 4) +
                       le(static_cast<uint32_t>(row_data.size()), 4) + le(2835, 4) + le(2835, 4) +
                       le(0, 4) + le(0, 4);
    return header + info + row_data;
}

TEST_F(FileInfoTest, LoadDIBitmapGivesA24BitPicture) {
    device_.write_file(L"\\My Documents\\back.bmp", tiny_bmp());
    HBITMAP bitmap = SHLoadDIBitmap(L"\\My Documents\\back.bmp");
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_TRUE(GetObjectW(bitmap, sizeof(info), &info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 24);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 0, 0)) << "bottom-up rows, blue-green-red bytes";
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(128, 128, 128));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);

    // Cut at 40 bytes, the file keeps its 14-byte header but just 26 of the 40 bytes of the info
    // header, and no pixels.
    device_.write_file(L"\\My Documents\\broken.bmp", tiny_bmp().substr(0, 40));
    EXPECT_EQ(SHLoadDIBitmap(L"\\My Documents\\broken.bmp"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(L"\\My Documents\\missing.jpg"), nullptr);
    EXPECT_EQ(SHLoadDIBitmap(nullptr), nullptr);
}

} // namespace
} // namespace handheld::shell::test
