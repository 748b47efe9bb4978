/*
 * Tests the registry calls together with the text form in which the registry is kept on disk. Most
 * tests seed the in-memory registry from text, work on it through the Reg functions, and then
 * compare results or the dumped text. Each change is written to registry.txt under the temporary
 * device's root, so calling reset and then load shows what really reached the file. The text tests
 * at the end cover parsing: load_text rejects a malformed text as a whole, while load salvages
 * what it can from a damaged file.
 */
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"

using handheld::testing::TempDevice;
namespace registry = handheld::registry;

namespace {

// The active-driver list as the infrared driver finds it on a handheld.
constexpr char kSeed[] = R"(; seeded by the test
[HKEY_LOCAL_MACHINE\Drivers\Active\01]
"Name"=sz:COM1:
"Key"=sz:Drivers\BuiltIn\Serial

[HKEY_LOCAL_MACHINE\Drivers\Active\02]
"Name"=sz:COM3:
"Key"=sz:Drivers\BuiltIn\IrDA

[HKEY_LOCAL_MACHINE\Drivers\BuiltIn\IrDA]
"FriendlyName"=sz:Infrared Port
"Index"=dword:00000003

[HKEY_CURRENT_USER\ControlPanel\Owner]
"Owner"=hex:4a,00,6f,00
)";

std::wstring query_string(HKEY key, const wchar_t* name) {
    wchar_t buffer[260];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return L"<none>";
    return buffer;
}

// Lists the direct children of a key in enumeration order by raising the index until
// ERROR_NO_MORE_ITEMS. The size is set again for each call because it is both input and output:
// 256 units of room go in, the name's length without terminator comes out.
std::vector<std::wstring> subkeys(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD size = 256;
        LONG status = RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return names;
        EXPECT_EQ(status, ERROR_SUCCESS);
        EXPECT_EQ(size, wcslen(name));
        names.emplace_back(name);
    }
}

// googletest builds a new fixture for each test, so changes made by one test don't reach the next.
// The device member is constructed before SetUp runs and thus exists when the seed is loaded; a
// failed assertion in SetUp skips the test body.
class KernelRegistry : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(registry::load_text(kSeed)); }
    TempDevice device;
};

TEST_F(KernelRegistry, SeededKeysReadAsTheDriverReadsThem) {
    HKEY active = nullptr;
    // Key paths match without regard to case, and so do value names, as the query for "NAME" below
    // shows.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"drivers\\ACTIVE", 0, 0, &active), ERROR_SUCCESS);
    EXPECT_EQ(subkeys(active), (std::vector<std::wstring>{L"01", L"02"}));
    HKEY entry = nullptr;
    ASSERT_EQ(RegOpenKeyExW(active, L"02", 0, KEY_READ, &entry), ERROR_SUCCESS);
    EXPECT_EQ(query_string(entry, L"NAME"), L"COM3:");
    // The "Key" value is itself a path below HKEY_LOCAL_MACHINE, so finding the driver takes a
    // second open from the root: entry 02 leads to Drivers\BuiltIn\IrDA.
    std::wstring driver = query_string(entry, L"Key");
    HKEY driver_key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, driver.c_str(), 0, 0, &driver_key), ERROR_SUCCESS);
    EXPECT_EQ(query_string(driver_key, L"FriendlyName"), L"Infrared Port");
    DWORD index = 0, size = sizeof index, type = 0;
    EXPECT_EQ(RegQueryValueExW(driver_key, L"Index", nullptr, &type,
                               reinterpret_cast<LPBYTE>(&index), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(index, 3u);
    HKEY missing = nullptr;
    EXPECT_EQ(RegOpenKeyExW(active, L"03", 0, 0, &missing), ERROR_FILE_NOT_FOUND);
    for (HKEY k : {active, entry, driver_key})
        EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    // Closing a handle ends its validity, so a second close of the same one must be refused.
    EXPECT_EQ(RegCloseKey(active), ERROR_INVALID_HANDLE);
}

TEST_F(KernelRegistry, SizeQueriesAndShortBuffers) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\BuiltIn\\IrDA", 0, 0, &key),
              ERROR_SUCCESS);
    // "Infrared Port" and its terminator: 14 units of wchar_t.
    const DWORD string_size = 14 * sizeof(wchar_t);
    // With a null data pointer the call succeeds and only reports size and type, which lets a
    // caller allocate the right buffer first.
    DWORD size = 0, type = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"FriendlyName", nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, string_size);
    EXPECT_EQ(type, REG_SZ);

    // Four units can't hold the fourteen needed. The call then reports the full size and leaves
    // the buffer alone, so the x marks must survive.
    wchar_t small[4] = {L'x', L'x', L'x', 0};
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key, L"FriendlyName", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, string_size);
    EXPECT_EQ(std::wstring(small), L"xxx");

    EXPECT_EQ(RegQueryValueExW(key, L"none", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    // A data buffer without a size pointer is refused, since its capacity would be unknown.
    EXPECT_EQ(
        RegQueryValueExW(key, L"Index", nullptr, nullptr, reinterpret_cast<LPBYTE>(small), nullptr),
        ERROR_INVALID_PARAMETER);

    HKEY owner = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"ControlPanel\\Owner", 0, 0, &owner),
              ERROR_SUCCESS);
    // The size goes in as the capacity, 8, and comes out as the 4 bytes stored. The data contains
    // zero bytes, hence memcmp with a length instead of a string comparison.
    BYTE bytes[8];
    size = sizeof bytes;
    EXPECT_EQ(RegQueryValueExW(owner, L"Owner", nullptr, &type, bytes, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(bytes, "J\0o\0", 4), 0);
    RegCloseKey(owner);
    RegCloseKey(key);
}

