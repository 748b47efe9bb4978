/*
 * Runs the registry helpers against the registry of a TempDevice, writing values and reading them
 * back, or loading registry text first to get contents the setters would not write. Each test
 * creates its device before the first call, because the checks on whole lists of keys need a
 * registry without leftovers.
 */
#include <gtest/gtest.h>

#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/registry/registry_helpers.h"

namespace {

using handheld::testing::TempDevice;

const std::wstring key = L"HKEY_CURRENT_USER\\Software\\Zirk";

TEST(RegistryHelpers, ValuesRoundTripAndReadingCreatesTheKey) {
    TempDevice device;
    DWORD value = 7;
    // True does not mean that the value was found: a missing value also gives true and leaves the
    // variable as it was, so callers set their default beforehand.
    EXPECT_TRUE(registry_get_dword(key, L"Log", value));
    EXPECT_EQ(value, 7u); // missing: untouched
    EXPECT_EQ(registry_list_subkeys(L"HKEY_CURRENT_USER\\Software"),
              std::vector<std::wstring>{L"Zirk"});
    EXPECT_TRUE(registry_set_dword(key, L"Log", 0x01020304));
    EXPECT_TRUE(registry_get_dword(key, L"Log", value));
    EXPECT_EQ(value, 0x01020304u);

    EXPECT_TRUE(registry_set_string(key, L"Name", L"Пульт"));
    std::wstring text;
    EXPECT_TRUE(registry_get_string(key, L"Name", text));
    EXPECT_EQ(text, L"Пульт");
    EXPECT_NE(handheld::registry::to_text().find("\"Name\"=sz:Пульт"), std::string::npos)
        << handheld::registry::to_text();
    EXPECT_FALSE(registry_get_string(key, L"Log", text)); // a DWORD is no string
    DWORD untouched = 5;
    // A value of the wrong type counts as missing here, with true and the default kept, whereas
    // reading a DWORD as a string fails.
    EXPECT_TRUE(registry_get_dword(key, L"Name", untouched));
    EXPECT_EQ(untouched, 5u);

    std::vector<uint8_t> bytes = {1, 2, 0, 255};
    EXPECT_TRUE(registry_set_binary(key, L"Owner", bytes));
    std::vector<uint8_t> read;
    EXPECT_TRUE(registry_get_binary(key, L"Owner", read));
    EXPECT_EQ(read, bytes);
    EXPECT_TRUE(registry_set_binary(key, L"Empty", {}));
    // Starts non-empty to show that reading an empty value clears the vector.
    read = {9};
    EXPECT_TRUE(registry_get_binary(key, L"Empty", read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(registry_list_values(key),
              (std::vector<std::wstring>{L"Log", L"Name", L"Owner", L"Empty"}));
}

TEST(RegistryHelpers, StringsFromTheRegistryTextStopAtTheirNul) {
    TempDevice device;
    // The second value has the string type but a single byte, half of a UTF-16 unit.
    ASSERT_TRUE(handheld::registry::load_text("[HKEY_LOCAL_MACHINE\\A]\n\"S\"=sz:hello\n"
                                              "\"One\"=hex(1):41\n"));
    std::wstring text = L"x";
    EXPECT_TRUE(registry_get_string(L"HKEY_LOCAL_MACHINE\\A", L"S", text));
    EXPECT_EQ(text, L"hello");
    text = L"x";
    EXPECT_TRUE(registry_get_string(L"HKEY_LOCAL_MACHINE\\A", L"One", text));
    EXPECT_EQ(text, L""); // a value of one byte reads as empty
}

TEST(RegistryHelpers, DeletingAndUnsupportedRoots) {
    TempDevice device;
    ASSERT_TRUE(registry_set_dword(L"HKEY_LOCAL_MACHINE\\A\\B", L"V", 1));
    EXPECT_TRUE(registry_delete_value(L"HKEY_LOCAL_MACHINE\\A\\B", L"V"));
    EXPECT_FALSE(registry_delete_value(L"HKEY_LOCAL_MACHINE\\A\\B", L"V"));
    // Deleting from a key that does not exist succeeds, while a missing value in an existing key
    // is a failure. The empty list below shows that no key is left behind by it, and that deleting
    // A took its subkey B along.
    EXPECT_TRUE(registry_delete_value(L"HKEY_LOCAL_MACHINE\\Nowhere", L"V"));
    EXPECT_TRUE(registry_delete_key(L"HKEY_LOCAL_MACHINE\\A"));
    EXPECT_TRUE(registry_list_subkeys(L"HKEY_LOCAL_MACHINE").empty());
    // This root is not supported: the calls report false, and listing gives an empty result
    // instead of an error.
    const std::wstring config = L"HKEY_CURRENT_CONFIG\\Software";
    DWORD value = 0;
    std::wstring text;
    EXPECT_FALSE(registry_get_dword(config, L"V", value));
    EXPECT_FALSE(registry_set_dword(config, L"V", 1));
    EXPECT_FALSE(registry_get_string(config, L"V", text));
    EXPECT_FALSE(registry_delete_key(config));
    EXPECT_FALSE(registry_delete_value(config, L"V"));
    EXPECT_TRUE(registry_list_values(config).empty());
}

} // namespace
