// Resources of the program, of a linked library and of a resource-only library, read back
// through the handheld's calls. Pixel values come from the fixture files as Pillow wrote them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/gdi.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/testing/temp_device.h"
#include "platform/user/menus/menus.h"
#include "platform/user/resources/icons.h"
#include "platform/user/resources/resources.h"

// Defined in the library linked with this program, and returns that library's instance handle. The
// tests read the same ids through it and through null or the program's handle, to show that each
// module answers from its own resources. A third module, holding only resources, is copied into a
// temporary device and loaded by name in the ResourceLibrary tests.
HMODULE fixture_library_module();

namespace {

using handheld::testing::TempDevice;

// The text is built from the returned count, so a missing string and an empty one both come back
// as L"" and cannot be told apart here.
std::wstring load_string(HINSTANCE module, UINT id) {
    wchar_t buffer[128];
    int n = LoadStringW(module, id, buffer, 128);
    return std::wstring(buffer, static_cast<size_t>(n));
}

// Keeps a bitmap selected into a memory DC for as long as the object lives, so that its pixels can
// be read with GetPixel. It does not own the bitmap.
struct Pixels {
    explicit Pixels(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)) {
        old = SelectObject(dc, bitmap);
    }
    ~Pixels() {
        // The former bitmap goes back in first, so the tested one is no longer selected when the
        // DC is deleted.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    HDC dc;
    HGDIOBJ old;
};

BITMAP describe(HBITMAP bitmap) {
    // Zeroed first, so a bitmap that GetObjectW does not describe shows a width of 0 and fails the
    // size checks.
    BITMAP bm{};
    GetObjectW(bitmap, sizeof bm, &bm);
    return bm;
}

TEST(ResourceStrings, ProgramAndLibraryKeepTheirOwnTables) {
    HMODULE program = GetModuleHandleW(nullptr);
    HMODULE library = fixture_library_module();
    ASSERT_NE(program, nullptr);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(program, library);
    EXPECT_EQ(GetModuleHandleW(L"resources_fixture_lib.dll"), library);
    // The lookup ignores case and adds the missing ".dll", so both spellings find the same module.
    EXPECT_EQ(GetModuleHandleW(L"RESOURCES_FIXTURE_LIB"), library);

    EXPECT_EQ(load_string(nullptr, 1), L"Hello from the program");
    EXPECT_EQ(load_string(program, 1), L"Hello from the program");
    EXPECT_EQ(load_string(library, 1), L"Hello from the library");
    // The program does have a string 17, so an empty answer also shows that the search does not
    // fall back from the library to the program.
    EXPECT_EQ(load_string(library, 17), L""); // the library has no such string
}

TEST(ResourceStrings, BlocksEscapesAndBuffers) {
    struct Case {
        UINT id;
        std::wstring text;
    } cases[] = {
        {17, L"In the second block"},
        {100, L"Caf\u00E9 \u20AC\n\"quoted\""},
        {2, L""}, // present but empty
        {3, L""}, // absent in a block that exists
        {4000, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(load_string(nullptr, c.id), c.text) << c.id;

    // Room for six units: five are copied and the sixth is the terminator, so the long greeting is
    // cut to "Hello".
    wchar_t small[6];
    EXPECT_EQ(LoadStringW(nullptr, 1, small, 6), 5);
    EXPECT_STREQ(small, L"Hello");

    const wchar_t* direct = nullptr;
    // With a count of 0 the buffer argument is really the address of a pointer, hence the cast.
    // The text it then points to has no terminator, so it must be read by the returned length of
    // 19.
    EXPECT_EQ(LoadStringW(nullptr, 17, reinterpret_cast<LPWSTR>(&direct), 0), 19);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(std::wstring(direct, 19), L"In the second block");
}

TEST(ResourceBitmaps, EachModuleHasItsOwnPicture) {
    // Both modules use the id 1004 for different pictures, so a mix-up would show in the size, the
    // depth and the colours.
    HBITMAP mine = LoadBitmapW(nullptr, MAKEINTRESOURCEW(1004));
    HBITMAP theirs = LoadBitmapW(fixture_library_module(), MAKEINTRESOURCEW(1004));
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);

    BITMAP a = describe(mine);
    EXPECT_EQ(a.bmWidth, 4);
    EXPECT_EQ(a.bmHeight, 3);
    EXPECT_EQ(a.bmBitsPixel, 24); // the depth of the file is kept
    {
        Pixels p(mine);
        // The points lie in all three rows and have unequal channels, so a picture turned upside
        // down or with red and blue exchanged would fail.
        EXPECT_EQ(p.at(0, 0), RGB(255, 0, 0));
        EXPECT_EQ(p.at(3, 0), RGB(255, 255, 0));
        EXPECT_EQ(p.at(2, 1), RGB(10, 20, 30));
        EXPECT_EQ(p.at(1, 2), RGB(250, 251, 252));
        EXPECT_EQ(p.at(3, 2), RGB(0, 0, 0));
    }
    BITMAP b = describe(theirs);
    EXPECT_EQ(b.bmWidth, 2);
    EXPECT_EQ(b.bmBitsPixel, 8);
    {
        Pixels p(theirs);
        // At 8 bits a pixel is an index into the colour table; GetPixel gives the colour found
        // there.
        EXPECT_EQ(p.at(0, 0), RGB(90, 90, 90));
        EXPECT_EQ(p.at(1, 0), RGB(30, 60, 90));
    }
    DeleteObject(mine);
    DeleteObject(theirs);
}

TEST(ResourceBitmaps, PngByNameWithoutRegardToCase) {
    HBITMAP logo = LoadBitmapW(nullptr, L"logo");
    ASSERT_NE(logo, nullptr);
    BITMAP bm = describe(logo);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 24); // opaque
    Pixels p(logo);
    EXPECT_EQ(p.at(2, 0), RGB(12, 34, 56));
    EXPECT_EQ(p.at(0, 1), RGB(90, 80, 70));
    DeleteObject(logo);
    EXPECT_EQ(LoadBitmapW(nullptr, L"nothing"), nullptr);
    // Bitmaps exist in the program, so the error is about the name and not about the type.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(ResourceIcons, IconKeepsItsTransparencyAndCursorItsHotSpot) {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128)), icon); // shared
    EXPECT_TRUE(DestroyIcon(icon));                                               // stays
    ICONINFO info{};
    // The handle still answers after DestroyIcon, which shows that a shared icon is left alone.
    // GetIconInfo hands out new bitmaps, and the caller must delete both.
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(describe(info.hbmColor).bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    BITMAPINFO bi{};
    // The negative height makes the first row the top one. Twenty pixels leave a margin of two
    // around the 16-pixel icon drawn at (2, 2).
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, -20, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    Pixels p(canvas);
    RECT all{0, 0, 20, 20};
    // A white ground makes the transparent parts visible: where the icon draws nothing, white
    // remains.
    FillRect(p.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(DrawIcon(p.dc, 2, 2, icon));
    EXPECT_EQ(p.at(2, 2), RGB(255, 255, 255)); // transparent corner
    EXPECT_EQ(p.at(10, 10), RGB(0, 128, 255)); // the opaque square
    // The icon's pixel (11, 11) is the last of the square and lands on (13, 13); its pixel (12,
    // 12) is transparent again, so an icon drawn one pixel off would fail.
    EXPECT_EQ(p.at(2 + 11, 2 + 11), RGB(0, 128, 255));
    EXPECT_EQ(p.at(2 + 12, 2 + 12), RGB(255, 255, 255));

    HCURSOR cursor = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(129));
    ASSERT_NE(cursor, nullptr);
    // info is used again; the icon's two bitmaps had to be deleted before this call overwrote
    // their handles.
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 7u);
    EXPECT_EQ(info.yHotspot, 9u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DeleteObject(canvas);
}

TEST(ResourceIcons, SystemIconsAndCursors) {
    for (LPCWSTR id : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_APPLICATION}) {
        HICON icon = LoadIconW(nullptr, id);
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        // The mask is measured because an icon always has one, while a black and white icon has no
        // colour bitmap.
        EXPECT_EQ(describe(info.hbmMask).bmWidth, 32);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    EXPECT_NE(LoadCursorW(nullptr, IDC_WAIT), nullptr);
    // With a null instance only the system's own ids count, and 5 is none of them.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(5)), nullptr);
}

TEST(ResourceMenus, MenuResourceKeepsItsTreeAndStates) {
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(155));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    HMENU main = GetSubMenu(menu, 0);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(GetMenuItemCount(main), 5);
    wchar_t text[64];
    GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Main");
    EXPECT_EQ(GetMenuItemID(main, 0), 32775u);
    EXPECT_EQ(GetMenuState(main, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    // From here items are found by command id, while the checks above went by position.
    GetMenuStringW(main, 32776, text, 64, MF_BYCOMMAND);
    // The ampersand and the tab before the shortcut stay in the text as written.
    EXPECT_STREQ(text, L"&Settings...\tS");
    EXPECT_EQ(GetMenuState(main, 32776, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(main, 32774, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    HMENU port = GetSubMenu(main, 3);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(GetMenuItemID(port, 0), 32795u);
    // By command the search reaches into submenus.
    EXPECT_EQ(CheckMenuItem(menu, 32795, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(port)); // submenus go with their menu
}

TEST(ResourceData, NamedTypesAndErrors) {
    HRSRC strings = FindResourceW(nullptr, MAKEINTRESOURCEW(1), L"strings");
    ASSERT_NE(strings, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, strings), 6u);
    auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, strings)));
    // Three 16-bit units, low byte first. The length 6 is given because a plain C string would end
    // at the first zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 6), std::string("a\0b\0c\0", 6));

    // "#7" is the id 7 written as text, the same as MAKEINTRESOURCEW(7).
    HRSRC points = FindResourceW(nullptr, L"#7", L"POINTS");
    ASSERT_NE(points, nullptr);
    // The loaded handle is used as the data's address directly, without LockResource.
    auto* words = static_cast<const unsigned char*>(LoadResource(nullptr, points));
    EXPECT_EQ(SizeofResource(nullptr, points), 6u);
    // Bytes 4 and 5 are the third 16-bit value, put together low byte first.
    EXPECT_EQ(words[4] | (words[5] << 8), 0xFFFF);

    EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(3), RT_RCDATA), nullptr);

    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), L"NOSUCHTYPE"), nullptr);
    // The type is looked for before the name: an unknown type gives this error, a known type
    // without the name gives the one below.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(2), L"STRINGS"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    int not_a_resource = 0;
    // The address of a local variable stands for a handle that FindResourceW never gave; it must
    // be refused with an error.
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&not_a_resource)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The library's resources are not the program's.
    EXPECT_EQ(FindResourceW(fixture_library_module(), MAKEINTRESOURCEW(1), L"STRINGS"), nullptr);
}

