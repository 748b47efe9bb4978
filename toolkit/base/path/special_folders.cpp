#include "toolkit/base/path/special_folders.h"

#include <vector>

#include "platform/shell/special_folders.h"

// The shell's location of the folder, then its path; empty when either step fails (an unknown
// folder, or one that does not exist).
std::wstring special_folder_path(int folder) {
    LPITEMIDLIST location = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, folder, &location)) || !location)
        return {};
    std::vector<wchar_t> path(4096, L'\0');
    const bool found = SHGetPathFromIDList(location, path.data()) != FALSE;
    CoTaskMemFree(location);
    return found ? std::wstring(path.data()) : std::wstring();
}
