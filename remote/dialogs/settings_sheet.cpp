#include "remote/dialogs/settings_sheet.h"

namespace {

constexpr DWORD kCommandBarStyle = 0x50002800;
constexpr UINT kCommandBarId = 0xE800;

} // namespace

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
    CRect client;
    GetClientRect(&client);
    ::MoveWindow(m_hTabs, 0, client.bottom - kTabHeight, client.Width(), kTabHeight, TRUE);
    if (CPropertyPage* page = GetActivePage(); page && page->GetSafeHwnd()) {
        const CRect area = PageRect();
        page->MoveWindow(area.left, area.top, area.Width(), area.Height());
    }
}
