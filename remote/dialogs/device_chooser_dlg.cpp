/*
 * Fills the chooser's list by visiting the app's devices and passes the chosen name back to the
 * app; without an app the list stays empty.
 */
#include "remote/dialogs/device_chooser_dlg.h"

#include "remote/app/quil_app.h"

namespace {

// The list being filled, for the visitor; set only while FillList runs.
CListBox* g_listBeingFilled = nullptr;

} // namespace

void CDeviceChooserDlg::CNameAdder::VisitDevice(const CDeviceEntry& entry) {
    if (g_listBeingFilled)
        g_listBeingFilled->AddString(entry.m_name);
}

void CDeviceChooserDlg::FillList(CListBox& list) {
    CQuilApp* app = GetQuilApp();
    if (!app)
        return;
    g_listBeingFilled = &list;
    app->EnumerateDevices(&m_adder);
    // Must follow the filling; a name not found selects nothing.
    list.SelectString(-1, app->GetCurrentDeviceName());
    g_listBeingFilled = nullptr;
}

void CDeviceChooserDlg::OnChoose(const CString& text) {
    if (CQuilApp* app = GetQuilApp())
        app->SelectDevice(text);
}
