/*
 * Wraps the browser object in two plain calls: BrowseForFile supplies a stack buffer and fixed
 * labels to ShowFileBrowser, which runs a CFileBrowser and copies its result out. The browser
 * lives only for that call, so the path must be copied before returning. Both report failure as
 * FALSE, whether the user cancelled or the path did not fit.
 */
#include "remote/dialogs/file_browser.h"

#include "platform/classlib/module_state.h"
#include "platform/shell/shell.h"
#include "remote/dialogs/file_browser_state.h"

namespace {

constexpr DWORD kBrowserBufferSize = 259;

} // namespace

BOOL ShowFileBrowser(FileBrowserInfo* info, BOOL saveMode, BOOL folderMode, LPCWSTR nameLabel,
                     LPCWSTR typeLabel, LPCWSTR pathLabel, LPCWSTR openLabel, LPCWSTR saveLabel,
                     LPCWSTR cancelLabel, LPCWSTR sizeLabel, LPCWSTR dateLabel) {
    if (!info || !info->result || !info->resultSize)
        return FALSE;
    SHSetNavBarText(info->owner, saveMode ? saveLabel : openLabel);
    // The order must follow BrowserLabel, whose values index this array.
    const LPCWSTR labels[kLabelCount] = {nameLabel, typeLabel,   pathLabel, openLabel,
                                         saveLabel, cancelLabel, sizeLabel, dateLabel};
    CFileBrowser browser(info->instance, info->owner);
    INT_PTR ended =
        browser.RunDialog(info->initialFolder, info->filters, saveMode, folderMode, labels);
    if (info->owner && GetParent(info->owner))
        SHSetNavBarText(info->owner, L"");
    if (ended != 1)
        return FALSE;
    const CString& path = browser.GetResult();
    DWORD needed = static_cast<DWORD>(path.GetLength()) + 1;
    // The count includes the terminator: a path of 258 characters needs 259 and just fits
    // BrowseForFile's limit.
    if (needed > *info->resultSize) {
        *info->resultSize = needed;
        return FALSE;
    }
    wmemcpy(info->result, path, needed);
    return TRUE;
}

BOOL BrowseForFile(HWND owner, const CString& startFolder, LPCWSTR filters, CString& chosen) {
    WCHAR buffer[kBrowserBufferSize + 1] = {};
    DWORD size = kBrowserBufferSize;
    FileBrowserInfo info;
    info.instance = AfxGetInstanceHandle();
    info.owner = owner;
    info.initialFolder = startFolder;
    info.filters = filters;
    info.result = buffer;
    info.resultSize = &size;
    // On failure chosen keeps its former value.
    if (!ShowFileBrowser(&info, FALSE, FALSE, L"Name", L"Type", L"Path", L"Open", L"Save",
                         L"Cancel", L"Size", L"Date"))
        return FALSE;
    chosen = buffer;
    return TRUE;
}
