/*
 * Reads the source into memory first, then tries the numbered names in turn. The first free name
 * receives the bytes; a taken one ends the search only when its content is identical. An
 * unreadable source, a failed write or running out of numbers gives an empty path.
 */
#include "remote/model/damaged_copy.h"

#include <string>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/kept_copy_name.h"
#include "remote/model/whole_file.h"

CString KeepCopyBeside(const CString& path, LPCTSTR ending) {
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, bytes))
        return CString();
    for (int n = 1; n <= handheld::kMostKeptCopies; ++n) {
        CString kept = path + handheld::kept_copy_ending(ending, n).c_str();
        if (GetFileAttributesW(kept) == INVALID_FILE_ATTRIBUTES)
            return WriteWholeFile(kept, bytes.data(), static_cast<UINT>(bytes.size())) ? kept
                                                                                       : CString();
        std::vector<BYTE> copy;
        if (ReadWholeFile(kept, copy) && copy == bytes)
            return kept;
    }
    return CString();
}

CString KeepDamagedCopy(const CString& path) {
    return KeepCopyBeside(path, L".damaged");
}
