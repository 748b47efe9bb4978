/*
 * Lets the user pick a button from a palette and type the corner where it will stand. OnOK checks
 * the typed numbers and keeps them in m_x and m_y; once the dialog has closed, GetResult writes
 * them into the selected button and returns it. Whether the dialog was cancelled is kept in one
 * flag for all instances, so the result has to be fetched before another such dialog opens.
 */
#include "remote/dialogs/select_button_dlg.h"

#include <cwchar>

namespace {

// The largest coordinate that passes unchanged through the WORD casts in GetResult.
constexpr LONG kLargestCorner = 65535;

// Whether the last dialog was cancelled (read by the caller right after it closes).
bool g_cancelled = false;

CString DecimalText(LONG value) {
    CString text;
    text.Format(L"%d", static_cast<int>(value));
    return text;
}

} // namespace

CSelectButtonDlg::CSelectButtonDlg(CPoint proposed)
    : CBaseDialog(L"Select button"), m_x(proposed.x), m_y(proposed.y), m_palette(proposed) {}

std::vector<CControlPlace> CSelectButtonDlg::Places() {
    // CreateControls relies on the order of these entries. Each gives the portrait rectangle
    // first, then the landscape one.
    return {
        {&m_cornerLabel, {13, 34, 163, 48}, {13, 34, 163, 48}},
        {&m_xLabel, {18, 54, 75, 68}, {150, 34, 207, 48}},
        {&m_xEdit, {78, 50, 125, 70}, {210, 30, 257, 50}},
        {&m_yLabel, {18, 77, 68, 91}, {150, 57, 200, 71}},
        {&m_yEdit, {78, 73, 125, 93}, {210, 53, 257, 73}},
        {&m_threeD, {138, 75, 238, 93}, {13, 55, 113, 73}},
        {&m_palette, {10, 100, 230, 225}, {10, 75, 230, 175}},
        {&m_ok, {103, 242, 163, 262}, {255, 137, 315, 157}},
        {&m_cancel, {171, 242, 231, 262}, {255, 162, 315, 182}},
    };
}

void CSelectButtonDlg::CreateControls(ScreenOrientation orientation) {
    auto places = Places();
    auto at = [&](size_t i) -> const RECT& { return PlaceFor(places[i], orientation); };
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    m_cornerLabel.Create(DialogText(L"DLG_4_CTL_1", L"Top left corner's position:"), kChild, at(0),
                         this, 65535);
    m_xLabel.Create(DialogText(L"DLG_4_CTL_2", L"Horizontal:"), kChild, at(1), this, 65535);
    m_xEdit.Create(kChild | WS_BORDER | ES_NUMBER, at(2), this, kXId);
    m_yLabel.Create(DialogText(L"DLG_4_CTL_3", L"Vertical:"), kChild, at(3), this, 65535);
    m_yEdit.Create(kChild | WS_BORDER | ES_NUMBER, at(4), this, kYId);
    m_threeD.Create(DialogText(L"DLG_4_CTL_4", L"3D buttons"), kChild | BS_AUTOCHECKBOX, at(5),
                    this, kThreeDId);
    m_palette.Create(nullptr, nullptr, kChild | WS_BORDER, at(6), this, 0xFFFF);
    m_ok.Create(DialogText(L"DLG_4_CTL_5", L"Ok"), kChild, at(7), this, IDOK);
    m_cancel.Create(DialogText(L"DLG_4_CTL_6", L"Cancel"), kChild, at(8), this, IDCANCEL);
}

void CSelectButtonDlg::Layout(ScreenOrientation orientation) {
    MoveToPlaces(Places(), orientation);
    // The palette is 220 by 125 in portrait and 220 by 100 in landscape, so its buttons are
    // arranged again, after it has been given its new size.
    m_palette.PlaceButtons();
    RemoveScrollStyles(this);
}

void CSelectButtonDlg::CreatePortrait() {
    CreateControls(kPortrait);
}

void CSelectButtonDlg::CreateLandscape() {
    CreateControls(kLandscape);
}

void CSelectButtonDlg::LayoutPortrait() {
    Layout(kPortrait);
}

void CSelectButtonDlg::LayoutLandscape() {
    Layout(kLandscape);
}

BOOL CSelectButtonDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    MakeControlFontNormal(&m_ok, m_fonts);
    MakeControlFontNormal(&m_cancel, m_fonts);
    // The fields start with the position of the palette's selected button. With none selected they
    // stay empty, which OnOK would read as 0.
    if (CButtonModel* selected = m_palette.GetSelected()) {
        m_xEdit.SetWindowText(DecimalText(selected->GetX()));
        m_yEdit.SetWindowText(DecimalText(selected->GetY()));
    }
    // The flag outlives the dialog, so a cancel from an earlier run is cleared here.
    g_cancelled = false;
    return TRUE;
}

BOOL CSelectButtonDlg::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == kThreeDId) {
        // The check box switches itself before it notifies, so its state is already the new one.
        m_palette.SetThreeD(m_threeD.GetCheck() == BST_CHECKED);
        return TRUE;
    }
    return CBaseDialog::OnCommand(wp, lp);
}

// A corner beyond what a button record holds (16 bits) is refused rather than cut short.
void CSelectButtonDlg::OnOK() {
    CString x, y;
    m_xEdit.GetWindowText(x);
    m_yEdit.GetWindowText(y);
    // Empty text gives 0, and a number too large for a long gives the largest long, which the
    // range check refuses. Without that check 70000 would be stored as 4464.
    long newX = std::wcstol(x, nullptr, 10);
    long newY = std::wcstol(y, nullptr, 10);
    if (newX < 0 || newX > kLargestCorner || newY < 0 || newY > kLargestCorner) {
        MessageBox(DialogText(L"WAR_23", L"The position must lie between 0 and 65535."), nullptr,
                   MB_OK);
        // Returning without the base call keeps the dialog open for a correction.
        return;
    }
    m_x = newX;
    m_y = newY;
    CBaseDialog::OnOK();
}

void CSelectButtonDlg::OnCancel() {
    g_cancelled = true;
    CBaseDialog::OnCancel();
}

// Null when the dialog was cancelled or nothing is selected. Otherwise the position is written
// into the palette's own button, so a caller that needs it beyond the dialog's life must copy it.
CButtonModel* CSelectButtonDlg::GetResult() {
    CButtonModel* selected = g_cancelled ? nullptr : m_palette.GetSelected();
    if (selected)
        selected->SetPosition(static_cast<WORD>(m_x), static_cast<WORD>(m_y));
    return selected;
}
