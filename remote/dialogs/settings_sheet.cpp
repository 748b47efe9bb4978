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
    // The command bar takes the bottom of the sheet: the tabs and pages move up above it.
    if (m_commandBar.CreateEx(this, kCommandBarStyle, kCommandBarId))
        LayoutSheet();
    return TRUE;
}
