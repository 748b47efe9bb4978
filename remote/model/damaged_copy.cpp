#include "remote/model/damaged_copy.h"

#include <string>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/kept_copy_name.h"
#include "remote/model/whole_file.h"

namespace {

constexpr wchar_t kDamagedEnding[] = L".damaged";

} // namespace

CString KeepDamagedCopy(const CString& path) {
    std::vector<BYTE> damaged;
    if (!ReadWholeFile(path, damaged))
        return CString();
    for (int n = 1; n <= handheld::kMostKeptCopies; ++n) {
        CString kept = path + handheld::kept_copy_ending(kDamagedEnding, n).c_str();
        if (GetFileAttributesW(kept) == INVALID_FILE_ATTRIBUTES)
            return WriteWholeFile(kept, damaged.data(), static_cast<UINT>(damaged.size()))
                       ? kept
                       : CString();
        std::vector<BYTE> copy;
        if (ReadWholeFile(kept, copy) && copy == damaged)
            return kept;
    }
    return CString();
}
