/*
 * Keeps the screen's orientation in the registry as an angle and turns the screen to it on
 * restoring. A missing key, a failed read or a value of another type counts as portrait.
 */
#include "platform/user/stored_orientation.h"

#include "platform/kernel/registry.h"

namespace handheld::screen {

Orientation stored_orientation() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRotationKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return Orientation::portrait;
    // size goes in as the room in angle, 4 bytes, so a longer value fails to read.
    DWORD angle = 0, type = 0, size = sizeof(angle);
    LONG read = RegQueryValueExW(key, kRotationValue, nullptr, &type,
                                 reinterpret_cast<BYTE*>(&angle), &size);
    RegCloseKey(key);
    // 270 also reads as landscape, but store_orientation writes 90 for it; 0 and 180 read as
    // portrait.
    bool turned = read == ERROR_SUCCESS && type == REG_DWORD && (angle == 90 || angle == 270);
    return turned ? Orientation::landscape : Orientation::portrait;
}

void store_orientation(Orientation orientation) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRotationKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    const DWORD angle = orientation == Orientation::landscape ? 90 : 0;
    RegSetValueExW(key, kRotationValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&angle),
                   sizeof(angle));
    RegCloseKey(key);
}

void restore_orientation() {
    set_orientation(stored_orientation());
}

} // namespace handheld::screen
