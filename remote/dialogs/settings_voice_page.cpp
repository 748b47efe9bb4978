/*
 * Keeps two lists in step with the voice command set: a combo of names that have no sample yet,
 * and a list box of samples whose item data holds the sample id. Recording moves a name from the
 * combo to the list, and deleting moves it back once no sample has it. The set's callbacks carry
 * no context argument, so two file-level pointers tell them which control to fill or drive, and
 * each must be set before the call and cleared after it.
 */
#include "remote/dialogs/settings_voice_page.h"

#include "remote/app/language_table.h"
#include "remote/voice/voice_command_set.h"

namespace {

enum : UINT {
    kNames = 1000,
    kRecord = 1001,
    kSamples = 1002,
    kPlay = 1003,
    kDelete = 1004,
    kDeleteAll = 1005,
    kProgress = 1006,
};

constexpr const wchar_t* kVoiceButtonName = L"<Voice>";

// Set only while a call that fills the list or drives the progress runs.
CListBox* g_filling = nullptr;
CProgressCtrl* g_driving = nullptr;

CString Text(LPCTSTR key, LPCTSTR english) {
    return CLanguageTable::GetInstance().Lookup(key, english);
}

// Runs only while g_filling is set, since it does not test for null. The id passes through
// uint32_t so that a negative one is not sign-extended in a wider DWORD_PTR: -1 is stored as
// 0xFFFFFFFF, and SampleIdOf turns it back into -1.
void AddSampleToList(int32_t id, const CString& name) {
    const int item = g_filling->AddString(name);
    g_filling->SetItemData(item, static_cast<DWORD_PTR>(static_cast<uint32_t>(id)));
}

void VoicePageProgress(int percent) {
    if (g_driving)
        g_driving->SetPos(static_cast<signed char>(percent));
}

int32_t SampleIdOf(const CListBox& list, int item) {
    return static_cast<int32_t>(static_cast<uint32_t>(list.GetItemData(item)));
}

} // namespace

CVoicePage::CVoicePage(CButtonIteratorBase* buttons)
    : CBasePropertyPage(kVoicePageCaption), m_buttons(buttons) {}

// Create picks the rows by index, so their order must match its at(0) to at(6). Each row gives the
// narrow, tall placement first and the wide, short one second.
std::array<SettingsPlace, 7> CVoicePage::Places() {
    return {{
        {&m_names, {9, 30, 231, 130}, {9, 30, 311, 130}},
        {&m_progress, {9, 55, 177, 75}, {9, 55, 257, 75}},
        {&m_record, {181, 55, 231, 75}, {261, 55, 311, 75}},
        {&m_samples, {9, 80, 231, 220}, {9, 80, 311, 140}},
        {&m_play, {9, 220, 69, 240}, {9, 143, 69, 163}},
        {&m_delete, {90, 220, 150, 240}, {130, 143, 190, 163}},
        {&m_deleteAll, {170, 220, 230, 240}, {251, 143, 311, 163}},
    }};
}

void CVoicePage::Create(bool portrait) {
    const auto places = Places();
    const auto at = [&](size_t i) { return SettingsRect(places[i], portrait); };
    // CBS_DROPDOWNLIST allows no free text, so Record only ever gets a name that was offered.
    // CBS_SORT puts a returned name back in its place.
    m_names.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT,
                   at(0), this, kNames);
    m_progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, at(1), this, kProgress);
    m_record.Create(Text(L"DLG_10_CTL_2", L"Record"), WS_CHILD | WS_VISIBLE, at(2), this, kRecord);
    m_samples.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, at(3), this,
                     kSamples);
    m_play.Create(Text(L"DLG_10_CTL_3", L"Play"), WS_CHILD | WS_VISIBLE, at(4), this, kPlay);
    m_delete.Create(Text(L"DLG_10_CTL_4", L"Delete"), WS_CHILD | WS_VISIBLE, at(5), this, kDelete);
    m_deleteAll.Create(Text(L"DLG_10_CTL_5", L"Delete All"), WS_CHILD | WS_VISIBLE, at(6), this,
                       kDeleteAll);
}

void CVoicePage::CreatePortrait() {
    Create(true);
}

void CVoicePage::CreateLandscape() {
    Create(false);
}

void CVoicePage::LayoutPortrait() {
    const auto places = Places();
    PlaceSettingsControls(places, true);
}

void CVoicePage::LayoutLandscape() {
    const auto places = Places();
    PlaceSettingsControls(places, false);
}

