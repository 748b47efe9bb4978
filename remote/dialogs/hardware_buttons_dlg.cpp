/*
 * Shows the hardware keys found in the registry beside the commands of the layout's buttons, and
 * binds one to the other. OnInitDialog lists the keys first and then has the layout visit its
 * buttons, because VisitButton writes each bound command into a key row that must already exist.
 * The key code stored as a row's item data is what links rows to buttons. OnSet changes the layout
 * at once, while the un-map choice reaches the application only in OnOK.
 */
#include "remote/dialogs/hardware_buttons_dlg.h"

#include <cwchar>

#include "platform/kernel/registry.h"
#include "platform/shell/file_info.h"
#include "platform/user/resources/icons.h"
#include "remote/app/quil_app.h"
#include "remote/model/model_strings.h"

namespace {

constexpr WORD kFirstApplicationKey = 0xC0;
constexpr int kMaxSubkeyName = 259;

CString ReadText(HKEY key, LPCWSTR value) {
    WCHAR text[MAX_PATH] = {};
    DWORD size = sizeof text - sizeof(WCHAR); // room for a terminator the value may lack
    // A value too long for the buffer makes the query fail, so it is read as empty text instead of
    // being cut short.
    if (RegQueryValueExW(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) !=
        ERROR_SUCCESS)
        return CString();
    return text;
}

// The small icon an "Icon" value ("file,index") names, or null.
HICON ExtractShellKeyIcon(const CString& location) {
    int comma = location.Find(L',');
    if (comma < 0)
        return nullptr;
    HICON small = nullptr;
    // A negative number is kept: "file,-101" gives -101, which ExtractIconExW takes as the
    // resource identifier 101 and not as a position. Text without digits gives 0, the first icon.
    int index = static_cast<int>(std::wcstol(location.Mid(comma + 1), nullptr, 10));
    if (ExtractIconExW(location.Left(comma), index, nullptr, &small, 1) != 1)
        return nullptr;
    // The caller owns the icon and has to destroy it.
    return small;
}

} // namespace

// Only the fourth character counts: "40C1" gives 0xC0 + 1 = 0xC1, and both "40CB" and "40Cb" give
// 0xC0 + 10 + 1 = 0xCB.
WORD VirtualKeyOfShellKey(const CString& subkeyName) {
    if (subkeyName.GetLength() < 4)
        return kFirstApplicationKey;
    WCHAR c = subkeyName[3];
    if (c >= L'0' && c <= L'9')
        return static_cast<WORD>(kFirstApplicationKey + (c - L'0'));
    if (c >= L'A' && c <= L'F')
        return static_cast<WORD>(kFirstApplicationKey + 10 + (c - L'A'));
    if (c >= L'a' && c <= L'f')
        return static_cast<WORD>(kFirstApplicationKey + 10 + (c - L'a'));
    return kFirstApplicationKey;
}

// The layout is borrowed, not owned, so it has to outlive the dialog.
CHardwareButtonsDlg::CHardwareButtonsDlg(CButtonLayout* layout)
    : CBaseDialog(DialogText(L"DLG_6_CTL_2", L"Button assignments")), m_layout(layout) {}

std::vector<CControlPlace> CHardwareButtonsDlg::Places() {
    // Each entry holds a control, its portrait rectangle and its landscape rectangle.
    // CreateControls picks the entries by their position, so a change of order here must be
    // repeated there.
    return {
        {&m_intro, {10, 37, 227, 65}, {10, 30, 302, 58}},
        {&m_keys, {13, 67, 230, 191}, {13, 50, 305, 140}},
        // In landscape the label reaches up to the command list, which its text needs.
        {&m_assignments, {13, 195, 230, 211}, {13, 145, 107, 161}},
        {&m_commands, {13, 212, 185, 312}, {108, 142, 260, 242}},
        {&m_set, {192, 212, 230, 232}, {267, 142, 305, 162}},
        // Down to the menu bar, which covers the bottom 26 pixels of the dialog.
        {&m_unmap, {13, 242, 230, 268}, {13, 165, 230, 188}},
    };
}

void CHardwareButtonsDlg::CreateControls(ScreenOrientation orientation) {
    auto places = Places();
    auto at = [&](size_t i) -> const RECT& { return PlaceFor(places[i], orientation); };
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    m_intro.Create(DialogText(L"DLG_6_CTL_1", L"Choose a hardware button and assign a function"),
                   kChild, at(0), this);
    // LVS_SHAREIMAGELISTS keeps the list from destroying the image list together with itself;
    // m_icons owns it.
    m_keys.Create(kChild | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHAREIMAGELISTS, at(1),
                  this, kListId);
    m_assignments.Create(DialogText(L"DLG_6_CTL_2", L"Button assigments:"), kChild, at(2), this);
    m_commands.Create(kChild | WS_BORDER | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, at(3), this,
                      kCommandsId);
    m_set.Create(DialogText(L"DLG_6_CTL_3", L"Set"), kChild, at(4), this, kSetId);
    m_unmap.Create(DialogText(L"DLG_6_CTL_4", L"Un-map buttons when minimized"),
                   kChild | BS_AUTOCHECKBOX, at(5), this, kUnmapId);
}

