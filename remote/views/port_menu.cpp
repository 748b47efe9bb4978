#include "remote/views/port_menu.h"

#include <algorithm>

#include "platform/kernel/registry.h"
#include "remote/views/command_ids.h"

namespace {

constexpr int kMostPortItems = 20;

CString ReadString(HKEY key, LPCWSTR name) {
    wchar_t text[256] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
        ERROR_SUCCESS)
        return CString();
    return CString(text);
}

BOOL ReadFriendlyName(const CString& driverKey, CString& friendly) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, driverKey, 0, 0, &key) != ERROR_SUCCESS)
        return FALSE;
    friendly = ReadString(key, L"FriendlyName");
    if (friendly.IsEmpty()) {
        wchar_t first[256] = {};
        DWORD length = 256;
        HKEY sub = nullptr;
        if (RegEnumKeyExW(key, 0, first, &length, nullptr, nullptr, nullptr, nullptr) ==
                ERROR_SUCCESS &&
            RegOpenKeyExW(key, first, 0, 0, &sub) == ERROR_SUCCESS) {
            friendly = ReadString(sub, L"FriendlyName");
            RegCloseKey(sub);
        }
    }
    RegCloseKey(key);
    return TRUE;
}

BOOL IsListedPort(const CString& friendly) {
    CString upper = friendly;
    upper.MakeUpper();
    for (LPCWSTR word : {L"SERIAL", L"BLUETOOTH", L"USB", L"BT"}) {
        if (upper.Find(word) >= 0)
            return FALSE;
    }
    return TRUE;
}

} // namespace

std::vector<CString> ReadPortTexts() {
    std::vector<CString> ports;
    HKEY active = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active", 0, 0, &active) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        DWORD length = 256;
        if (RegEnumKeyExW(active, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY entry = nullptr;
        if (RegOpenKeyExW(active, name, 0, 0, &entry) != ERROR_SUCCESS)
            continue;
        CString port = ReadString(entry, L"Name");
        CString driverKey = ReadString(entry, L"Key");
        RegCloseKey(entry);
        if (port.Left(3) != L"COM")
            continue;
        CString friendly;
        ReadFriendlyName(driverKey, friendly);
        if (IsListedPort(friendly))
            ports.push_back(port + L"   " + friendly);
    }
    RegCloseKey(active);
    std::sort(ports.begin(), ports.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return ports;
}

void FillPortMenu(CMenu& popup, const std::vector<CString>& ports, const CString& storedPort) {
    popup.CheckMenuItem(0, MF_BYPOSITION | MF_CHECKED);
    int position = 1;
    for (const CString& text : ports) {
        if (position >= kMostPortItems)
            break;
        popup.AppendMenu(MF_STRING, ID_PORT_FIRST + position, text);
        if (!storedPort.IsEmpty() && text.Left(storedPort.GetLength()) == storedPort) {
            popup.CheckMenuItem(0, MF_BYPOSITION | MF_UNCHECKED);
            popup.CheckMenuItem(position, MF_BYPOSITION | MF_CHECKED);
        }
        ++position;
    }
}

int PortPositionOfCommand(UINT id) {
    if (id == ID_PORT_AUTO)
        return 0;
    if (id > ID_PORT_FIRST && id <= ID_PORT_LAST)
        return static_cast<int>(id - ID_PORT_FIRST);
    return -1;
}

CString PortNameOfItem(const CString& text) {
    if (text.Left(3) != L"COM")
        return CString();
    int blank = text.Find(L' ');
    return blank < 0 ? text : text.Left(blank);
}