void CVoicePage::OfferNames() {
    const CVoiceCommandSet& set = CVoiceCommandSet::GetInstance();
    if (!set.HasName(kWakeWordName))
        m_names.AddString(kWakeWordName);
    if (!m_buttons)
        return;
    for (BOOL more = m_buttons->First(); more; more = m_buttons->Next()) {
        const CString name = m_buttons->GetCommandName();
        if (!name.IsEmpty() && name != kVoiceButtonName && !set.HasName(name))
            m_names.AddString(name);
    }
}

BOOL CVoicePage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    // Must precede the lines below, which need the controls' windows.
    ApplyLayout();
    for (CButton* button : {&m_record, &m_play, &m_delete, &m_deleteAll})
        MakeControlFontNormal(button, m_fonts);
    OfferNames();
    g_filling = &m_samples;
    CVoiceCommandSet::GetInstance().ForEach(AddSampleToList);
    g_filling = nullptr;
    m_progress.SetRange(0, 100);
    return TRUE;
}

void CVoicePage::Record() {
    const int chosen = m_names.GetCurSel();
    if (chosen < 0)
        return;
    CString name;
    m_names.GetLBText(chosen, name);
    CVoiceCommandSet& set = CVoiceCommandSet::GetInstance();
    g_driving = &m_progress;
    // An empty optional means that no sample was kept. Progress arrives through g_driving, so a
    // report after the call is ignored.
    const std::optional<int32_t> id = name == kWakeWordName
                                          ? set.RecordWakeWord(VoicePageProgress)
                                          : set.RecordCommand(name, VoicePageProgress);
    g_driving = nullptr;
    m_progress.SetPos(0);
    if (!id) {
        // Nothing was kept: the name stays offered for another try.
        MessageBox(Text(L"MSG_NO_SPEECH", L"No speech heard. Try again!"),
                   Text(L"MSG_VOICE_TITLE", L"Voice"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int item = m_samples.AddString(name);
    m_samples.SetItemData(item, static_cast<DWORD_PTR>(static_cast<uint32_t>(*id)));
    // The combo has not been changed since the selection was read, so the index still fits this
    // name.
    m_names.DeleteString(static_cast<UINT>(chosen));
    set.PlaySample(*id);
}

void CVoicePage::Play() {
    const int item = m_samples.GetCurSel();
    if (item >= 0)
        CVoiceCommandSet::GetInstance().PlaySample(SampleIdOf(m_samples, item));
}

void CVoicePage::OfferAgain(const CString& name) {
    if (!name.IsEmpty() && !CVoiceCommandSet::GetInstance().HasName(name))
        m_names.AddString(name);
}

void CVoicePage::Delete() {
    const int item = m_samples.GetCurSel();
    if (item < 0)
        return;
    CVoiceCommandSet& set = CVoiceCommandSet::GetInstance();
    const int32_t id = SampleIdOf(m_samples, item);
    // The name is read before the sample goes, and OfferAgain runs after it: until then HasName
    // would still find this sample and the name would not return.
    const CString name = set.GetNameById(id);
    set.DeleteSample(id);
    m_samples.DeleteString(static_cast<UINT>(item));
    OfferAgain(name);
}

void CVoicePage::DeleteAll() {
    CVoiceCommandSet& set = CVoiceCommandSet::GetInstance();
    bool wakeWord = false;
    // Rows stay in place during the loop so that the indexes hold; ResetContent clears them
    // together afterwards.
    for (int item = 0; item < m_samples.GetCount(); ++item) {
        const int32_t id = SampleIdOf(m_samples, item);
        // Id 0 is the wake word, which this method keeps and lists again below with the same id.
        // Delete makes no such exception.
        if (id == 0) {
            wakeWord = true;
            continue;
        }
        const CString name = set.GetNameById(id);
        set.DeleteSample(id);
        OfferAgain(name);
    }
    m_samples.ResetContent();
    if (wakeWord) {
        const int item = m_samples.AddString(kWakeWordName);
        m_samples.SetItemData(item, 0);
    }
}

// Notifications of the combo and the list fall to the default case, and every command still
// reaches the base class.
BOOL CVoicePage::OnCommand(WPARAM wp, LPARAM lp) {
    switch (LOWORD(wp)) {
    case kRecord:
        Record();
        break;
    case kPlay:
        Play();
        break;
    case kDelete:
        Delete();
        break;
    case kDeleteAll:
        DeleteAll();
        break;
    default:
        break;
    }
    return CBasePropertyPage::OnCommand(wp, lp);
}
