/*
 * Builds a new device file from a name, a type and optionally another device file as template.
 * OnInitDialog fills the type list and starts with the template controls disabled; OnTypeChanged
 * and OnTemplateChecked then enable controls so that a template can only go with the third type.
 * OnCreate gathers the entries, lets MayWrite refuse or ask, stores a CButtonLayout under the
 * devices folder and closes the dialog. It ends with 1 when a file was written and 2 on cancel;
 * every refusal or failed write leaves it open with the entries intact.
 */
#include "remote/dialogs/create_device_dlg.h"

#include "platform/kernel/files.h"
#include "remote/app/quil_app.h"
#include "remote/dialogs/device_files.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/dialogs/file_browser.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_doc.h"

namespace {

// OnCreate picks one of these by comparing the chosen text with m_typeNames and hands it to
// CButtonLayout.
constexpr LONG kReceiverKind = 0;
constexpr LONG kPlayerKind = 1;
constexpr LONG kCustomKind = 100;
// Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
// second null that closes the list.
constexpr WCHAR kDeviceFilters[] = L"Remote devices (*.qdv)\0*.qdv\0All files (*.*)\0*.*\0";
// Only a corner is kept for the browse button, because its size comes from its bitmap.
constexpr POINT kBrowsePortrait{210, 144};
constexpr POINT kBrowseLandscape{287, 124};

CString TextOf(const CWnd& control) {
    CString text;
    control.GetWindowText(text);
    return text;
}

BOOL FileExistsAt(const CString& path) {
    // A folder of that name counts as well, since it has attributes too.
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The device shown in the main frame is not written back over the file of the device that
// replaced it.
void ForgetReplacedShownDevice(const CString& path) {
    // There may be no frame or no active document, and the document may be of another class, so
    // the class is checked before the cast.
    CMainFrame* frame = GetMainFrame();
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    if (doc && doc->IsKindOf(RUNTIME_CLASS(CQuilDoc)))
        static_cast<CQuilDoc*>(doc)->ForgetReplacedFile(path);
}

} // namespace

CCreateDeviceDlg::CCreateDeviceDlg() : CBaseDialog(DialogText(L"DLG_3_NAME", L"Create device")) {}

// Each entry holds a control, its portrait rectangle and its landscape rectangle. CreateControls
// picks entries by position, 0 for the name label up to 8 for Cancel, so a row added or moved here
// needs the same change there. The browse button is absent and is placed by its corner.
std::vector<CControlPlace> CCreateDeviceDlg::Places() {
    return {
        {&m_nameLabel, {12, 33, 144, 47}, {12, 33, 221, 47}},
        {&m_name, {12, 50, 144, 70}, {12, 50, 221, 70}},
        {&m_typeLabel, {160, 33, 230, 47}, {237, 33, 307, 47}},
        {&m_type, {160, 50, 230, 150}, {237, 50, 307, 70}},
        // In landscape the two check boxes are as wide as in portrait: their labels need it.
        {&m_useTemplate, {12, 97, 212, 113}, {12, 77, 212, 93}},
        {&m_withoutCodes, {34, 120, 234, 136}, {34, 100, 234, 116}},
        {&m_templatePath, {34, 144, 207, 164}, {34, 124, 284, 144}},
        {&m_ok, {102, 193, 162, 213}, {179, 160, 239, 180}},
        {&m_cancel, {166, 193, 226, 213}, {243, 160, 303, 180}},
    };
}

BOOL CCreateDeviceDlg::OnInitDialog() {
    m_typeNames[0] = DialogText(L"DT_RECEIVER", L"Receiver");
    m_typeNames[1] = DialogText(L"DT_PLAYER", L"Player");
    m_typeNames[2] = DialogText(L"DT_CUSTOM", L"Custom");
    CBaseDialog::OnInitDialog();
    // The controls need their windows before bitmaps, list items and fonts can be given to them,
    // so this comes before the rest.
    ApplyLayout();
    m_browse.LoadBitmaps(kBrowseBitmap);
    m_browse.SizeToContent();
    for (const CString& name : m_typeNames)
        m_type.AddString(name);
    // No type is selected yet, so the template box stays disabled until OnTypeChanged sees the
    // custom type.
    m_useTemplate.EnableWindow(FALSE);
    EnableTemplateControls(FALSE);
    MakeControlFontNormal(&m_ok, m_fonts);
    MakeControlFontNormal(&m_cancel, m_fonts);
    ShowDialogHint(*this, L"10");
    return TRUE;
}

void CCreateDeviceDlg::CreateControls(ScreenOrientation orientation) {
    auto places = Places();
    auto at = [&](int i) -> const RECT& {
        return PlaceFor(places[static_cast<size_t>(i)], orientation);
    };
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    m_nameLabel.Create(DialogText(L"DLG_3_CTL_1", L"Device"), kChild, at(0), this, 0xFFFF);
    m_name.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, at(1), this, 0xFFFF);
    m_typeLabel.Create(DialogText(L"DLG_3_CTL_2", L"Device type"), kChild, at(2), this, 0xFFFF);
    m_type.Create(kChild | WS_BORDER | CBS_DROPDOWNLIST, at(3), this, kTypeId);
    m_useTemplate.Create(DialogText(L"DLG_3_CTL_3", L"Use existing device as template"),
                         kChild | BS_AUTOCHECKBOX, at(4), this, kTemplateId);
    m_withoutCodes.Create(DialogText(L"DLG_3_CTL_4", L"Copy device without IR codes"),
                          kChild | BS_AUTOCHECKBOX, at(5), this, kCopyId);
    m_templatePath.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, at(6), this, 0xFFFF);
    POINT corner = orientation == kPortrait ? kBrowsePortrait : kBrowseLandscape;
    // The rectangle is empty on purpose: OnInitDialog calls SizeToContent once the bitmap is
    // loaded.
    m_browse.Create(L"", kChild | WS_BORDER | BS_OWNERDRAW,
                    CRect(corner.x, corner.y, corner.x, corner.y), this, kBrowseId);
    m_ok.Create(DialogText(L"DLG_3_CTL_5", L"Ok"), kChild, at(7), this, IDOK);
    m_cancel.Create(DialogText(L"DLG_3_CTL_6", L"Cancel"), kChild, at(8), this, IDCANCEL);
}

