#include "setup/language_setup_dlg.h"

#include <utility>

#include "platform/classlib/app.h"
#include "platform/kernel/files.h"
#include "setup/setup_failure.h"
#include "setup/setup_files.h"
#include "setup/setup_ids.h"
#include "setup/setup_messages.h"

namespace {

constexpr const wchar_t* kWindowsFolder = L"\\Windows";
constexpr const wchar_t* kDefaultLanguage = L"English";

// Selects the first entry that begins with "English", else the first entry.
void SelectDefault(CComboBox& box) {
    if (box.SelectString(-1, kDefaultLanguage) == CB_ERR)
        box.SetCurSel(0);
}

// The failures of one search, each with its message (null: the failure goes unreported).
struct SearchMessages {
    LPCTSTR noMatch;
    LPCTSTR firstFailed;
    LPCTSTR nextFailed;
    LPCTSTR closeFailed;
};

void FailOnSearchFailure(SearchResult result, const SearchMessages& messages) {
    LPCTSTR message = nullptr;
    switch (result) {
    case SearchResult::Complete:
        return;
    case SearchResult::NoMatch:
        message = messages.noMatch;
        break;
    case SearchResult::FirstFailed:
        message = messages.firstFailed;
        break;
    case SearchResult::NextFailed:
        message = messages.nextFailed;
        break;
    case SearchResult::CloseFailed:
        message = messages.closeFailed;
        break;
    }
    if (message)
        FailSetup(message);
}

} // namespace

BEGIN_MESSAGE_MAP(CLanguageSetupDlg, CDialog)
ON_BN_CLICKED(IDC_DEFAULTS, OnDefaults)
ON_BN_CLICKED(IDC_OK, OnOk)
END_MESSAGE_MAP()

CLanguageSetupDlg::CLanguageSetupDlg(LPCTSTR installDir)
    : CDialog(IDD_LANGUAGE_SETUP), m_installDir(installDir) {}

void CLanguageSetupDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_HELP_LANGUAGE, m_helpLanguages);
    DDX_Control(dx, IDC_UI_LANGUAGE, m_uiLanguages);
}

BOOL CLanguageSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    PlaceButtonsForLandscape();
    Fill();
    return TRUE;
}

// The dialog is made for a portrait screen: on a landscape one its two buttons would fall below
// the screen's bottom, so they stand to the right of the lists there, each beside one.
void CLanguageSetupDlg::PlaceButtonsForLandscape() {
    if (GetSystemMetrics(SM_CXSCREEN) <= GetSystemMetrics(SM_CYSCREEN))
        return;
    constexpr int kGap = 8;
    const std::pair<int, int> besides[] = {{IDC_OK, IDC_UI_LANGUAGE},
                                           {IDC_DEFAULTS, IDC_HELP_LANGUAGE}};
    for (const auto& [buttonId, listId] : besides) {
        CWnd* button = GetDlgItem(buttonId);
        CWnd* list = GetDlgItem(listId);
        if (!button || !list)
            continue;
        CRect place;
        list->GetWindowRect(&place);
        ScreenToClient(&place);
        button->SetWindowPos(nullptr, place.right + kGap, place.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CLanguageSetupDlg::OnDefaults() {
    SelectDefault(m_uiLanguages);
    SelectDefault(m_helpLanguages);
}

void CLanguageSetupDlg::OnOk() {
    EndDialog(0);
}

BOOL CLanguageSetupDlg::DestroyWindow() {
    if (m_hWnd && !m_applied) {
        m_applied = true;
        Apply();
    }
    return CDialog::DestroyWindow();
}

void CLanguageSetupDlg::Fill() {
    FillApplicationName();
    FillLanguages();
    FillHelpLanguages();
    OnDefaults();
}

void CLanguageSetupDlg::FillApplicationName() {
    // The first program of the folder names the application.
    FailOnSearchFailure(ForEachFile(m_installDir, L"exe",
                                    [&](const CString& name) {
                                        m_appName = ApplicationNameOf(name);
                                        return false;
                                    }),
                        {kNoApplicationName, kNoApplicationName, nullptr, kCloseApplicationSearch});
}

void CLanguageSetupDlg::FillLanguages() {
    FailOnSearchFailure(ForEachFile(m_installDir, L"ln1",
                                    [&](const CString& name) {
                                        m_uiLanguages.AddString(OfferedNameOf(name));
                                        return true;
                                    }),
                        {kNoLanguages, kNoLanguages, kNextLanguage, kCloseLanguageSearch});
}

void CLanguageSetupDlg::FillHelpLanguages() {
    // Without help files the list offers English alone; nothing here is reported.
    m_helpLanguages.AddString(kDefaultLanguage);
    ForEachFile(kWindowsFolder, L"zirkht1", [&](const CString& name) {
        m_helpLanguages.AddString(OfferedNameOf(name));
        return true;
    });
}

CString CLanguageSetupDlg::ChosenEntry(CComboBox& box) {
    // Only an entry of the list is taken: what the user typed into the field never becomes
    // part of a path.
    if (box.GetCurSel() == CB_ERR)
        SelectDefault(box);
    CString text;
    int chosen = box.GetCurSel();
    if (chosen != CB_ERR)
        box.GetLBText(chosen, text);
    return text;
}

void CLanguageSetupDlg::Apply() {
    InstallChosenFiles();
    DeleteOfferedFiles();
    AfxMessageBox(kChangeLanguageNote, MB_OK | MB_ICONINFORMATION);
}

void CLanguageSetupDlg::InstallChosenFiles() {
    CString language = ChosenEntry(m_uiLanguages);
    CString help = ChosenEntry(m_helpLanguages);
    // The offered files are deleted afterwards: a choice that was not installed would be lost.
    if (!CopyFileW(JoinPath(m_installDir, language + L".ln1"),
                   JoinPath(m_installDir, m_appName + L".lng"), FALSE))
        FailSetup(kLanguageNotInstalled);
    if (help != kDefaultLanguage &&
        !CopyFileW(JoinPath(kWindowsFolder, help + L".zirkht1"),
                   JoinPath(kWindowsFolder, m_appName + L".htm"), FALSE))
        FailSetup(kHelpNotInstalled);
}

void CLanguageSetupDlg::DeleteOfferedFiles() {
    // No file left to delete is no failure.
    FailOnSearchFailure(
        DeleteEachFile(m_installDir, L"ln1"),
        {nullptr, kNoLanguagesToDelete, kNextLanguageToDelete, kCloseLanguageDeleteSearch});
    FailOnSearchFailure(
        DeleteEachFile(kWindowsFolder, L"zirkht1"),
        {nullptr, kNoHelpFilesToDelete, kNextHelpFileToDelete, kCloseHelpDeleteSearch});
}
