#include "remote/dialogs/device_list_ctrl.h"

#include "platform/kernel/files.h"
#include "remote/app/quil_app.h"
#include "remote/dialogs/device_files.h"

namespace {

// Where the stylus last went down on the list, in its client coordinates.
CPoint g_lastTap;

// A name whose files are all gone leaves the set: start-up could not open it.
void ForgetDeviceWithoutFiles(const CString& name) {
    CQuilApp* app = GetQuilApp();
    if (!app || !app->HasDevice(name))
        return;
    for (LPCTSTR extension : {L".qdv", L".ccf"}) {
        if (GetFileAttributesW(GetDeviceFilePath(name, extension)) != INVALID_FILE_ATTRIBUTES)
            return;
    }
    CStringArray kept;
    const CList<CDeviceEntry>& devices = app->GetDeviceSet().GetDevices();
    for (POSITION pos = devices.GetHeadPosition(); pos;) {
        const CDeviceEntry& entry = devices.GetNext(pos);
        if (entry.m_name != name)
            kept.Add(entry.m_name);
    }
    app->GetDeviceSet().Retain(kept);
}

} // namespace

BEGIN_MESSAGE_MAP(CDeviceListCtrl, CListCtrl){
    WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, ZIRK_HANDLER(void, OnStylusDown, UINT, CPoint)},
    ON_NOTIFY_REFLECT(GN_CONTEXTMENU, OnTapAndHold) END_MESSAGE_MAP()

        CDeviceListCtrl::CDeviceListCtrl() {
    m_menu.LoadMenu(kMenuId);
}

void CDeviceListCtrl::AddDeviceFile(const CString& fileName, int image, BOOL checked) {
    int index = InsertItem(GetItemCount(), DeviceNameOfFile(fileName), image);
    if (index < 0)
        return;
    SetItemData(index, static_cast<DWORD_PTR>(m_fileNames.Add(fileName)));
    SetCheck(index, checked);
}

void CDeviceListCtrl::RemoveAllDevices() {
    DeleteAllItems();
    m_fileNames.RemoveAll();
}

void CDeviceListCtrl::GetCheckedNames(CStringArray& names) const {
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetCheck(i))
            names.Add(GetItemText(i, 0));
    }
}

void CDeviceListCtrl::OnStylusDown(UINT flags, CPoint point) {
    g_lastTap = point;
    Default();
}

void CDeviceListCtrl::OnTapAndHold(NMHDR*, LRESULT* result) {
    CPoint at = g_lastTap;
    ClientToScreen(&at);
    if (CMenu* popup = m_menu.GetSubMenu(0))
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, this);
    if (result)
        *result = 0;
}

BOOL CDeviceListCtrl::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) != kDeleteCommand)
        return CListCtrl::OnCommand(wp, lp);
    DeleteSelectedFile();
    return TRUE;
}

// Only the item's own file goes: a ".ccf" and a ".qdv" of one name are two items.
void CDeviceListCtrl::DeleteSelectedFile() {
    int selected = GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
        return;
    auto index = static_cast<INT_PTR>(GetItemData(selected));
    if (index < 0 || index >= m_fileNames.GetSize())
        return;
    CString name = GetItemText(selected, 0);
    DeleteFileW(GetDevicesFolder() + m_fileNames[index]);
    DeleteItem(selected);
    ForgetDeviceWithoutFiles(name);
}
