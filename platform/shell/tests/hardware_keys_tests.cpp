// The shell's registrations of the application buttons, as a program reads them.
#include <gtest/gtest.h>

#include "platform/kernel/registry.h"
#include "platform/shell/file_info.h"
#include "platform/shell/hardware_keys.h"
#include "platform/testing/temp_device.h"
#include "platform/user/resources/icons.h"

namespace handheld::shell {
namespace {

// Returns the text of a value, or "?" when it cannot be read, so a missing value fails a
// comparison visibly. The size passed is in bytes, and the zeroed buffer keeps an empty value
// readable.
std::wstring read_text(HKEY key, const wchar_t* value) {
    wchar_t text[MAX_PATH] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
        ERROR_SUCCESS)
        return L"?";
    return text;
}

TEST(HardwareKeys, SeedingRegistersEveryApplicationButtonWithItsIcon) {
    testing::TempDevice device;
    ASSERT_TRUE(seed_hardware_keys());
    HKEY keys = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Shell\\Keys", 0, 0, &keys),
              ERROR_SUCCESS);
    std::vector<std::wstring> names;
    wchar_t name[260];
    // The position also gives the expected values: key 40C1 at position 0 must be "Button 1" with
    // icon 0. This relies on the keys being listed in order.
    for (DWORD i = 0;; ++i) {
        // Set again on every pass, because RegEnumKeyExW replaces it with the length of the name.
        // Left at 4 after 40C1, it would be too small for the next name and its terminator.
        DWORD length = 260;
        if (RegEnumKeyExW(keys, i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        names.push_back(name);
        HKEY button = nullptr;
        ASSERT_EQ(RegOpenKeyExW(keys, name, 0, 0, &button), ERROR_SUCCESS);
        EXPECT_EQ(read_text(button, L"Name"), L"Button " + std::to_wstring(i + 1));
        std::wstring icon = read_text(button, L"Icon");
        EXPECT_EQ(icon, std::wstring(kKeyIconLibrary) + L"," + std::to_wstring(i));
        // The icon value leads to a small icon, as the hardware-buttons dialog reads it.
        HICON small = nullptr;
        EXPECT_EQ(ExtractIconExW(kKeyIconLibrary, static_cast<int>(i), nullptr, &small, 1), 1u);
        ASSERT_TRUE(small);
        EXPECT_EQ(resources::icon_size(small).cx, 16);
        DestroyIcon(small);
        RegCloseKey(button);
    }
    RegCloseKey(keys);
    std::vector<std::wstring> expected = {L"40C1", L"40C2", L"40C3", L"40C4", L"40C5", L"40C6"};
    // Also catches a loop that ended early or found no keys, in which case the checks inside it
    // would have passed unnoticed.
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(device.exists(L"\\Windows\\KeyIcons.dll"));
}

TEST(HardwareKeys, SeedingAgainKeepsWhatTheUserRenamed) {
    testing::TempDevice device;
    ASSERT_TRUE(seed_hardware_keys());
    HKEY button = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Shell\\Keys\\40C2", 0, 0, &button),
        ERROR_SUCCESS);
    const wchar_t renamed[] = L"Calendar";
    // sizeof counts bytes and includes the terminator, as REG_SZ data should.
    RegSetValueExW(button, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(renamed),
                   sizeof renamed);
    // The key stays open across the second seeding, so the read that follows shows whether that
    // run wrote over the name.
    ASSERT_TRUE(seed_hardware_keys());
    EXPECT_EQ(read_text(button, L"Name"), L"Calendar");
    RegCloseKey(button);
}

} // namespace
} // namespace handheld::shell