TEST_F(KernelRegistry, ChangesPersistAndReloadInOrder) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Zirk", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    DWORD one = 1;
    // The last two units are a surrogate pair for one character, U+1F600. In the file it must
    // appear as the four UTF-8 bytes f0 9f 98 80, and the accented letter as c3 a9.
    const wchar_t text[] = L"Caf\u00e9 \xD83D\xDE00"; // UTF-16 units, one per wchar_t
    const BYTE raw[] = {0, 1, 2, 255};
    // With the terminator the compiler adds, this is five units: a, 0, b, 0, 0. The two closing
    // zeros end the list.
    const wchar_t multi[] = L"a\0b\0";
    ASSERT_EQ(RegSetValueExW(key, L"Log", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
              ERROR_SUCCESS);
    ASSERT_EQ(
        RegSetValueExW(key, L"Title", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"Raw", 0, REG_BINARY, raw, sizeof raw), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, L"List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi),
                             sizeof multi),
              ERROR_SUCCESS);
    // A null name addresses the key's default value. It is written to the file as @ and enumerated
    // under an empty name. The eight units are seven letters and the terminator.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"default"),
                             8 * sizeof(wchar_t)),
              ERROR_SUCCESS);
    // Unterminated and odd-sized strings are stored as given.
    ASSERT_EQ(RegSetValueExW(key, L"Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"ab"),
                             2 * sizeof(wchar_t)),
              ERROR_SUCCESS);
    // A line break inside a string must not split the entry in the line-based file; the value is
    // read back after the reload below.
    ASSERT_EQ(RegSetValueExW(key, L"Line", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"a\nb"),
                             4 * sizeof(wchar_t)),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // What the calls wrote is in the device root's file at once; reloading it gives the same.
    std::string file = [&] {
        std::ifstream in(device.root() / ".handheld" / "registry.txt");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\Software\\Zirk]"), std::string::npos);
    EXPECT_NE(file.find("\"Log\"=dword:00000001"), std::string::npos);
    EXPECT_NE(file.find("\"Title\"=sz:Caf\xc3\xa9 \xf0\x9f\x98\x80"), std::string::npos);
    EXPECT_NE(file.find("@=sz:default"), std::string::npos);
    EXPECT_EQ(file, registry::to_text());

    // Reset empties the registry in memory but leaves the file, so whatever is found after load
    // can only have come from disk.
    registry::reset();
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Zirk", 0, 0, &key), ERROR_SUCCESS);
    ASSERT_TRUE(registry::load());
    EXPECT_EQ(registry::to_text(), file);

    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Zirk", 0, 0, &key), ERROR_SUCCESS);
    std::vector<std::wstring> names;
    // Values come back in the order they were first set, not sorted: the default value stays
    // fifth, between List and Bare. The name size is set again on each pass because the call
    // overwrites it.
    for (DWORD i = 0;; ++i) {
        wchar_t name[64];
        DWORD name_size = 64, type = 0;
        if (RegEnumValueW(key, i, name, &name_size, nullptr, &type, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.emplace_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Log", L"Title", L"Raw", L"List", L"", L"Bare",
                                                L"Line"}));
    EXPECT_EQ(query_string(key, L"Title"), text);
    // This value was stored without a terminator and is returned that way, two units long. The
    // comparison therefore takes the length explicitly instead of looking for a zero.
    wchar_t bare[4] = {};
    DWORD size = sizeof bare;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"Bare", nullptr, &type, reinterpret_cast<LPBYTE>(bare), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 2 * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(bare, 2), L"ab");
    // The previous query lowered the size to two units. Without this reset the four units of
    // "Line" would be refused as too large.
    size = sizeof bare;
    EXPECT_EQ(RegQueryValueExW(key, L"Line", nullptr, &type, reinterpret_cast<LPBYTE>(bare), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(bare), L"a\nb");
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"List", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof multi);
    RegCloseKey(key);
}

