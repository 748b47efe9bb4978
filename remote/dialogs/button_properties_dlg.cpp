/*
 * Edits a working copy of a button, and only OnOK writes it back to the target. IR codes come from
 * one of two sources: OnRead learns them into the copy, or OnBrowse loads a device file whose
 * button names fill a list, from which OnOK takes the chosen one. OnSource switches the controls
 * between the two. A button that already has codes opens with both sources disabled, and OnReset
 * has to clear the codes before new ones can be set.
 */
#include "remote/dialogs/button_properties_dlg.h"

#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/shell/color_chooser.h"
#include "remote/app/quil_app.h"
#include "remote/dialogs/device_files.h"
#include "remote/dialogs/file_browser.h"
#include "remote/dialogs/pause_dlg.h"
#include "remote/dialogs/select_label_dlg.h"

namespace {

constexpr UINT kBrowseBitmap = 156;
constexpr POINT kBrowsePortrait{200, 165};
constexpr POINT kBrowseLandscape{230, 118};
// Pairs of shown text and pattern, each ended by a zero. The literal's own final zero adds the
// empty text that closes the list.
constexpr WCHAR kDeviceFilters[] = L"Remote devices (*.qdv)\0*.qdv\0All files (*.*)\0*.*\0";

} // namespace

// Holds the device file loaded last. It has to outlive OnBrowse, because OnOK looks up the chosen
// button in it, and it is shared by all dialogs of this class.
CButtonLayout& CButtonPropertiesDlg::SourceLayout() {
    static CButtonLayout layout(L"", -1, L"", FALSE);
    return layout;
}

// The preview points at the working copy, so it shows changes that are not yet accepted. The
// target may be null; the copy then keeps its initial state.
CButtonPropertiesDlg::CButtonPropertiesDlg(CButtonModel* target)
    : CBaseDialog(DialogText(L"DLG_1", L"Button properties")), m_target(target),
      m_preview(&m_work) {
    if (target)
        m_work = *target;
}

CButtonPropertiesDlg::~CButtonPropertiesDlg() = default;

// Each row gives the control, its portrait place and its landscape place. CreateControls refers to
// the rows by number, so a row put in the middle shifts all the numbers after it. The browse
// button has no row, as its size comes from its bitmap and only its corner is placed.
std::vector<CControlPlace> CButtonPropertiesDlg::Places() {
    return {
        {&m_commandLabel, {12, 30, 98, 44}, {12, 30, 98, 44}},
        {&m_commandName, {12, 47, 98, 67}, {105, 30, 191, 50}},
        {&m_color, {126, 32, 170, 50}, {260, 75, 315, 93}},
        {&m_label, {126, 53, 170, 71}, {260, 96, 315, 114}},
        {&m_preview, {180, 30, 230, 70}, {265, 30, 315, 70}},
        {&m_group, {12, 75, 227, 230}, {12, 45, 257, 180}},
        {&m_learn, {20, 90, 170, 108}, {20, 58, 150, 76}},
        {&m_macros, {34, 110, 134, 128}, {34, 78, 134, 96}},
        {&m_fromFile, {20, 135, 140, 153}, {20, 98, 140, 116}},
        {&m_read, {150, 110, 220, 128}, {150, 78, 220, 96}},
        {&m_fileLabel, {40, 152, 120, 170}, {20, 118, 100, 136}},
        {&m_fileName, {40, 165, 195, 185}, {80, 118, 225, 138}},
        {&m_codeLabel, {40, 187, 120, 205}, {20, 143, 100, 161}},
        {&m_codeNames, {40, 200, 220, 300}, {80, 143, 250, 243}},
        {&m_reset, {12, 240, 72, 258}, {260, 119, 315, 137}},
        {&m_ok, {102, 240, 162, 258}, {260, 140, 315, 158}},
        {&m_cancel, {166, 240, 226, 258}, {260, 161, 315, 179}},
    };
}