void CHardwareButtonsDlg::PlaceControls(ScreenOrientation orientation) {
    MoveToPlaces(Places(), orientation);
    RemoveScrollStyles(this);
}

BOOL CHardwareButtonsDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    m_keys.InsertColumn(0, DialogText(L"HB_NAME", L"Hardware buttons"), LVCFMT_LEFT, 120);
    m_keys.InsertColumn(1, DialogText(L"FUNCTION", L"Function"), LVCFMT_LEFT, 90);
    MakeControlFontNormal(&m_set, m_fonts);
    // The image list has to exist before ListShellKeys, which adds an icon to it for each key that
    // has one.
    m_icons.Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                   ILC_COLOR | ILC_MASK, 0, 1);
    m_keys.SetImageList(&m_icons, LVSIL_SMALL);
    ListShellKeys();
    // Offers the choice that leaves a key without a command. CBS_SORT decides where it appears
    // among the others.
    m_commands.AddString(EmptyCommandName());
    // Calls back into VisitButton. Without a layout the keys are still listed, but the only
    // command on offer is the empty one.
    if (m_layout)
        m_layout->ForEachButton(this);
    CQuilApp* app = GetQuilApp();
    m_unmap.SetCheck(app && app->GetUnmapButtons() ? BST_CHECKED : BST_UNCHECKED);
    ShowDialogHint(*this, L"20");
    return TRUE;
}

void CHardwareButtonsDlg::ListShellKeys() {
    HKEY root = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Shell\\Keys", 0, 0, &root) !=
        ERROR_SUCCESS)
        return;
    WCHAR name[kMaxSubkeyName + 1];
    for (DWORD index = 0;; ++index) {
        // The call replaces the length with that of the name it read, so the full capacity is
        // restored on every pass; otherwise a longer name after a short one would fail and end the
        // list early.
        DWORD length = kMaxSubkeyName + 1;
        if (RegEnumKeyExW(root, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, name, 0, 0, &key) != ERROR_SUCCESS)
            continue;
        int image = -1;
        if (HICON icon = ExtractShellKeyIcon(ReadText(key, L"Icon"))) {
            // The image list copies the icon, so the extracted one is destroyed right after. A key
            // without an icon keeps -1.
            image = m_icons.Add(icon);
            DestroyIcon(icon);
        }
        // When an earlier key could not be opened, index is ahead of the row count and the control
        // appends the row. The key code is therefore stored through the returned position, not
        // through index.
        int item = m_keys.InsertItem(static_cast<int>(index), ReadText(key, L"Name"), image);
        if (item >= 0)
            m_keys.SetItemData(item, VirtualKeyOfShellKey(name));
        RegCloseKey(key);
    }
    RegCloseKey(root);
}

void CHardwareButtonsDlg::VisitButton(CButtonModel* button) {
    if (!button || button->GetCommandName().IsEmpty())
        return;
    m_commands.AddString(button->GetCommandName());
    // Zero stands for no hardware key: the command can be chosen, but no row shows it.
    if (button->GetHardwareKey() == 0)
        return;
    for (int i = 0; i < m_keys.GetItemCount(); ++i) {
        if (m_keys.GetItemData(i) == button->GetHardwareKey()) {
            m_keys.SetItemText(i, 1, button->GetCommandName());
            break;
        }
    }
}

BOOL CHardwareButtonsDlg::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == kSetId && HIWORD(wp) == BN_CLICKED) {
        OnSet();
        return TRUE;
    }
    return CBaseDialog::OnCommand(wp, lp);
}

void CHardwareButtonsDlg::OnSet() {
    int selected = m_keys.GetNextItem(-1, LVNI_SELECTED);
    int chosen = m_commands.GetCurSel();
    // Without both a selected key and a chosen command there is nothing to bind, and the layout
    // stays as it is.
    if (selected < 0 || chosen == CB_ERR)
        return;
    CString command;
    m_commands.GetLBText(chosen, command);
    auto key = static_cast<WORD>(static_cast<SHORT>(m_keys.GetItemData(selected)));
    // A command is shown beside one key at most. If it stands in row 0 and is now set for row 2,
    // row 0 is cleared first; doing this after the new text is written would wipe that as well.
    for (int i = 0; i < m_keys.GetItemCount(); ++i) {
        if (m_keys.GetItemText(i, 1) == command)
            m_keys.SetItemText(i, 1, L"");
    }
    // The empty command has a name in the combo box but appears as a blank in the list.
    m_keys.SetItemText(selected, 1, command == EmptyCommandName() ? CString() : command);
    if (m_layout) {
        m_layout->AssignHardwareKey(key, EmptyCommandName());
        m_layout->AssignHardwareKey(key, command);
    }
}

void CHardwareButtonsDlg::OnOK() {
    if (CQuilApp* app = GetQuilApp())
        app->SetUnmapButtons(m_unmap.GetCheck() == BST_CHECKED);
    CBaseDialog::OnOK();
}