void CCreateDeviceDlg::PlaceControls(ScreenOrientation orientation) {
    MoveToPlaces(Places(), orientation);
    // Places() doesn't list the browse button, so a turn of the screen has to move it separately.
    MoveCornerTo(m_browse, orientation == kPortrait ? kBrowsePortrait : kBrowseLandscape);
    RemoveScrollStyles(this);
}

void CCreateDeviceDlg::EnableTemplateControls(BOOL enable) {
    m_withoutCodes.EnableWindow(enable);
    m_templatePath.EnableWindow(enable);
    m_browse.EnableWindow(enable);
}

BOOL CCreateDeviceDlg::OnCommand(WPARAM wp, LPARAM lp) {
    switch (LOWORD(wp)) {
    case kTypeId:
        // Runs for whatever notification the combo box sends; that does no harm, as the handler
        // just reads the current selection again.
        OnTypeChanged();
        return TRUE;
    case kTemplateId:
        OnTemplateChecked();
        return TRUE;
    case kBrowseId:
        if (HIWORD(wp) == BN_CLICKED)
            OnBrowse();
        return TRUE;
    case IDOK:
        OnCreate();
        return TRUE;
    case IDCANCEL:
        EndDialog(2);
        return TRUE;
    default:
        return CBaseDialog::OnCommand(wp, lp);
    }
}

