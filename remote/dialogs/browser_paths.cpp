/*
 * Cuts and joins folder texts by searching backwards for either separator. A parent is the text
 * before the cut, so "\A\B" and "\A\B\" both give "\A", while "\A" gives the empty root text.
 */
#include "remote/dialogs/browser_paths.h"

#include "remote/dialogs/file_records.h"

namespace {

bool IsSeparator(WCHAR c) {
    return c == L'\\' || c == L'/';
}

int LastSeparatorBefore(const CString& text, int end) {
    for (int i = end - 1; i >= 0; --i) {
        if (IsSeparator(text[i]))
            return i;
    }
    return -1;
}

} // namespace

CString GetFolderTitle(const CString& folder) {
    int length = folder.GetLength();
    if (length == 0 || IsSeparator(folder[length - 1]))
        return L"My Device";
    // Without any separator the search gives -1, so the cut starts at 0 and the whole text is the
    // title.
    return folder.Mid(LastSeparatorBefore(folder, length) + 1);
}

CString GetParentFolder(const CString& folder) {
    int end = folder.GetLength();
    if (end > 0 && IsSeparator(folder[end - 1]))
        --end;
    int cut = LastSeparatorBefore(folder, end);
    return cut < 0 ? CString() : folder.Left(cut);
}

CString JoinFolderAndName(const CString& folder, const CString& name) {
    return WithTrailingSeparator(folder) + name;
}
