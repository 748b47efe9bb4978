/*
 * Shows one checkable item per device name and deletes a device's files from a tap-and-hold menu.
 * OnStylusDown records where the stylus went down, OnTapAndHold opens the menu there, and the
 * menu's command comes back to OnCommand, which deletes the selected device. Deletion touches the
 * files, the document in the main frame, the list item and the app's device set, in that order.
 */
#include "remote/dialogs/device_list_ctrl.h"

#include "platform/kernel/files.h"
#include "remote/app/quil_app.h"
#include "remote/dialogs/device_files.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_doc.h"

namespace {

// Where the stylus last went down on the list, in its client coordinates.
CPoint g_lastTap;

// A name whose files are all gone leaves the set: start-up could not open it.
void ForgetDeviceWithoutFiles(const CString& name) {
    CQuilApp* app = GetQuilApp();
    if (!app || !app->HasDevice(name))
        return;
    // One remaining file of either kind is enough to keep the device in the set.
    for (LPCTSTR extension : {L".qdv", L".ccf"}) {
        if (GetFileAttributesW(GetDeviceFilePath(name, extension)) != INVALID_FILE_ATTRIBUTES)
            return;
    }
    // Retain takes the names that stay, so all the others are collected.
    CStringArray kept;
    const CList<CDeviceEntry>& devices = app->GetDeviceSet().GetDevices();
    for (POSITION pos = devices.GetHeadPosition(); pos;) {
        const CDeviceEntry& entry = devices.GetNext(pos);
        if (entry.m_name != name)
            kept.Add(entry.m_name);
    }
    app->GetDeviceSet().Retain(kept);
}

// Deletes a file and what an interrupted save of it left, which would otherwise bring it back.
void DeleteDeviceFile(const CString& path) {
    // Results are ignored, as usually not all three files exist.
    DeleteFileW(path);
    DeleteFileW(path + L".old");
    DeleteFileW(path + L".new");
}

// The device shown in the main frame is not written back over a file the user deleted.
void ForgetShownDevice(const CString& path) {
    CMainFrame* frame = GetMainFrame();
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    if (doc && doc->IsKindOf(RUNTIME_CLASS(CQuilDoc)))
        static_cast<CQuilDoc*>(doc)->ForgetDeletedFile(path);
}

} // namespace

BEGIN_MESSAGE_MAP(CDeviceListCtrl, CListCtrl){
    WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, ZIRK_HANDLER(void, OnStylusDown, UINT, CPoint)},
    ON_NOTIFY_REFLECT(GN_CONTEXTMENU, OnTapAndHold) END_MESSAGE_MAP()

        CDeviceListCtrl::CDeviceListCtrl() {
    m_menu.LoadMenu(kMenuId);
}

int CDeviceListCtrl::FindDevice(const CString& name) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetItemText(i, 0).CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

// Example: "tv.ccf" is added checked, then "TV.qdv" unchecked with opensFirst. The item takes the
// name "TV" and the second image but stays checked. In the reverse order the later ".ccf" changes
// only the check mark.
void CDeviceListCtrl::AddDevice(const CString& name, int image, BOOL checked, BOOL opensFirst) {
    int index = FindDevice(name);
    if (index < 0) {
        // The list sorts itself, so the item may not land at the end; the check mark must use the
        // returned index.
        index = InsertItem(GetItemCount(), name, image);
        if (index >= 0)
            SetCheck(index, checked);
        return;
    }
    BOOL wasChecked = GetCheck(index);
    if (opensFirst) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = index;
        // The structure wants a non-const pointer, but setting an item only reads the text.
        item.pszText = const_cast<LPWSTR>(name.GetString());
        item.iImage = image;
        SetItem(&item);
    }
    SetCheck(index, wasChecked || checked);
}

void CDeviceListCtrl::RemoveAllDevices() {
    DeleteAllItems();
}

void CDeviceListCtrl::GetCheckedNames(CStringArray& names) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetCheck(i))
            names.Add(GetItemText(i, 0));
    }
}

void CDeviceListCtrl::OnStylusDown(UINT flags, CPoint point) {
    g_lastTap = point;
    // The control still has to handle the tap itself, or items could no longer be selected or
    // checked.
    Default();
}

void CDeviceListCtrl::OnTapAndHold(NMHDR*, LRESULT* result) {
    CPoint at = g_lastTap;
    // The tap was stored in client coordinates, while the menu is placed in screen coordinates.
    ClientToScreen(&at);
    if (CMenu* popup = m_menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, this);
    if (result)
        *result = 0;
}

BOOL CDeviceListCtrl::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) != kDeleteCommand)
        return CListCtrl::OnCommand(wp, lp);
    DeleteSelectedDevice();
    return TRUE;
}

void CDeviceListCtrl::DeleteSelectedDevice() {
    int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
        return;
    // Copied before the item goes, as the name is needed to the end.
    CString name = GetItemText(selected, 0);
    for (LPCTSTR extension : {L".qdv", L".ccf"}) {
        CString path = GetDeviceFilePath(name, extension);
        DeleteDeviceFile(path);
        ForgetShownDevice(path);
    }
    DeleteItem(selected);
    // Comes after the deletions because it looks for files still on disk; if one could not be
    // deleted, the device stays in the set.
    ForgetDeviceWithoutFiles(name);
}
