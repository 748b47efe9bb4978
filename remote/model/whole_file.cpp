/*
 * Reads a file into memory in one call, or replaces one through CReplacingFile, where success is
 * decided by Commit.
 */
#include "remote/model/whole_file.h"

#include "platform/classlib/file.h"
#include "remote/model/replacing_file.h"

bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    bytes.resize(file.GetLength());
    // An empty file counts as read, and Read is not called for it.
    return bytes.empty() || file.Read(bytes.data(), static_cast<UINT>(bytes.size())) ==
                                static_cast<UINT>(bytes.size());
}

bool WriteWholeFile(const CString& path, const void* bytes, UINT size) {
    CReplacingFile file;
    if (!file.OpenForReplace(path))
        return false;
    file.Write(bytes, size);
    return file.Commit() != FALSE;
}
