/*
 * Answers what the shell knows of a file and takes icons out of program modules. SHGetFileInfo
 * reduces a path and its attributes to a FileKind, and the icon, image index and type name all
 * follow from that kind. ExtractIconExW works apart from this: it gathers the module's icon group
 * ids, then loads each wanted one as a copy that outlives the module. Both report failure as 0.
 */
#include "platform/shell/file_info.h"

#include <cwchar>
#include <string>
#include <vector>

#include "platform/controls/image_list.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/unicode.h"
#include "platform/shell/system_icons.h"
#include "platform/user/resources/icons.h"
#include "platform/user/resources/resources.h"

using handheld::shell::FileKind;

namespace {

// One of these flags refuses the whole call, even when it also asks for something that can be
// answered.
constexpr UINT kUnanswered = SHGFI_PIDL | SHGFI_EXETYPE | SHGFI_ICONLOCATION | SHGFI_ATTRIBUTES;

DWORD_PTR fail(DWORD error) {
    SetLastError(error);
    return 0;
}

const wchar_t* type_name(FileKind kind) {
    switch (kind) {
    case FileKind::folder:
        return L"Folder";
    case FileKind::remote_device:
        return L"Remote Device";
    case FileKind::ccf_file:
        return L"CCF File";
    case FileKind::picture:
        return L"Picture";
    case FileKind::sound:
        return L"Sound";
    default:
        return L"File";
    }
}

// "\Windows\a.ccf" gives "a.ccf". The root "\" leaves nothing after its separator and is shown as
// the device itself.
std::wstring display_name(const std::wstring& path) {
    size_t cut = path.find_last_of(L"\\/");
    std::wstring name = cut == std::wstring::npos ? path : path.substr(cut + 1);
    return name.empty() ? L"My Device" : name;
}

// Cuts text that does not fit and always ends it with a null: a capacity of 80 holds at most 79
// characters. The capacity must not be 0, or capacity - 1 would wrap around.
void copy_text(WCHAR* target, size_t capacity, const std::wstring& text) {
    size_t n = std::min(text.size(), capacity - 1);
    std::wmemcpy(target, text.c_str(), n);
    target[n] = 0;
}

} // namespace

DWORD_PTR SHGetFileInfo(LPCWSTR path, DWORD file_attributes, SHFILEINFO* info, UINT size,
                        UINT flags) {
    if (!path || (flags & kUnanswered))
        return fail(ERROR_INVALID_PARAMETER);
    // The record is needed only when something is to be written to it; a call that merely asks
    // whether the file exists may pass null.
    bool wants_record =
        flags & (SHGFI_ICON | SHGFI_DISPLAYNAME | SHGFI_TYPENAME | SHGFI_SYSICONINDEX);
    if (wants_record && (!info || size < sizeof(SHFILEINFO)))
        return fail(ERROR_INVALID_PARAMETER);
    DWORD attributes = file_attributes;
    if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
        attributes = GetFileAttributesW(path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return 0; // the file calls' error stays
    }
    FileKind kind = handheld::shell::kind_of(path, attributes & FILE_ATTRIBUTE_DIRECTORY);
    // The kind's number serves as the image index, so the order of FileKind and the order of the
    // images must agree.
    int index = static_cast<int>(kind);
    HIMAGELIST list = handheld::shell::system_image_list(flags & SHGFI_SMALLICON);
    if (info) {
        if (flags & SHGFI_ICON)
            info->hIcon = ImageList_GetIcon(list, index, ILD_NORMAL);
        // SHGFI_ICON alone also fills in the index.
        if (flags & (SHGFI_SYSICONINDEX | SHGFI_ICON))
            info->iIcon = index;
        if (flags & SHGFI_DISPLAYNAME)
            copy_text(info->szDisplayName, MAX_PATH, display_name(path));
        if (flags & SHGFI_TYPENAME)
            copy_text(info->szTypeName, 80, type_name(kind));
    }
    if (flags & SHGFI_SYSICONINDEX)
        return reinterpret_cast<DWORD_PTR>(list);
    return TRUE;
}

namespace {

// The ids of the module's icon groups, in id order (the ids a resource compiler hands out).
std::vector<WORD> icon_ids(HMODULE module) {
    std::vector<WORD> ids;
    // Most of the lookups below may miss; the caller's last error is put back so that these misses
    // do not show.
    DWORD saved = GetLastError();
    // The counter is wider than a WORD, which would wrap at 0xFFFF and never end the loop.
    for (DWORD id = 1; id <= 0xFFFF; ++id)
        if (FindResourceW(module, MAKEINTRESOURCEW(id), RT_GROUP_ICON))
            ids.push_back(static_cast<WORD>(id));
    SetLastError(saved);
    return ids;
}

// A copy the caller owns, independent of the module.
HICON load_icon_copy(HMODULE module, WORD id, int size) {
    auto shared = static_cast<HICON>(
        LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!shared)
        return nullptr;
    ICONINFO parts{};
    if (!GetIconInfo(shared, &parts))
        return nullptr;
    HICON copy = CreateIconIndirect(&parts);
    // GetIconInfo hands over new bitmaps and CreateIconIndirect takes its own copies, so both are
    // deleted here whether or not the icon was made.
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    DestroyIcon(shared);
    return copy;
}

} // namespace

UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count) {
    if (!file) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The program's own file is already loaded and is not a library to open.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    bool own = handheld::equal_ignoring_case(handheld::to_u16(file), handheld::to_u16(program));
    HMODULE module = own ? GetModuleHandleW(nullptr) : LoadLibraryW(file);
    if (!module)
        return 0;
    std::vector<WORD> ids;
    // A negative index names one resource, -5 meaning id 5, so the list gets one entry or none.
    // The count request, -1 without arrays, must take the other branch to see all the ids.
    if (index < 0 && (large || small)) {
        if (FindResourceW(module, MAKEINTRESOURCEW(-index), RT_GROUP_ICON))
            ids.push_back(static_cast<WORD>(-index));
    } else {
        ids = icon_ids(module);
    }
    UINT extracted = 0;
    if (index == -1 && !large && !small) {
        extracted = static_cast<UINT>(ids.size());
    } else {
        // With ids 1, 2, 5 and 9, index 1 and count 2, the loop puts icons 2 and 5 in slots 0 and
        // 1. An index past the end extracts nothing.
        size_t first = index < 0 ? 0 : static_cast<size_t>(index);
        for (size_t k = first; k < ids.size() && extracted < count; ++k, ++extracted) {
            if (large)
                large[extracted] = load_icon_copy(module, ids[k], 32);
            if (small)
                small[extracted] = load_icon_copy(module, ids[k], 16);
        }
    }
    // Only a library loaded by this call is released; the program's own module handle was not
    // counted.
    if (!own)
        FreeLibrary(module);
    return extracted;
}
