#include "remote/dialogs/settings_sheet.h"

namespace {

constexpr DWORD kCommandBarStyle = 0x50002800;
constexpr UINT kCommandBarId = 0xE800;

} // namespace

BEGIN_MESSAGE_MAP(CSettingsSheet, CPropertySheet)
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CSettingsSheet::CSettingsSheet(CButtonIteratorBase* buttons)
    : CPropertySheet(L"Settings", nullptr, 0), m_voicePage(buttons) {
    AddPage(&m_soundsPage);
    AddPage(&m_backgroundPage);
    AddPage(&m_voicePage);
}

CSettingsSheet::~CSettingsSheet() {
    RemovePage(&m_voicePage);
    RemovePage(&m_backgroundPage);
    RemovePage(&m_soundsPage);
}

BOOL CSettingsSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    if (m_commandBar.CreateEx(this, kCommandBarStyle, kCommandBarId))
        MakeRoomForCommandBar();
    return TRUE;
}

// The command bar takes the bottom of the screen: the sheet ends above it, so that its page
// tabs stay visible.
void CSettingsSheet::MakeRoomForCommandBar() {
    CRect bar;
    m_commandBar.GetWindowRect(&bar);
    CRect sheet;
    GetWindowRect(&sheet);
    if (bar.top <= sheet.top || bar.top >= sheet.bottom)
        return;
    MoveWindow(sheet.left, sheet.top, sheet.Width(), bar.top - sheet.top);
    PlaceTabsAndPages();
}

// The turned screen is covered again, the command bar along its bottom: the sheet ends above it
// once more.
void CSettingsSheet::OnSettingChange(UINT flags, LPCTSTR section) {
    CPropertySheet::OnSettingChange(flags, section);
    if (flags == SETTINGCHANGE_RESET && m_commandBar.GetSafeHwnd())
        MakeRoomForCommandBar();
}
