/*
 * Lets the user choose a pause in milliseconds on a slider and shows the value as it changes.
 * AskForPause runs the dialog; while it is open, OnNotify copies the slider's position into
 * m_pause and ShowSelection writes it into the label. Because the value is kept in the member,
 * GetPause still works after the controls are gone.
 */
#include "remote/dialogs/pause_dlg.h"

#include "remote/dialogs/dialog_support.h"

CPauseDlg::CPauseDlg() : CBaseDialog(L"Pause") {}

// Landscape keeps the portrait order, fitted to the wide screen.
std::vector<CControlPlace> CPauseDlg::Places() {
    // CreateControls takes these entries by position, so the order here and the numbers there must
    // agree.
    return {
        {&m_explanation, {8, 30, 228, 80}, {8, 30, 312, 62}},
        {&m_selection, {8, 80, 228, 100}, {8, 64, 312, 82}},
        {&m_low, {12, 105, 32, 125}, {12, 86, 32, 104}},
        {&m_high, {200, 105, 240, 125}, {272, 86, 312, 104}},
        {&m_slider, {8, 120, 228, 160}, {8, 102, 312, 142}},
        {&m_ok, {102, 240, 162, 258}, {182, 160, 242, 178}},
        {&m_cancel, {166, 240, 226, 258}, {246, 160, 306, 178}},
    };
}

BOOL CPauseDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    return TRUE;
}

void CPauseDlg::CreateControls(ScreenOrientation orientation) {
    auto places = Places();
    auto at = [&](size_t i) -> const RECT& { return PlaceFor(places[i], orientation); };
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    m_explanation.Create(DialogText(L"DLG_8_CTL_1", L"Can't get IR signal. You can use this \n"
                                                    L"command to set the necessary pause."),
                         kChild, at(0), this);
    m_selection.Create(L"", kChild, at(1), this);
    m_low.Create(L"50", kChild, at(2), this);
    m_high.Create(DialogText(L"DLG_8_CTL_3", L"2 sec"), kChild, at(3), this);
    m_slider.Create(kChild | TBS_TOP, at(4), this, kSliderId);
    // m_pause starts at kShortest, the low end of this range, so the text shown before the slider
    // is first moved already names a valid pause.
    m_slider.SetRange(kShortest, kLongest, FALSE);
    m_ok.Create(DialogText(L"DLG_8_CTL_4", L"Ok"), kChild, at(5), this, IDOK);
    m_cancel.Create(DialogText(L"DLG_8_CTL_5", L"Cancel"), kChild, at(6), this, IDCANCEL);
    MakeControlFontNormal(&m_ok, m_fonts);
    MakeControlFontNormal(&m_cancel, m_fonts);
    ShowSelection();
}

void CPauseDlg::CreatePortrait() {
    CreateControls(kPortrait);
}

void CPauseDlg::CreateLandscape() {
    CreateControls(kLandscape);
}

void CPauseDlg::LayoutPortrait() {
    MoveToPlaces(Places(), kPortrait);
    RemoveScrollStyles(this);
}

void CPauseDlg::LayoutLandscape() {
    MoveToPlaces(Places(), kLandscape);
    RemoveScrollStyles(this);
}

void CPauseDlg::ShowSelection() {
    CString text;
    // Format takes variable arguments, so the string is passed as a plain pointer and the DWORD as
    // the int that %d expects.
    text.Format(L"%s   %d msec",
                static_cast<LPCTSTR>(DialogText(L"DLG_8_CTL_2", L"Your selection:")),
                static_cast<int>(m_pause));
    m_selection.SetWindowText(text);
}

BOOL CPauseDlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lp);
    // The slider sends this notification whenever it is drawn, so the text follows dragging and
    // keys alike. The sender is not compared: another control's drawing just reads the position
    // again. The window check covers notifications that come before the slider exists.
    if (header && header->code == NM_CUSTOMDRAW && m_slider.GetSafeHwnd()) {
        m_pause = static_cast<DWORD>(m_slider.GetPos());
        ShowSelection();
    }
    return CBaseDialog::OnNotify(wp, lp, result);
}

BOOL CPauseDialogPrompt::AskForPause(WORD& milliseconds) {
    CPauseDlg dialog;
    dialog.InitTemplate(nullptr);
    // On any other ending the caller's value is left untouched.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // The range ends at 2000, so the value fits into 16 bits.
    milliseconds = static_cast<WORD>(dialog.GetPause());
    return TRUE;
}
