/*
 * Checks how handheld paths become host paths below a temporary root, and how text converts
 * between UTF-16 and UTF-8. The path tests build a small folder tree through the fixture and then
 * compare to_host and to_handheld, or the file calls above them, with the host's own view of that
 * tree. Refusals are checked together with the error they report. The text tests need no fixture
 * and compare the converters with fixed byte sequences and with iconv.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/kernel/device_root.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/unicode.h"
#include "platform/testing/temp_device.h"

namespace fs = std::filesystem;
using handheld::testing::TempDevice;
namespace device_root = handheld::device_root;

namespace {

class KernelDeviceRoot : public ::testing::Test {
  protected:
    // The tree has to exist on the host, since the lookups without regard to case take their
    // spelling from the entries on disk.
    void SetUp() override {
        fs::create_directories(device.root() / "Program Files" / "ZirkRemote" / "Devices");
        std::ofstream(device.root() / "Program Files" / "ZirkRemote" / "Devices" / "TV.qdv")
            << "tv";
    }
    TempDevice device;
};

// Either slash separates, and repeated ones count as one. `\Program Files\..` ends exactly on the
// root, which is still allowed; one more step up is refused in the next test.
TEST_F(KernelDeviceRoot, MapsHandheldPathsOntoTheRoot) {
    const fs::path devices = device.root() / "Program Files" / "ZirkRemote" / "Devices";
    struct Case {
        const char16_t* path;
        fs::path expected;
    } cases[] = {
        {u"\\", device.root()},
        {u"", device.root()},
        {u"\\Program Files\\ZirkRemote\\Devices\\TV.qdv", devices / "TV.qdv"},
        {u"/Program Files/ZirkRemote/Devices/TV.qdv", devices / "TV.qdv"},
        {u"\\\\Program Files\\\\ZirkRemote//Devices\\/TV.qdv", devices / "TV.qdv"},
        {u"program files\\ZIRKREMOTE\\devices\\tv.QDV", devices / "TV.qdv"},
        {u"\\Program Files\\ZirkRemote\\Devices\\.\\..\\Devices\\TV.qdv", devices / "TV.qdv"},
        // A name that does not exist yet keeps the case it was given.
        {u"\\program files\\zirkremote\\devices\\New Remote.qdv", devices / "New Remote.qdv"},
        {u"\\Program Files\\..", device.root()},
    };
    for (const auto& c : cases) {
        DWORD error = 0;
        auto host = device_root::to_host(c.path, &error);
        // Stops the test here, because the next check dereferences the result.
        ASSERT_TRUE(host) << handheld::to_utf8(c.path) << " error " << error;
        EXPECT_EQ(*host, c.expected) << handheld::to_utf8(c.path);
    }
}

// Only the last part of a path may be missing: `\Missing\file.txt` fails for its folder, and
// `TV.qdv\inside` fails because a file is used as a folder. Characters that no name may hold give
// a different error from paths that lead nowhere.
TEST_F(KernelDeviceRoot, RefusesWhatWouldLeaveTheRootOrIsNotAName) {
    struct Case {
        const char16_t* path;
        DWORD error;
    } cases[] = {
        {u"\\..", ERROR_PATH_NOT_FOUND},
        {u"\\..\\etc\\passwd", ERROR_PATH_NOT_FOUND},
        {u"\\Program Files\\..\\..\\x", ERROR_PATH_NOT_FOUND},
        {u"\\Missing\\file.txt", ERROR_PATH_NOT_FOUND},
        {u"\\Program Files\\ZirkRemote\\Devices\\TV.qdv\\inside", ERROR_PATH_NOT_FOUND},
        {u"\\.handheld\\registry.txt", ERROR_PATH_NOT_FOUND},
        {u"C:\\Windows", ERROR_INVALID_NAME},
        {u"\\a*b", ERROR_INVALID_NAME},
        {u"\\line\nbreak", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        DWORD error = 0;
        EXPECT_FALSE(device_root::to_host(c.path, &error)) << handheld::to_utf8(c.path);
        EXPECT_EQ(error, c.error) << handheld::to_utf8(c.path);
    }
    // A high surrogate followed by `x` forms no pair. It is spelled as an array because a string
    // literal cannot name a surrogate with a universal character name.
    const char16_t lone[] = {u'\\', 0xD800, u'x', 0};
    DWORD error = 0;
    EXPECT_FALSE(device_root::to_host(lone, &error));
    EXPECT_EQ(error, ERROR_INVALID_NAME);
}

TEST_F(KernelDeviceRoot, AHostAbsolutePathStaysInsideTheRoot) {
    // Most hosts have this file, so finding nothing shows that the leading slash means the
    // device's root. After the write below, the same path reads the device's own copy.
    EXPECT_EQ(GetFileAttributesW(L"/etc/passwd"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    device.write_file(L"\\etc\\passwd", "inside");
    auto host = device_root::to_host(u"/etc/passwd");
    ASSERT_TRUE(host);
    EXPECT_EQ(*host, device.root() / "etc" / "passwd");
    HANDLE file = CreateFileW(L"/etc/passwd", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[16] = {};
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    // Built from the count, since ReadFile adds no terminator.
    EXPECT_EQ(std::string(buffer, got), "inside");
}

TEST_F(KernelDeviceRoot, LinksLeadingOutOfTheRootAreRefused) {
    // A sibling whose path begins with the root's text: for a root `/tmp/x` it is `/tmp/x-out`.
    // Comparing the paths as plain strings would take it for part of the root.
    fs::path outside = device.root().parent_path() / (device.root().filename().string() + "-out");
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "secret";
    fs::create_directory_symlink(outside, device.root() / "escape");
    fs::create_symlink(outside / "secret.txt", device.root() / "secret.txt");
    // The target does not exist, so a check that only asks whether the path exists would see a
    // free name here, and creating it would write outside the root.
    fs::create_symlink(outside / "missing.txt", device.root() / "dangling.txt");
    fs::create_directory_symlink(device.root() / "Program Files", device.root() / "inside");

    EXPECT_FALSE(device_root::to_host(u"\\escape\\secret.txt"));
    EXPECT_FALSE(device_root::to_host(u"\\secret.txt"));
    EXPECT_FALSE(device_root::to_host(u"\\dangling.txt"));
    // Links as such are allowed; what counts is where they end.
    EXPECT_TRUE(device_root::to_host(u"\\inside\\ZirkRemote\\Devices\\TV.qdv"));

    EXPECT_EQ(CreateFileW(L"\\dangling.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_FALSE(fs::exists(outside / "missing.txt"));
    // This folder lies beside the root and not in it, so the test removes it itself.
    fs::remove_all(outside);
}

TEST_F(KernelDeviceRoot, HostPathsConvertBack) {
    EXPECT_EQ(device_root::to_handheld(device.root()), L"\\");
    EXPECT_EQ(device_root::to_handheld(device.root() / "Program Files" / "a.txt"),
              L"\\Program Files\\a.txt");
    // A host path above the root has no handheld spelling, so the result is empty.
    EXPECT_FALSE(device_root::to_handheld(device.root().parent_path()));
}

TEST(KernelDeviceRootUnset, EveryFileCallFails) {
    // Clearing the root here makes the result independent of tests that ran earlier in the
    // process.
    device_root::set({});
    DWORD error = 0;
    EXPECT_FALSE(device_root::to_host(u"\\x", &error));
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(CreateFileW(L"\\x", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(KernelDeviceRoot, ModuleFileNameFollowsTheSetting) {
    wchar_t buffer[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    EXPECT_EQ(std::wstring(buffer), L"\\Program Files\\ZirkRemote\\ZirkRemote.exe");
    // The length leaves out the terminator: 15 units for `\Program Files\`, 11 for `ZirkRemote\`
    // and 14 for the file name.
    EXPECT_EQ(length, 40u);

    // Not a loaded module; the value serves only as the key under which the path is stored and
    // found again.
    auto* library = reinterpret_cast<HMODULE>(0x5000);
    device_root::set_module_path(library, L"\\Windows\\Prepko.dll");
    GetModuleFileNameW(library, buffer, MAX_PATH);
    EXPECT_EQ(std::wstring(buffer), L"\\Windows\\Prepko.dll");

    // A buffer too small gets a truncated, terminated name and the size as result, which is how
    // callers that double their buffer find out.
    wchar_t small[8];
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Eight units hold seven characters and the terminator.
    EXPECT_EQ(std::wstring(small), L"\\Progra");
}

// The cases cover UTF-8 sequences of one to four bytes; the last one is a surrogate pair in
// UTF-16.
TEST(KernelUnicode, ConvertsBetweenUtf16AndUtf8) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {u"\u20ac", "\xe2\x82\xac"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(handheld::to_utf8(c.utf16), c.utf8);
        EXPECT_EQ(handheld::utf16_from_utf8(c.utf8), c.utf16);
    }
    // A pair is two units in a wide string too, one per wchar_t.
    EXPECT_EQ(handheld::wide_from_utf8("\xf0\x9f\x98\x80").size(), 2u);
}

// iconv, an independent converter, agrees on every plane: ASCII, Latin-1, the rest of the basic
// plane around the surrogate block, and pairs for the supplementary planes.
TEST(KernelUnicode, AgreesWithIconv) {
    if (std::system("command -v iconv > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "iconv is not installed";
    std::u16string text;
    // The values sit on the edges where the encoding changes: 0x7F and 0x80 (one to two bytes),
    // 0x7FF and 0x800 (two to three), 0xFFFF and 0x10000 (one unit to a pair).
    for (char32_t c : {0x41u, 0x7Fu, 0x80u, 0xE9u, 0x7FFu, 0x800u, 0x20ACu, 0xD7FFu, 0xE000u,
                       0xFFFDu, 0xFFFFu, 0x10000u, 0x1F600u, 0x10FFFFu}) {
        if (c >= 0x10000) {
            // For 0x1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten
            // bits 0x200 give 0xDE00.
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
    }
    TempDevice device;
    fs::path in = device.root() / "in.utf16";
    fs::path out = device.root() / "out.utf8";
    {
        // The inner block closes the file, so all bytes are written out before iconv reads them.
        std::ofstream file(in, std::ios::binary);
        for (char16_t u : text) {
            // Low byte first, as UTF-16LE asks, whatever the host's byte order.
            file.put(static_cast<char>(u & 0xFF));
            file.put(static_cast<char>(u >> 8));
        }
    }
    std::string command =
        "iconv -f UTF-16LE -t UTF-8 '" + in.string() + "' > '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(out, std::ios::binary);
    std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(handheld::to_utf8(text), expected);
    EXPECT_EQ(handheld::utf16_from_utf8(expected), text);
}

TEST(KernelUnicode, IllFormedInputBecomesTheReplacementCharacter) {
    const char16_t lone_high[] = {u'a', 0xD83D, u'b', 0};
    // The literal is split because `b` is a hex digit and would be read as part of the escape
    // before it. The `b` must survive: only the lone surrogate is replaced.
    EXPECT_EQ(handheld::to_utf8(lone_high), "a\xef\xbf\xbd"
                                            "b");
    EXPECT_EQ(handheld::utf16_from_utf8("a\xff"
                                        "b"),
              u"a\uFFFDb");
    // A sequence cut short gives one replacement for each of its bytes, here two.
    EXPECT_EQ(handheld::utf16_from_utf8("\xe2\x82"), u"\uFFFD\uFFFD");
    EXPECT_EQ(handheld::utf16_from_utf8("\xc0\xaf"), u"\uFFFD\uFFFD");           // overlong '/'
    EXPECT_EQ(handheld::utf16_from_utf8("\xed\xa0\x80"), u"\uFFFD\uFFFD\uFFFD"); // surrogate
}

TEST(KernelUnicode, NamesCompareWithoutRegardToCase) {
    EXPECT_TRUE(handheld::equal_ignoring_case(u"Devices", u"DEVICES"));
    EXPECT_TRUE(handheld::equal_ignoring_case(u"\u00e9t\u00e9", u"\u00c9T\u00c9"));
    EXPECT_TRUE(handheld::equal_ignoring_case(u"\u0161", u"\u0160"));
    EXPECT_TRUE(handheld::equal_ignoring_case(u"\u044f", u"\u042f"));
    EXPECT_FALSE(handheld::equal_ignoring_case(u"a", u"b"));
    // A common beginning is not enough; the lengths must agree too.
    EXPECT_FALSE(handheld::equal_ignoring_case(u"ab", u"a"));
}

} // namespace
