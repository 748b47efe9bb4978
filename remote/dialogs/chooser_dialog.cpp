#include "remote/dialogs/chooser_dialog.h"

#include "remote/views/control_helpers.h"

namespace {

constexpr RECT kPortraitDialog{5, 5, 235, 265};
constexpr RECT kLandscapeDialog{5, 5, 315, 185};
constexpr RECT kPortraitList{5, 5, 235, 265};
constexpr RECT kLandscapeList{5, 5, 315, 185};
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY;

} // namespace

BOOL CChooserDialog::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    FillList(m_list);
    return TRUE;
}

void CChooserDialog::Place(ScreenOrientation orientation, bool create) {
    const RECT& dialog = orientation == kPortrait ? kPortraitDialog : kLandscapeDialog;
    MoveWindow(dialog.left, dialog.top, dialog.right - dialog.left, dialog.bottom - dialog.top);
    const RECT& list = orientation == kPortrait ? kPortraitList : kLandscapeList;
    if (create)
        m_list.Create(kListStyle, list, this, kListId);
    else
        m_list.MoveWindow(&list);
    RemoveScrollStyles(this);
}

void CChooserDialog::CreatePortrait() {
    Place(kPortrait, true);
}

void CChooserDialog::CreateLandscape() {
    Place(kLandscape, true);
}

void CChooserDialog::LayoutPortrait() {
    Place(kPortrait, false);
}

void CChooserDialog::LayoutLandscape() {
    Place(kLandscape, false);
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
