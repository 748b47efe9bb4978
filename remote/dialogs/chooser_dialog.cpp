#include "remote/dialogs/chooser_dialog.h"

#include <algorithm>

#include "remote/views/control_helpers.h"

namespace {

constexpr RECT kPortraitDialog{5, 5, 235, 265};
constexpr RECT kLandscapeDialog{5, 5, 315, 185};
constexpr RECT kPortraitList{5, 5, 235, 265};
constexpr RECT kLandscapeList{5, 5, 315, 185};
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY;

} // namespace

BEGIN_MESSAGE_MAP(CChooserDialog, CBaseDialog)
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

BOOL CChooserDialog::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    FillList(m_list);
    return TRUE;
}

void CChooserDialog::CreateControls(ScreenOrientation orientation) {
    Place(orientation, true);
}

void CChooserDialog::PlaceControls(ScreenOrientation orientation) {
    Place(orientation, false);
}

// The dialog's place counts from the corner the shell gave the dialog, below the top bar when
// the bar is shown, so that the bar never hides the first item; the list is cut to the dialog,
// whose own size it would pass by five pixels, hiding its scroll arrow.
void CChooserDialog::Place(ScreenOrientation orientation, bool create) {
    const RECT& dialog = orientation == kPortrait ? kPortraitDialog : kLandscapeDialog;
    CRect given;
    GetWindowRect(&given);
    MoveWindow(given.left + dialog.left, given.top + dialog.top, dialog.right - dialog.left,
               dialog.bottom - dialog.top);
    CRect list = orientation == kPortrait ? kPortraitList : kLandscapeList;
    CRect client;
    GetClientRect(&client);
    list.right = std::min(list.right, client.right);
    list.bottom = std::min(list.bottom, client.bottom);
    if (create)
        m_list.Create(kListStyle, list, this, kListId);
    else
        m_list.MoveWindow(&list);
    RemoveScrollStyles(this);
}

// A turn covers the screen with the dialog again, after the frame may already have laid it out:
// the chooser then takes its own place once more.
void CChooserDialog::OnSettingChange(UINT flags, LPCTSTR section) {
    CBaseDialog::OnSettingChange(flags, section);
    if (flags == SETTINGCHANGE_RESET)
        PlaceControls(GetScreenOrientation());
}

BOOL CChooserDialog::OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(wp);
    UINT code = HIWORD(wp);
    bool fromList = id == kListId && (code == LBN_DBLCLK || code == LBN_SELCHANGE);
    if (fromList || id == IDOK) {
        ChooseSelected();
        return TRUE;
    }
    return CBaseDialog::OnCommand(wp, lp);
}

// Nothing selected (an empty list, OK before any tap): nothing to choose, the dialog stays.
void CChooserDialog::ChooseSelected() {
    int selected = m_list.GetCurSel();
    if (selected == LB_ERR)
        return;
    CString text;
    m_list.GetText(selected, text);
    OnChoose(text);
    EndDialog(0);
}
