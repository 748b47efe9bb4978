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

BOOL CSettingsSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    m_commandBar.CreateEx(this, kCommandBarStyle, kCommandBarId);
    return TRUE;
}
