/*
 * Forms paths and names, and runs the one search loop behind both listing and deleting.
 * ForEachFile builds the pattern with JoinPath, filters each hit through IsWantedFile and hands
 * the bare name to the visitor; DeleteEachFile passes a visitor that joins that name to the folder
 * again.
 */
#include "setup/setup_files.h"

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"

CString JoinPath(const CString& folder, const CString& name) {
    CString path;
    // An empty folder would give "\name", a path in the root; the hooks refuse such a folder
    // through IsUsableFolder beforehand.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
        path.Format(L"%s%s", static_cast<LPCTSTR>(folder), static_cast<LPCTSTR>(name));
    else
        path.Format(L"%s\\%s", static_cast<LPCTSTR>(folder), static_cast<LPCTSTR>(name));
    return path;
}

bool IsUsableFolder(LPCTSTR folder) {
    if (!folder || (folder[0] != L'\\' && folder[0] != L'/'))
        return false;
    DWORD attributes = GetFileAttributesW(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CString ApplicationNameOf(const CString& fileName) {
    // Starting at index 1 keeps a leading dot: ".a.exe" gives ".a", and "App.v2.exe" gives "App".
    int dot = fileName.Find(L'.', 1);
    return dot < 0 ? fileName : fileName.Left(dot);
}

CString OfferedNameOf(const CString& fileName) {
    // "pt.BR.ln1" gives "pt.BR", to which the dialog appends ".ln1" again to find the file.
    int dot = fileName.ReverseFind(L'.');
    return dot < 0 ? fileName : fileName.Left(dot);
}

namespace {

bool IsWantedFile(const WIN32_FIND_DATAW& data, const CString& suffix) {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    CString name(data.cFileName);
    if (name.GetLength() < suffix.GetLength())
        return false;
    // Checks the name's end whatever the search matched: for ".lng", "Old.LNG" passes and
    // "x.lng.bak" does not.
    return name.Right(suffix.GetLength()).CompareNoCase(suffix) == 0;
}

} // namespace

SearchResult ForEachFile(const CString& folder, LPCTSTR extension,
                         const std::function<bool(const CString& fileName)>& visit) {
    CString suffix = CString(L".") + extension;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(JoinPath(folder, L"*" + suffix), &data);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A folder that is not there holds no such file either ("\Windows" on a bare device).
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ||
                       error == ERROR_PATH_NOT_FOUND
                   ? SearchResult::NoMatch
                   : SearchResult::FirstFailed;
    }
    bool visited = false;
    SearchResult result = SearchResult::Complete;
    for (;;) {
        if (IsWantedFile(data, suffix)) {
            visited = true;
            if (!visit(CString(data.cFileName)))
                break;
        }
        if (!FindNextFileW(search, &data)) {
            // The error is read before FindClose, which could overwrite it.
            if (GetLastError() != ERROR_NO_MORE_FILES)
                result = SearchResult::NextFailed;
            break;
        }
    }
    // An earlier NextFailed is kept over a failure to close.
    if (!FindClose(search) && result == SearchResult::Complete)
        result = SearchResult::CloseFailed;
    // Hits that were all folders or unwanted names count as no match.
    if (result == SearchResult::Complete && !visited)
        result = SearchResult::NoMatch;
    return result;
}

SearchResult DeleteEachFile(const CString& folder, LPCTSTR extension) {
    return ForEachFile(folder, extension, [&](const CString& name) {
        DeleteFileW(JoinPath(folder, name));
        return true;
    });
}