class ResourceLibrary : public ::testing::Test {
  protected:
    // Copies the built library to a folder of the device root.
    void install(const std::filesystem::path& folder_in_root) {
        // The folder must be relative: joined with an absolute path, operator/ would drop the
        // device root. The copy gets the name RoTest.dll whatever the built file is called.
        std::filesystem::path host = device.root() / folder_in_root / "RoTest.dll";
        std::filesystem::create_directories(host.parent_path());
        std::filesystem::copy_file(ZIRK_RESOURCE_LIBRARY, host,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    TempDevice device;
};

TEST_F(ResourceLibrary, LoadedFromTheProgramFolderByName) {
    install("Program Files/ZirkRemote");
    HMODULE library = LoadLibraryW(L"RoTest.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(library, GetModuleHandleW(nullptr));
    EXPECT_EQ(GetModuleHandleW(L"rotest.dll"), library);
    EXPECT_EQ(load_string(library, 1), L"From the resource library");
    EXPECT_EQ(load_string(nullptr, 1), L"Hello from the program");
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(library, path, MAX_PATH);
    EXPECT_STREQ(path, L"\\Program Files\\ZirkRemote\\RoTest.dll");
    HRSRC points = FindResourceW(library, MAKEINTRESOURCEW(1), L"POINTS");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(SizeofResource(library, points), 8u);

    // A second load counts; the library stays until the last FreeLibrary.
    EXPECT_EQ(LoadLibraryW(L"\\Program Files\\ZirkRemote\\RoTest.dll"), library);
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_EQ(load_string(library, 1), L"From the resource library");
    EXPECT_TRUE(FreeLibrary(library));
    // The first FreeLibrary took the count to 1 and the second to 0. The old handle now finds no
    // strings, and freeing it once more fails.
    EXPECT_EQ(load_string(library, 1), L"");
    EXPECT_FALSE(FreeLibrary(library));
}

TEST_F(ResourceLibrary, MissingAndDamagedLibrariesFail) {
    EXPECT_EQ(LoadLibraryW(L"Missing.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    device.write_file(L"\\Windows\\Bad.dll", "not a library");
    EXPECT_EQ(LoadLibraryW(L"Bad.dll"), nullptr);
    // The file is found but is no library, which must be told apart from a file that is not there.
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    install("Windows"); // found in \Windows when not beside the program
    // The name has no extension; ".dll" is added before the search.
    HMODULE library = LoadLibraryW(L"RoTest");
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(ResourceLibrary, BitmapFromAFile) {
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    // The fixture is read from the source tree, so the test needs this variable set and fails
    // without it.
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::filesystem::path(source) /
                         "platform/user/resources/tests/fixtures/quad.bmp",
                     std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    device.write_file(L"\\My Documents\\quad.bmp", bytes);
    // Sixty bytes hold the file header and the usual info header (14 + 40) and only six bytes of
    // pixels, so the headers may look right while the picture is incomplete.
    device.write_file(L"\\My Documents\\cut.bmp", bytes.substr(0, 60));
    auto bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, L"\\My Documents\\quad.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(describe(bitmap).bmWidth, 4);
    {
        Pixels p(bitmap);
        EXPECT_EQ(p.at(2, 1), RGB(10, 20, 30));
    }
    DeleteObject(bitmap);
    EXPECT_EQ(LoadImageW(nullptr, L"\\My Documents\\cut.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
    EXPECT_EQ(LoadImageW(nullptr, L"\\My Documents\\none.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE),
              nullptr);
}

} // namespace