TEST_F(KernelRegistry, EnumerationNameBuffers) {
    HKEY active = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active", 0, 0, &active);
    // "01" and "02" need three units with the terminator.
    wchar_t fits[3] = {L'x', L'x', 0};
    // Two units would hold the characters "01" but not their terminator, so the call fails and the
    // x marks stay.
    DWORD size = 2;
    EXPECT_EQ(RegEnumKeyExW(active, 0, fits, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(std::wstring(fits), L"xx");
    size = 3;
    EXPECT_EQ(RegEnumKeyExW(active, 1, fits, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(fits), L"02");
    // On success the size excludes the terminator: three units of room went in, a length of two
    // comes out.
    EXPECT_EQ(size, 2u);
    size = 3;
    EXPECT_EQ(RegEnumKeyExW(active, 2, fits, &size, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(active);
}

TEST_F(KernelRegistry, DeletingKeysAndValues) {
    HKEY drivers = nullptr, active = nullptr;
    // Both handles are opened before the deletion, so that one of them can be tested after its key
    // is gone.
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers", 0, 0, &drivers);
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active", 0, 0, &active);
    EXPECT_EQ(RegDeleteValueW(drivers, L"none"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(drivers, L"Missing"), ERROR_FILE_NOT_FOUND);
    // A key goes with everything below it; open handles to it then fail.
    EXPECT_EQ(RegDeleteKeyW(drivers, L"ACTIVE"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active\\01", 0, 0, &gone),
              ERROR_FILE_NOT_FOUND);
    // A handle to a deleted key gives ERROR_KEY_DELETED, which differs from ERROR_FILE_NOT_FOUND
    // for a path that no longer exists.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(active, L"Name", nullptr, nullptr, nullptr, &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(subkeys(drivers), (std::vector<std::wstring>{L"BuiltIn"}));

    HKEY irda = nullptr;
    RegOpenKeyExW(drivers, L"BuiltIn\\IrDA", 0, 0, &irda);
    EXPECT_EQ(RegDeleteValueW(irda, L"friendlyname"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(irda, L"FriendlyName", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    for (HKEY k : {drivers, active, irda})
        RegCloseKey(k);

    // Reloading from disk proves that the deletions were saved too. The surviving "Index" value
    // shows that removing one value left its neighbour in place.
    registry::reset();
    ASSERT_TRUE(registry::load());
    EXPECT_EQ(registry::to_text().find("Active"), std::string::npos);
    EXPECT_EQ(registry::to_text().find("FriendlyName"), std::string::npos);
    EXPECT_NE(registry::to_text().find("\"Index\"=dword:00000003"), std::string::npos);
}

TEST_F(KernelRegistry, OpeningAnExistingKeyWithCreateReportsIt) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // On an existing path the create call acts as an open. The different case used here must
    // neither create a second key nor rename the first.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"DRIVERS\\builtin", 0, nullptr, 0, 0, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);
    // Names keep the case they were created with.
    EXPECT_NE(registry::to_text().find("[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn]"),
              std::string::npos);
}

TEST(KernelRegistryText, RoundTripsEveryKindOfValue) {
    TempDevice device;
    constexpr char text[] = "[HKEY_USERS\\A]\n"
                            "\"s\"=sz:plain text with \\ and \" inside\n"
                            "\"e\"=expand_sz:%windir%\\x\n"
                            "\"d\"=dword:deadbeef\n"
                            "\"b\"=hex:\n"
                            "\"q\\\"uote\\\\\"=hex(7):61,00,00,00,00,00\n"
                            "\"odd\"=hex(1):41,00,42\n"
                            "\"ctl\\u0001\"=hex(4):01,02\n"
                            "[\"HKEY_USERS\",\"A\",\"tab\\u0009key\"]\n"
                            "@=sz:\n";
    ASSERT_TRUE(registry::load_text(text));
    std::string written = registry::to_text();
    registry::reset();
    ASSERT_TRUE(registry::load_text(written));
    EXPECT_EQ(registry::to_text(), written);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, L"A\\tab\tkey", 0, 0, &key), ERROR_SUCCESS);
    // An empty string still has its terminator, so the size is one unit, not zero. The empty name
    // selects the default value, as a null name does.
    wchar_t value[4] = {L'x'};
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExW(key, L"", nullptr, nullptr, reinterpret_cast<LPBYTE>(value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof(wchar_t));
    RegCloseKey(key);
}

TEST(KernelRegistryText, MalformedTextChangesNothing) {
    TempDevice device;
    ASSERT_TRUE(registry::load_text("[HKEY_USERS\\Keep]\n\"v\"=dword:1\n"));
    const std::string before = registry::to_text();
    // Further cases are a dword of nine hex digits, where 32 bits hold eight, a digit outside hex,
    // a trailing comma, an unclosed name, an unknown type, an undefined escape and an unclosed
    // header.
    const char* bad[] = {
        "\"v\"=dword:1\n",     // a value before any key
        "[HKEY_NOWHERE\\x]\n", // unknown root
        "[HKEY_USERS\\x]\n\"v\"=dword:123456789\n",
        "[HKEY_USERS\\x]\n\"v\"=hex:0g\n",
        "[HKEY_USERS\\x]\n\"v\"=hex:01,\n",
        "[HKEY_USERS\\x]\n\"v=sz:open quote\n",
        "[HKEY_USERS\\x]\n\"v\"=text:what\n",
        "[HKEY_USERS\\x]\n\"v\\q\"=sz:bad escape\n",
        "[HKEY_USERS\\x\n",
    };
    // Most of these texts open with a valid header, so a parser that applied lines as it read them
    // would leave HKEY_USERS\x behind. The unchanged dump shows that load_text applies a text
    // completely or not at all. The error must also name a line.
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(registry::load_text(text, &error)) << text;
        EXPECT_NE(error.find("line"), std::string::npos);
        EXPECT_EQ(registry::to_text(), before) << text;
    }
}

// Reads the file in binary mode, so that the bytes are compared exactly as they lie on disk.
std::string read_host_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Repaired: a damaged line costs that line alone, instead of the whole registry at the next save.
TEST(KernelRegistryText, ADamagedLineLosesOnlyThatLine) {
    // The file is put in place by hand before load, with the damage on its third line, counting
    // from 1.
    TempDevice device;
    std::filesystem::create_directories(device.root() / ".handheld");
    std::ofstream(device.root() / ".handheld" / "registry.txt")
        << "[HKEY_USERS\\x]\n\"a\"=dword:1\ngarbage\n\"b\"=sz:kept\n[HKEY_USERS\\y]\n";
    std::string error;
    // Load returns true although it fills in the error: the registry is usable, and the message
    // tells which line was skipped. Entries after the damaged line, including the next key, must
    // be there too.
    EXPECT_TRUE(registry::load(&error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, L"z", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS); // a change writes the file
    RegCloseKey(key);
    std::string saved = read_host_file(device.root() / ".handheld" / "registry.txt");
    for (const char* kept :
         {"\"a\"=dword:00000001", "\"b\"=sz:kept", "HKEY_USERS\\y]", "HKEY_USERS\\z]"})
        EXPECT_NE(saved.find(kept), std::string::npos) << kept << " in\n" << saved;
    EXPECT_EQ(saved.find("garbage"), std::string::npos);
}

// Repaired: a file that cannot be read at all is renamed aside before a change writes a new one.
TEST(KernelRegistryText, AnUnreadableFileIsKeptAside) {
    // The length is given explicitly because the first byte is zero and would otherwise end the
    // string at once. The 22 bytes include the literal's own closing zero.
    const std::string garbage("\x00\x01\xFFZ\x7F\nnot a registry\n", 22);
    // Both obstacles get a new device, so the second round doesn't meet the renamed file of the
    // first.
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder in its place" : "binary bytes");
        TempDevice device;
        auto state = device.root() / ".handheld";
        std::filesystem::create_directories(state);
        if (folder)
            std::filesystem::create_directories(state / "registry.txt" / "inside");
        else
            std::ofstream(state / "registry.txt", std::ios::binary) << garbage;
        std::string error;
        // Here load returns false and the registry starts out empty, yet it still accepts changes.
        // The key created below causes the first write, and that is when the old content must be
        // moved to registry.txt.unreadable.
        EXPECT_FALSE(registry::load(&error));
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, L"x", 0, 0, &key), ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, L"z", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        // The folder must be moved with its contents, hence the look for "inside"; the binary file
        // must keep every byte.
        if (folder)
            EXPECT_TRUE(
                std::filesystem::is_directory(state / "registry.txt.unreadable" / "inside"));
        else
            EXPECT_EQ(read_host_file(state / "registry.txt.unreadable"), garbage);
        EXPECT_NE(read_host_file(state / "registry.txt").find("HKEY_USERS\\z]"), std::string::npos);
    }
}

} // namespace