void CButtonPropertiesDlg::CreateControls(ScreenOrientation orientation) {
    auto places = Places();
    auto at = [&](size_t i) -> const RECT& { return PlaceFor(places[i], orientation); };
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    // The IR controls start disabled; EnableLearning and OnSource open them as the state allows.
    constexpr DWORD kOff = kChild | WS_DISABLED;
    m_commandLabel.Create(DialogText(L"DLG_1_CTL_1", L"Command name"), kChild, at(0), this);
    m_commandName.Create(kChild | WS_BORDER | ES_AUTOHSCROLL, at(1), this, kCommandNameId);
    m_color.Create(DialogText(L"DLG_1_CTL_2", L"Color..."), kChild, at(2), this, kColorId);
    m_label.Create(DialogText(L"DLG_1_CTL_3", L"Label..."), kChild, at(3), this, kLabelId);
    // The preview and the group box share an id that OnCommand does not handle.
    m_preview.Create(nullptr, nullptr, kChild, at(4), this, 0xFFFF);
    m_group.Create(DialogText(L"DLG_1_CTL_4", L"IR code"), kChild | BS_GROUPBOX, at(5), this,
                   0xFFFF);
    m_learn.Create(DialogText(L"DLG_1_CTL_5", L"Learn from IR source"),
                   kOff | BS_AUTORADIOBUTTON | BS_NOTIFY, at(6), this, kLearnId);
    m_macros.Create(DialogText(L"DLG_1_CTL_7", L"Create macros"), kOff | BS_AUTOCHECKBOX, at(7),
                    this, kMacrosId);
    m_fromFile.Create(DialogText(L"DLG_1_CTL_8", L"Select from file:"),
                      kOff | BS_AUTORADIOBUTTON | BS_NOTIFY, at(8), this, kFromFileId);
    m_read.Create(DialogText(L"LEARN_MSG_3", L"Learned"), kOff, at(9), this, kReadId);
    m_fileLabel.Create(DialogText(L"DLG_1_CTL_9", L"File name:"), kOff, at(10), this);
    m_fileName.Create(kOff | WS_BORDER | ES_AUTOHSCROLL, at(11), this, kFileNameId);
    POINT corner = orientation == kPortrait ? kBrowsePortrait : kBrowseLandscape;
    // Made with no size; OnInitDialog sizes it once the bitmap is loaded.
    m_browse.Create(L"", kOff | WS_BORDER | BS_OWNERDRAW, CRect(corner, CSize(0, 0)), this,
                    kBrowseId);
    m_codeLabel.Create(DialogText(L"DLG_1_CTL_10", L"Code name:"), kOff, at(12), this);
    m_codeNames.Create(kOff | WS_VSCROLL, at(13), this, kCodeNamesId);
    m_reset.Create(DialogText(L"DLG_1_CTL_11", L"Reset cmd"), kChild, at(14), this, kResetId);
    m_ok.Create(DialogText(L"DLG_1_CTL_12", L"Ok"), kChild, at(15), this, IDOK);
    m_cancel.Create(DialogText(L"DLG_1_CTL_13", L"Cancel"), kChild, at(16), this, IDCANCEL);
}

void CButtonPropertiesDlg::PlaceControls(ScreenOrientation orientation) {
    MoveToPlaces(Places(), orientation);
    MoveCornerTo(m_browse, orientation == kPortrait ? kBrowsePortrait : kBrowseLandscape);
    RemoveScrollStyles(this);
}

