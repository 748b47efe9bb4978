#include "remote/dialogs/select_device_dlg.h"

#include "platform/classlib/module_state.h"
#include "remote/app/module_paths.h"
#include "remote/app/quil_app.h"
#include "remote/dialogs/create_device_dlg.h"
#include "remote/dialogs/device_files.h"
#include "remote/dialogs/dialog_support.h"

namespace {

constexpr UINT kTypeIcons[] = {150, 151, 152};
constexpr int kIconSize = 22;

int ImageOfType(int type) {
    switch (type) {
    case 0:
        return 0;
    case 1:
        return 1;
    default:
        return 2; // CCF and custom devices
    }
}

std::vector<CControlPlace> SelectDevicePlaces(CWnd* list, CWnd* create, CWnd* ok, CWnd* cancel) {
    return {
        {list, {0, 26, 240, 233}, {0, 26, 320, 148}},
        {create, {13, 238, 73, 258}, {13, 158, 73, 178}},
        {ok, {102, 238, 162, 258}, {182, 158, 242, 178}},
        {cancel, {166, 238, 226, 258}, {246, 158, 306, 178}},
    };
}

} // namespace

CSelectDeviceDlg::CSelectDeviceDlg() : CBaseDialog(DialogText(L"DLG_11", L"Select device")) {}

BOOL CSelectDeviceDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    m_images.Create(kIconSize, kIconSize, ILC_COLOR | ILC_MASK, 0, 1);
    for (UINT id : kTypeIcons)
        m_images.Add(LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(id)));
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    FillList();
    for (CButton* button : {&m_create, &m_ok, &m_cancel})
        MakeControlFontNormal(button, m_fonts);
    ShowDialogHint(*this, L"5");
    return TRUE;
}

void CSelectDeviceDlg::CreateControls(ScreenOrientation orientation) {
    auto places = SelectDevicePlaces(&m_list, &m_create, &m_ok, &m_cancel);
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    m_list.Create(kChild | WS_BORDER | LVS_LIST | LVS_SORTASCENDING,
                  PlaceFor(places[0], orientation), this, kListId);
    m_create.Create(DialogText(L"DLG_5_CTL_2", L"Create..."), kChild,
                    PlaceFor(places[1], orientation), this, kCreateId);
    m_ok.Create(DialogText(L"DLG_5_CTL_3", L"Ok"), kChild, PlaceFor(places[2], orientation), this,
                IDOK);
    m_cancel.Create(DialogText(L"DLG_5_CTL_4", L"Cancel"), kChild, PlaceFor(places[3], orientation),
                    this, IDCANCEL);
}

void CSelectDeviceDlg::PlaceControls(ScreenOrientation orientation) {
    MoveToPlaces(SelectDevicePlaces(&m_list, &m_create, &m_ok, &m_cancel), orientation);
    RemoveScrollStyles(this);
}

void CSelectDeviceDlg::AddDeviceFileItem(void* target, const CString& folder,
                                         const CString& fileName) {
    auto* dialog = static_cast<CSelectDeviceDlg*>(target);
    // Only "<name>.qdv" and "<name>.ccf" are opened as devices: a copy kept beside a device file
    // (a damaged file's bytes, an unfinished save) is not one, whatever it holds.
    int dot = fileName.ReverseFind(L'.');
    CString ending = dot < 0 ? CString() : fileName.Mid(dot);
    if (ending.CompareNoCase(L".qdv") != 0 && ending.CompareNoCase(L".ccf") != 0)
        return;
    int type = GetDeviceFileType(folder + fileName);
    if (type != 0 && type != 1 && type != kCcfFileType && type != 100)
        return;
    // A name the program would refuse to open is not offered: checked, it could never be shown.
    CString name = DeviceNameOfFile(fileName);
    if (!IsSafeDeviceName(name))
        return;
    CQuilApp* app = GetQuilApp();
    BOOL checked = app && app->HasDevice(name);
    dialog->m_list.AddDevice(name, ImageOfType(type), checked, type != kCcfFileType);
}

void CSelectDeviceDlg::FillList() {
    m_list.RemoveAllDevices();
    RestoreInterruptedDeviceSaves(GetDevicesFolder());
    EnumerateFolderFiles(GetDevicesFolder(), this, &CSelectDeviceDlg::AddDeviceFileItem);
}

// The checked devices become the set; a device still checked keeps its settings.
void CSelectDeviceDlg::TakeCheckedDevices() {
    CQuilApp* app = GetQuilApp();
    if (!app)
        return;
    CStringArray names;
    m_list.GetCheckedNames(names);
    app->GetDeviceSet().Retain(names);
}

void CSelectDeviceDlg::OnOK() {
    TakeCheckedDevices();
    if (CQuilApp* app = GetQuilApp())
        app->SelectDevice(app->GetCurrentDeviceName());
    EndDialog(IDOK);
}

// The list is filled again from the set in memory, so the check marks just taken and every
// setting changed since start-up stay.
void CSelectDeviceDlg::OnCreateDevice() {
    TakeCheckedDevices();
    CCreateDeviceDlg create;
    create.InitTemplate(nullptr);
    if (create.DoModal() == 1)
        FillList();
}

BOOL CSelectDeviceDlg::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == kCreateId && HIWORD(wp) == BN_CLICKED) {
        OnCreateDevice();
        return TRUE;
    }
    return CBaseDialog::OnCommand(wp, lp);
}
