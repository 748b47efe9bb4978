#include "remote/model/damaged_copy.h"

#include <string>
#include <vector>

#include "platform/classlib/file.h"
#include "platform/kernel/files.h"
#include "platform/kernel/kept_copy_name.h"
#include "remote/model/replacing_file.h"

namespace {

constexpr wchar_t kDamagedEnding[] = L".damaged";

bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    bytes.resize(file.GetLength());
    return bytes.empty() || file.Read(bytes.data(), static_cast<UINT>(bytes.size())) ==
                                static_cast<UINT>(bytes.size());
}

bool WriteWholeFile(const CString& path, const std::vector<BYTE>& bytes) {
    CReplacingFile file;
    if (!file.OpenForReplace(path))
        return false;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return file.Commit() != FALSE;
}

} // namespace

CString KeepDamagedCopy(const CString& path) {
    std::vector<BYTE> damaged;
    if (!ReadWholeFile(path, damaged))
        return CString();
    for (int n = 1; n <= handheld::kMostKeptCopies; ++n) {
        CString kept = path + handheld::kept_copy_ending(kDamagedEnding, n).c_str();
        if (GetFileAttributesW(kept) == INVALID_FILE_ATTRIBUTES)
            return WriteWholeFile(kept, damaged) ? kept : CString();
        std::vector<BYTE> copy;
        if (ReadWholeFile(kept, copy) && copy == damaged)
            return kept;
    }
    return CString();
}