BOOL CButtonPropertiesDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    for (CWnd* control : std::initializer_list<CWnd*>{&m_color, &m_label, &m_group, &m_read,
                                                      &m_reset, &m_ok, &m_cancel})
        MakeControlFontNormal(control, m_fonts);
    // The bitmap has to be loaded first, since SizeToContent takes its measure from it.
    m_browse.LoadBitmaps(kBrowseBitmap);
    m_browse.SizeToContent();
    // Above the group box, which was made before them.
    for (CWnd* control :
         std::initializer_list<CWnd*>{&m_learn, &m_macros, &m_fromFile, &m_read, &m_fileLabel,
                                      &m_fileName, &m_browse, &m_codeLabel, &m_codeNames})
        control->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_learn.SetCheck(BST_CHECKED);
    m_commandName.SetWindowText(m_work.GetCommandName());
    // Existing codes are protected: both sources stay closed until OnReset.
    if (m_work.GetCodeCount() == 0)
        EnableLearning();
    ShowDialogHint(*this, L"30");
    return TRUE;
}

// Called back by the layout's ForEachButton in OnBrowse. Buttons without a command name are left
// out, because OnOK finds the chosen button by that name.
void CButtonPropertiesDlg::VisitButton(CButtonModel* button) {
    if (button && !button->GetCommandName().IsEmpty())
        m_codeNames.AddString(button->GetCommandName());
}

// Opens the choice of source and the learning controls. The file controls are left as they are,
// since OnSource enables them when that source is picked.
void CButtonPropertiesDlg::EnableLearning() {
    for (CWnd* control : std::initializer_list<CWnd*>{&m_learn, &m_fromFile, &m_macros, &m_read})
        control->EnableWindow(TRUE);
    m_read.SetWindowText(DialogText(L"LEARN_MSG_1", L"Read cmd 1"));
}

void CButtonPropertiesDlg::SetReadText(int nextCode) {
    CString text;
    // Format takes variable arguments, so the text needs the cast to a plain pointer. The
    // temporary it points into lives until the end of this statement.
    text.Format(L"%s %d", static_cast<LPCTSTR>(DialogText(L"LEARN_MSG_0", L"Read cmd")), nextCode);
    m_read.SetWindowText(text);
}

void CButtonPropertiesDlg::RefreshPreview() {
    m_preview.Invalidate();
    m_preview.UpdateWindow();
}

BOOL CButtonPropertiesDlg::OnCommand(WPARAM wp, LPARAM lp) {
    switch (LOWORD(wp)) {
    case kColorId:
        OnColor();
        return TRUE;
    case kLabelId:
        OnLabel();
        return TRUE;
    case kLearnId:
        OnSource(TRUE);
        return TRUE;
    case kFromFileId:
        OnSource(FALSE);
        return TRUE;
    case kMacrosId:
        if (m_macros.GetCheck() == BST_CHECKED)
            ShowDialogHint(*this, L"31");
        return TRUE;
    case kReadId:
        OnRead();
        return TRUE;
    case kBrowseId:
        // Other notifications of this button are swallowed without opening the browser.
        if (HIWORD(wp) == BN_CLICKED)
            OnBrowse();
        return TRUE;
    case kResetId:
        OnReset();
        return TRUE;
    default:
        return CBaseDialog::OnCommand(wp, lp);
    }
}

void CButtonPropertiesDlg::OnColor() {
    // The current colour fills the first custom slot, and the other fifteen start at zero, which
    // is black.
    COLORREF custom[16] = {m_work.GetColor()};
    CHOOSECOLOR request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = GetSafeHwnd();
    request.rgbResult = m_work.GetColor();
    request.lpCustColors = custom;
    // Makes the chooser start from the colour in rgbResult.
    request.Flags = CC_RGBINIT;
    // False on cancel as well as on failure; the working copy then keeps its colour.
    if (!ChooseColor(&request))
        return;
    m_work.SetColor(request.rgbResult);
    RefreshPreview();
}

void CButtonPropertiesDlg::OnLabel() {
    CSelectLabelDlg chooser(m_work.GetLabel());
    chooser.InitTemplate(nullptr);
    if (chooser.DoModal() != IDOK)
        return;
    m_work.SetLabel(chooser.GetLabel());
    RefreshPreview();
}

