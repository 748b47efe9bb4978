/*
 * Sets up the hardware buttons: a registry key with name and icon for each, and the icon library
 * copied into the device's \Windows folder. seed_hardware_keys runs both halves and answers true
 * only if both succeed.
 */
#include "platform/shell/hardware_keys.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/kernel/device_root.h"
#include "platform/kernel/registry.h"
#include "platform/user/keys.h"

namespace handheld::shell {
namespace {

namespace fs = std::filesystem;

// The icon library is built beside the platform library.
fs::path built_icon_library() {
    Dl_info info{};
    // Finds the loaded library that contains this very function; its folder is where the icon
    // library is looked for.
    if (!dladdr(reinterpret_cast<void*>(&seed_hardware_keys), &info) || !info.dli_fname)
        return {};
    return fs::path(info.dli_fname).parent_path() / "KeyIcons.dll";
}

bool install_icon_library() {
    auto folder = device_root::to_host(L"\\Windows");
    fs::path source = built_icon_library();
    if (!folder || source.empty())
        return false;
    std::error_code ec;
    fs::create_directories(*folder, ec);
    auto target = device_root::to_host(kKeyIconLibrary);
    if (!target)
        return false;
    fs::copy_file(source, *target, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool register_buttons() {
    for (BYTE vk = VK_APP1; vk <= VK_APP6; ++vk) {
        int number = vk - VK_APP1 + 1;
        wchar_t subkey[64];
        // The code is written as two hex digits after 40, so a key code of 0xC1 gives "40C1".
        std::swprintf(subkey, 64, L"SOFTWARE\\Microsoft\\Shell\\Keys\\40%02X", vk);
        HKEY key = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, 0, 0, nullptr, &key,
                            &disposition) != ERROR_SUCCESS)
            return false;
        // Defaults go only into a key that was just created, so values already stored under an
        // existing one survive.
        if (disposition == REG_CREATED_NEW_KEY) {
            wchar_t name[32], icon[MAX_PATH];
            std::swprintf(name, 32, L"Button %d", number);
            std::swprintf(icon, MAX_PATH, L"%ls,%d", kKeyIconLibrary, number - 1);
            // The size is in bytes and includes the final null: "Button 1" counts as 9 characters.
            for (auto [value, text] : {std::pair{L"Name", name}, std::pair{L"Icon", icon}})
                RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                               static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(key);
    }
    return true;
}

} // namespace

bool seed_hardware_keys() {
    // Done first and kept, so the buttons are registered even when the library cannot be
    // installed.
    bool registered = register_buttons();
    return install_icon_library() && registered;
}

} // namespace handheld::shell
