/*
 * Carries the sound and hint settings from the device entry and the application into the page's
 * controls and back. OnInitDialog reads them, OnCommand changes just the controls, and OnOK writes
 * them, so nothing is stored before OK. One table from Places serves both creation and later
 * moves, with the sound check box deciding whether the file controls are enabled.
 */
#include "remote/dialogs/settings_sounds_page.h"

#include "remote/app/language_table.h"

namespace {

enum : UINT { kEnableSounds = 1000, kSoundFile = 1001, kBrowse = 1002, kShowHints = 1003 };

// Pairs of caption and pattern, separated by NULs. The list ends at two NULs in a row: the one
// written last and the literal's own, so the final \0 must stay.
constexpr wchar_t kSoundFilters[] = L"Sound files (*.wav)\0*.wav\0All files (*.*)\0*.*\0";

CString Text(LPCTSTR key, LPCTSTR english) {
    return CLanguageTable::GetInstance().Lookup(key, english);
}

} // namespace

CSoundsPage::CSoundsPage() : CBasePropertyPage(kMainPageCaption) {}

// Create refers to these rows by position, so a row added or moved here needs its index changed
// there. The browse button's right and bottom edges count at creation; later moves use its corner
// alone.
std::array<SettingsPlace, 5> CSoundsPage::Places() {
    return {{
        {&m_enableSounds, {9, 36, 159, 56}, {9, 36, 209, 56}},
        {&m_fileLabel, {9, 56, 29, 76}, {9, 56, 29, 76}},
        {&m_soundFile, {32, 56, 209, 76}, {32, 56, 209, 76}},
        {&m_browse, {213, 56, 231, 74}, {213, 56, 231, 74}, true},
        {&m_showHints, {9, 96, 109, 116}, {9, 96, 109, 116}},
    }};
}

void CSoundsPage::Create(bool portrait) {
    const auto places = Places();
    const auto at = [&](size_t i) { return SettingsRect(places[i], portrait); };
    m_enableSounds.Create(Text(L"DLG_9_CTL_5", L"Enable sounds"),
                          WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, at(0), this, kEnableSounds);
    m_fileLabel.Create(Text(L"DLG_9_CTL_6", L"File"), WS_CHILD | WS_VISIBLE | WS_DISABLED, at(1),
                       this);
    m_soundFile.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, at(2),
                       this, kSoundFile);
    m_browse.Create(L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED | BS_OWNERDRAW, at(3),
                    this, kBrowse);
    m_showHints.Create(Text(L"DLG_9_CTL_7", L"Show hints"), WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                       at(4), this, kShowHints);
}

void CSoundsPage::CreatePortrait() {
    Create(true);
}

void CSoundsPage::CreateLandscape() {
    Create(false);
}

void CSoundsPage::LayoutPortrait() {
    const auto places = Places();
    PlaceSettingsControls(places, true);
}

void CSoundsPage::LayoutLandscape() {
    const auto places = Places();
    PlaceSettingsControls(places, false);
}

void CSoundsPage::EnableFileControls(BOOL enable) {
    EnableControls({&m_fileLabel, &m_soundFile, &m_browse}, enable);
}

BOOL CSoundsPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    ApplyLayout();
    const CDeviceEntry& entry = SettingsEntry();
    m_soundFile.SetWindowText(entry.m_soundPath);
    LoadBrowseBitmap(m_browse);
    m_enableSounds.SetCheck(entry.m_soundsOn ? BST_CHECKED : BST_UNCHECKED);
    // The file controls are created disabled, and this brings them in line with the stored switch.
    EnableFileControls(entry.m_soundsOn);
    m_showHints.SetCheck(GetQuilApp()->GetShowHints() ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

BOOL CSoundsPage::OnCommand(WPARAM wp, LPARAM lp) {
    switch (LOWORD(wp)) {
    case kEnableSounds:
        // An automatic check box has already changed its mark when the click arrives, so GetCheck
        // gives the new state.
        EnableFileControls(m_enableSounds.GetCheck() == BST_CHECKED);
        break;
    case kBrowse: {
        CString current;
        m_soundFile.GetWindowText(current);
        CString chosen;
        // A cancelled browse leaves the path in the box as it was.
        if (BrowseFromSettings(this, current, L"\\Quodrem sounds", kSoundFilters, chosen))
            m_soundFile.SetWindowText(chosen);
        break;
    }
    default:
        break;
    }
    return CBasePropertyPage::OnCommand(wp, lp);
}

void CSoundsPage::OnOK() {
    CString path;
    m_soundFile.GetWindowText(path);
    // Sounds cannot stay on without a file: clearing the box unticks the switch first, so the
    // entry gets an empty path and m_soundsOn false.
    if (path.IsEmpty())
        m_enableSounds.SetCheck(BST_UNCHECKED);
    CDeviceEntry& entry = SettingsEntry();
    entry.m_soundPath = path;
    entry.m_soundsOn = m_enableSounds.GetCheck() == BST_CHECKED;
    // The hint switch belongs to the application, not to the device entry.
    GetQuilApp()->SetShowHints(m_showHints.GetCheck() == BST_CHECKED);
    CBasePropertyPage::OnOK();
}
