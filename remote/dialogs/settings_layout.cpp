/*
 * Places a page's controls from a table of two rectangles each and works out where a file browser
 * starts. A page reads its table through SettingsRect when it creates the controls and passes the
 * same table to PlaceSettingsControls to move them later.
 */
#include "remote/dialogs/settings_layout.h"

#include "platform/shell/special_folders.h"
#include "remote/dialogs/file_browser.h"

void PlaceSettingsControls(std::span<const SettingsPlace> places, bool portrait) {
    for (const SettingsPlace& place : places) {
        // A control without a window yet is passed over, so a layout may come before creation.
        if (!place.control->GetSafeHwnd())
            continue;
        const RECT& r = SettingsRect(place, portrait);
        if (place.cornerOnly)
            place.control->SetWindowPos(nullptr, r.left, r.top, 0, 0,
                                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            place.control->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

const RECT& SettingsRect(const SettingsPlace& place, bool portrait) {
    return portrait ? place.portrait : place.landscape;
}

void LoadBrowseBitmap(CBitmapButton& button) {
    button.LoadBitmaps(kBrowseBitmap);
    button.SizeToContent();
}

BOOL BrowseFromSettings(CWnd* owner, const CString& current, LPCWSTR defaultSubfolder,
                        LPCWSTR filters, CString& chosen) {
    CString start;
    if (!current.IsEmpty()) {
        // The folder is what precedes the last backslash: "\a\b.wav" starts the browser in "\a\".
        start = current.Left(current.ReverseFind(L'\\')) + L"\\";
    } else {
        // Zeroed, so the string is terminated even if the folder lookup writes nothing.
        wchar_t documents[MAX_PATH] = {};
        SHGetSpecialFolderPath(nullptr, documents, CSIDL_PERSONAL, FALSE);
        start = CString(documents) + defaultSubfolder;
    }
    return BrowseForFile(owner ? owner->GetSafeHwnd() : nullptr, start, filters, chosen);
}

CDeviceEntry& SettingsEntry() {
    return GetQuilApp()->GetCurrentDeviceEntry();
}

void EnableControls(std::initializer_list<CWnd*> controls, BOOL enable) {
    for (CWnd* control : controls)
        control->EnableWindow(enable);
}