// Allows a template for the custom type only. Another type disables the box and the controls that
// depend on it. Without a selection nothing changes.
void CCreateDeviceDlg::OnTypeChanged() {
    int selected = m_type.GetCurSel();
    if (selected == CB_ERR)
        return;
    CString type;
    m_type.GetLBText(selected, type);
    // The list was filled from m_typeNames, so comparing with the same array works in whatever
    // language the texts are.
    if (type == m_typeNames[2]) {
        m_useTemplate.EnableWindow(TRUE);
        return;
    }
    m_useTemplate.EnableWindow(FALSE);
    EnableTemplateControls(FALSE);
}

void CCreateDeviceDlg::OnTemplateChecked() {
    BOOL checked = m_useTemplate.GetCheck() == BST_CHECKED;
    EnableTemplateControls(checked);
    // Locking the type while the box is checked keeps the two in step: the box can be checked only
    // under the custom type, and the type can't change until it is unchecked again.
    m_type.EnableWindow(!checked);
}

void CCreateDeviceDlg::OnBrowse() {
    CString chosen;
    // A cancelled browse leaves the path already entered as it was.
    if (BrowseForFile(GetSafeHwnd(), GetDevicesFolder(), kDeviceFilters, chosen))
        m_templatePath.SetWindowText(chosen);
}

// The checks run in a fixed order: missing values, then the form of the name, then an existing
// device. The name has to pass the second before it is built into a path, or a separator or ".."
// in it could lead out of the devices folder.
BOOL CCreateDeviceDlg::MayWrite(const CString& name, const CString& type,
                                const CString& templatePath) {
    if (name.IsEmpty() || type.IsEmpty() ||
        (m_useTemplate.GetCheck() == BST_CHECKED && templatePath.IsEmpty())) {
        MessageBox(DialogText(L"WAR_6", L"Set all necessary values"), nullptr, MB_OK);
        return FALSE;
    }
    if (!IsValidDeviceName(name)) {
        MessageBox(DialogText(L"WAR_20", L"A device name can't hold a path separator, two dots "
                                         L"or any of : * ? \" < > |, nor end in a dot or a "
                                         L"blank"),
                   nullptr, MB_OK);
        return FALSE;
    }
    // A save of that device that stopped half-way still holds its old file: it counts.
    RestoreInterruptedReplace(GetDeviceFilePath(name, L".qdv"));
    // A device may have either file, so both count: with just "TV.ccf" present, creating "TV"
    // still asks.
    BOOL exists = FileExistsAt(GetDeviceFilePath(name, L".qdv")) ||
                  FileExistsAt(GetDeviceFilePath(name, L".ccf"));
    // The question appears only when a file exists; an answer other than Yes returns false and the
    // dialog stays.
    return !exists ||
           MessageBox(DialogText(L"WAR_21", L"A device of this name exists. Replace it?"),
                      DialogText(L"QUEST", L"Question"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CCreateDeviceDlg::OnCreate() {
    CString name = TextOf(m_name);
    CString type;
    // Without a selection the type stays empty, which MayWrite rejects.
    if (m_type.GetCurSel() != CB_ERR)
        m_type.GetLBText(m_type.GetCurSel(), type);
    CString templatePath = TextOf(m_templatePath);
    if (!MayWrite(name, type, templatePath))
        return;
    // MayWrite has already refused an empty type, so what matches neither of the first two names
    // is the custom entry.
    LONG kind = type == m_typeNames[0]   ? kReceiverKind
                : type == m_typeNames[1] ? kPlayerKind
                                         : kCustomKind;
    CButtonLayout layout(name, kind, templatePath, m_withoutCodes.GetCheck() == BST_CHECKED);
    const CString path = GetDeviceFilePath(name, L".qdv");
    if (!StoreToFile(layout, path)) {
        MessageBox(DialogText(L"WAR_22", L"The device file can't be written."), nullptr, MB_OK);
        return;
    }
    // Done only after the store succeeded: if it failed, the shown device must keep its tie to its
    // file.
    ForgetReplacedShownDevice(path);
    EndDialog(1);
}
