/*
 * Derives folders by cutting paths at their last backslash, and tells device files apart by
 * extension and, for ".qdv", by their first bytes as well.
 */
#include "remote/app/module_paths.h"

#include "platform/classlib/file.h"
#include "platform/kernel/files.h"

CString GetModuleFolder() {
    wchar_t name[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, name, MAX_PATH);
    if (length == 0)
        return CString();
    CString path(name);
    // The 1 keeps the backslash itself; when none is found, -1 + 1 leaves an empty folder.
    return path.Left(path.ReverseFind(L'\\') + 1);
}

CString GetPathFolder(const CString& path) {
    return path.Left(path.ReverseFind(L'\\')) + L"\\";
}

BOOL FileExists(const CString& path) {
    CFile file;
    return file.Open(path, CFile::modeRead | CFile::shareDenyNone);
}

int GetDeviceFileType(const CString& path) {
    CString extension = path.Mid(path.ReverseFind(L'.') + 1);
    if (extension.CompareNoCase(L"ccf") == 0)
        return kCcfFileType;
    if (extension.CompareNoCase(L"qdv") != 0)
        return -1;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return -1;
    BYTE head[6];
    // All six bytes must be there: three of signature, two not looked at, then the kind.
    if (file.Read(head, sizeof head) != sizeof head || head[0] != 'Z' || head[1] != 'C' ||
        head[2] != 'R')
        return -1;
    // Read as signed: byte 200 gives -56, and 255 gives -1, the same as a refusal.
    int kind = static_cast<signed char>(head[5]);
    // Kind 2 is no kind of remote device; reporting it would make a remote-device file pass for
    // a CCF file.
    return kind == kCcfFileType ? -1 : kind;
}