void CButtonPropertiesDlg::OnSource(BOOL learn) {
    // The radio buttons can send several notifications for one choice, and repeats for the source
    // already selected end here.
    if (learn == m_learnSelected)
        return;
    m_learnSelected = learn;
    m_macros.EnableWindow(learn);
    m_read.EnableWindow(learn);
    for (CWnd* control : std::initializer_list<CWnd*>{&m_fileLabel, &m_fileName, &m_browse,
                                                      &m_codeLabel, &m_codeNames})
        control->EnableWindow(!learn);
}

// Reads one code and sets up the next step. Without macros, learning ends as soon as more than one
// code is stored: with one code the button asks for "Read cmd 2", with two it says "Learned" and
// the sources are closed. With macros it goes on to "Read cmd 3" and so forth. A failed read shows
// a warning and lets the user try again.
void CButtonPropertiesDlg::OnRead() {
    // Keeps the user from starting a second read while this one is running.
    m_read.EnableWindow(FALSE);
    BOOL macros = m_macros.GetCheck() == BST_CHECKED;
    CPauseDialogPrompt prompt;
    if (!m_work.LearnOrPause(macros, &prompt)) {
        MessageBox(DialogText(L"WAR_4", L"Can't get IR signal. Try again!"),
                   DialogText(L"WAR_MSG_TITLE", L"Warning"), MB_OK);
    } else if (!macros && m_work.GetCodeCount() > 1) {
        for (CWnd* control :
             std::initializer_list<CWnd*>{&m_learn, &m_fromFile, &m_macros, &m_read, &m_fileLabel,
                                          &m_fileName, &m_browse, &m_codeLabel})
            control->EnableWindow(FALSE);
        m_read.SetWindowText(DialogText(L"LEARN_MSG_3", L"Learned"));
        // Leaves before the last line, which would enable the read button again.
        return;
    } else {
        SetReadText(static_cast<int>(m_work.GetCodeCount()) + 1);
    }
    m_read.EnableWindow(TRUE);
}

void CButtonPropertiesDlg::OnBrowse() {
    CString chosen;
    if (!BrowseForFile(GetSafeHwnd(), GetDevicesFolder(), kDeviceFilters, chosen))
        return;
    // The name is shown even when the file then fails to open; in that case the list of code names
    // stays as it was.
    m_fileName.SetWindowText(chosen);
    CFile file;
    if (!file.Open(chosen, CFile::modeRead | CFile::shareDenyWrite))
        return;
    // Declared after the file, so it is destroyed first, while the file it reads from is still
    // there.
    CArchive ar(&file, CArchive::load, 4096);
    SourceLayout().Serialize(ar);
    // Emptied before ForEachButton adds the new names through VisitButton; otherwise names from
    // the file before would remain.
    m_codeNames.ResetContent();
    SourceLayout().ForEachButton(this);
}

void CButtonPropertiesDlg::OnReset() {
    // An enabled learn button means the sources are already open, so there is nothing to unlock.
    if (m_learn.IsWindowEnabled())
        return;
    if (MessageBox(DialogText(L"WAR_7", L"Clear command set"), DialogText(L"QUEST", L"Question"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EnableLearning();
    m_work.ClearCodes();
}

void CButtonPropertiesDlg::OnOK() {
    CString name;
    m_commandName.GetWindowText(name);
    m_work.SetCommandName(name);
    int selected = m_codeNames.GetCurSel();
    // A chosen code name sets the codes only now, after any learning. Without a choice the working
    // copy keeps the codes it has.
    if (selected != CB_ERR) {
        CString codeName;
        m_codeNames.GetLBText(selected, codeName);
        m_work.SetCodes(SourceLayout().FindByCommandName(codeName));
    }
    // Up to here the target is untouched, so leaving the dialog by Cancel drops the changes to the
    // button.
    if (m_target)
        *m_target = m_work;
    EndDialog(IDOK);
}
