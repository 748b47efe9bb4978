#include "remote/views/quil_view.h"

#include "platform/shell/execute.h"
#include "remote/app/language_table.h"
#include "remote/app/module_paths.h"
#include "remote/app/quil_app.h"
#include "remote/app/trace_log.h"
#include "remote/dialogs/settings_sheet.h"
#include "remote/views/command_ids.h"
#include "remote/views/main_frame.h"
#include "remote/views/port_menu.h"
#include "remote/views/quil_doc.h"
#include "remote/voice/listen_dialog.h"
#include "remote/voice/voice_command_set.h"
#include "toolkit/forms/about/about_command.h"

IMPLEMENT_DYNCREATE(CQuilView, CView)

BEGIN_MESSAGE_MAP(CQuilView, CView)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr COLORREF kViewColour = 0x00C6C6C6;
constexpr int kPortPopupPosition = 4;
constexpr int kMostPortPositions = 20;

// Bitmaps of the command bar.
constexpr UINT IDB_EXIT = 132, IDB_EXIT_PRESSED = 133;
constexpr UINT IDB_MENU = 134, IDB_MENU_PRESSED = 135;
constexpr UINT IDB_PREVIOUS = 136, IDB_PREVIOUS_PRESSED = 137;
constexpr UINT IDB_MODE_NORMAL = 138, IDB_MODE_LEARNING = 177, IDB_MODE_DESIGN = 178;
constexpr UINT IDB_DEVICE_NAME = 143;
constexpr UINT IDB_NEXT = 148, IDB_NEXT_PRESSED = 149;
constexpr UINT IDB_VOICE = 173, IDB_VOICE_PRESSED = 172;
constexpr UINT IDB_WAKE_WORD = 175, IDB_WAKE_WORD_ON = 174;

struct MenuText {
    UINT id;
    LPCWSTR key;
    LPCWSTR text;
};
constexpr MenuText kMenuTexts[] = {
    {ID_MANAGE_DEVICES, L"MNU_ITEM_1", L"Manage devices..."},
    {ID_SETTINGS, L"MNU_ITEM_2", L"Settings..."},
    {ID_HARDWARE_BUTTONS, L"MNU_ITEM_3", L"Hardware buttons..."},
    {ID_NORMAL_MODE, L"MNU_ITEM_4", L"Normal mode"},
    {ID_LEARNING_MODE, L"MNU_ITEM_4_5", L"Learning mode"},
    {ID_DESIGN_MODE, L"MNU_ITEM_5", L"Design mode"},
    {ID_ABOUT, L"MNU_ITEM_6", L"About"},
    {ID_MENU_EXIT, L"MNU_ITEM_7", L"Exit"},
    {ID_HELP, L"MNU_ITEM_19", L"Help"},
};

} // namespace

CQuilView::CQuilView() {
    m_mainMenu.LoadMenu(IDR_MAIN_MENU);
    ReplaceMenuTexts();
    if (CMenu* main = m_mainMenu.GetSubMenu(0)) {
        if (CMenu* ports = main->GetSubMenu(kPortPopupPosition)) {
            CQuilApp* app = GetQuilApp();
            FillPortMenu(*ports, ReadPortTexts(), app ? app->GetIrPort() : CString());
        }
    }
    // The caption buttons turn their faces when they are created in landscape, so the faces
    // come first.
    m_previousButton.LoadBitmaps(IDB_PREVIOUS, IDB_PREVIOUS_PRESSED);
    m_deviceNameButton.LoadBitmaps(IDB_DEVICE_NAME);
    m_nextButton.LoadBitmaps(IDB_NEXT, IDB_NEXT_PRESSED);
    m_modeIndicator.LoadBitmaps(IDB_MODE_NORMAL);
}

CQuilView::~CQuilView() {
    // The listener must not outlive the view it presses buttons of.
    CVoiceCommandSet::GetInstance().StopListeningFor(this);
}

void CQuilView::RunSettings(CButtonIteratorBase* buttons) {
    StopWakeWord();
    {
        CSettingsSheet sheet(buttons);
        sheet.DoModal();
    }
    OnSettingsClosed();
}

void CQuilView::ReplaceMenuTexts() {
    const CLanguageTable& language = CLanguageTable::GetInstance();
    for (const MenuText& item : kMenuTexts) {
        UINT state = m_mainMenu.GetMenuState(item.id, MF_BYCOMMAND);
        m_mainMenu.ModifyMenu(item.id, MF_BYCOMMAND | MF_STRING | (state & MF_CHECKED), item.id,
                              language.Lookup(item.key, item.text));
    }
}

std::vector<CQuilView::Placement> CQuilView::Placements() {
    return {
        {&m_modeIndicator, 0, {0, 0}, {0, 119}, kButtonStyle | WS_DISABLED},
        {&m_exitButton, ID_EXIT_BUTTON, {218, 2}, {2, 2}, kButtonStyle},
        {&m_menuButton, ID_MENU_BUTTON, {215, 295}, {295, 0}, kButtonStyle},
        {&m_voiceButton, ID_VOICE_BUTTON, {143, 297}, {295, 68}, kButtonStyle},
        {&m_wakeWordButton, ID_WAKE_WORD_BUTTON, {121, 297}, {297, 88}, kButtonStyle},
        {&m_previousButton, ID_PREVIOUS_DEVICE, {0, 297}, {297, 225}, kButtonStyle},
        {&m_deviceNameButton, ID_DEVICE_NAME, {13, 297}, {297, 127}, kButtonStyle},
        {&m_nextButton, ID_NEXT_DEVICE, {110, 297}, {297, 110}, kButtonStyle},
    };
}

void CQuilView::CreateControls(BOOL landscape) {
    SetWindowPos(nullptr, 0, 0, landscape ? 320 : 240, landscape ? 240 : 320,
                 SWP_NOMOVE | SWP_NOZORDER);
    CQuilApp* app = GetQuilApp();
    m_deviceNameButton.SetCaption(app ? app->GetCurrentDeviceName() : CString());
    for (const Placement& p : Placements()) {
        POINT at = landscape ? p.landscape : p.portrait;
        p.control->Create(L"BUTTON", nullptr, p.style, CRect(at.x, at.y, at.x + 1, at.y + 1), this,
                          p.id);
    }
    CreateOtherControls(landscape);
}

void CQuilView::PlaceControls(BOOL landscape) {
    SetWindowPos(nullptr, 0, 0, landscape ? 320 : 240, landscape ? 240 : 320,
                 SWP_NOMOVE | SWP_NOZORDER);
    for (const Placement& p : Placements()) {
        POINT at = landscape ? p.landscape : p.portrait;
        if (p.control->GetSafeHwnd())
            p.control->SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    PlaceOtherControls(landscape);
}

int CQuilView::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1)
        return -1;
    ApplyLayout();
    m_exitButton.LoadBitmaps(IDB_EXIT, IDB_EXIT_PRESSED);
    m_exitButton.SizeToContent();
    m_menuButton.LoadBitmaps(IDB_MENU, IDB_MENU_PRESSED);
    m_menuButton.SizeToContent();
    m_voiceButton.LoadBitmaps(IDB_VOICE, IDB_VOICE_PRESSED);
    m_voiceButton.SizeToContent();
    m_wakeWordButton.LoadBitmaps(IDB_WAKE_WORD, IDB_WAKE_WORD_ON, 0, 0, IDB_WAKE_WORD_ON,
                                 IDB_WAKE_WORD_ON, 0, 0);
    m_wakeWordButton.SizeToContent();
    m_mainMenu.CheckMenuItem(ID_NORMAL_MODE, MF_BYCOMMAND | MF_CHECKED);
    return 0;
}

void CQuilView::OnLButtonDown(UINT, CPoint) {
    // A tap on the view itself does nothing.
}

BOOL CQuilView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

void CQuilView::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kViewColour);
}

CString CQuilView::GetDevicePath() {
    CQuilDoc* doc = GetQuilDoc();
    if (!doc)
        return CString();
    const CString& path = doc->GetPath();
    return path.Left(std::max(0, path.GetLength() - 4));
}

CQuilDoc* CQuilView::GetQuilDoc() const {
    CDocument* doc = GetDocument();
    return doc && doc->IsKindOf(RUNTIME_CLASS(CQuilDoc)) ? static_cast<CQuilDoc*>(doc) : nullptr;
}

void CQuilView::PostToMainFrame(UINT id) {
    if (CMainFrame* frame = GetMainFrame())
        frame->PostDeviceCommand(id);
}

void CQuilView::ShowMode(UINT bitmap, UINT checkedItem) {
    m_modeIndicator.LoadBitmaps(bitmap);
    if (GetScreenOrientation() == kLandscape)
        m_modeIndicator.LayoutLandscape();
    else
        m_modeIndicator.SizeToContent();
    if (m_modeIndicator.GetSafeHwnd()) {
        m_modeIndicator.Invalidate(TRUE);
        m_modeIndicator.UpdateWindow();
    }
    for (UINT item : {ID_NORMAL_MODE, ID_LEARNING_MODE, ID_DESIGN_MODE})
        m_mainMenu.CheckMenuItem(item, MF_BYCOMMAND | (item == checkedItem ? MF_CHECKED : 0));
}

void CQuilView::SetNormalMode() {
    ShowMode(IDB_MODE_NORMAL, ID_NORMAL_MODE);
}

void CQuilView::SetLearningMode() {
    ShowMode(IDB_MODE_LEARNING, ID_LEARNING_MODE);
}

void CQuilView::SetDesignMode() {
    ShowMode(IDB_MODE_DESIGN, ID_DESIGN_MODE);
}

void CQuilView::StopWakeWord() {
    if (m_wakeWordButton.GetSafeHwnd() && m_wakeWordButton.GetSetShown()) {
        m_wakeWordButton.PostMessage(WM_LBUTTONDOWN, 0, 0);
        m_wakeWordButton.PostMessage(WM_LBUTTONUP, 0, 0);
    }
}

void CQuilView::ChoosePort(UINT id) {
    int position = PortPositionOfCommand(id);
    CMenu* main = m_mainMenu.GetSubMenu(0);
    CMenu* ports = main ? main->GetSubMenu(kPortPopupPosition) : nullptr;
    if (position < 0 || !ports || position >= static_cast<int>(ports->GetMenuItemCount()))
        return;
    wchar_t text[261] = {};
    ports->GetMenuString(position, text, 260, MF_BYPOSITION);
    if (CQuilApp* app = GetQuilApp())
        app->SetIrPort(PortNameOfItem(CString(text)));
    for (int p = 0; p < kMostPortPositions; ++p)
        ports->CheckMenuItem(p, MF_BYPOSITION | (p == position ? MF_CHECKED : MF_UNCHECKED));
}

void CQuilView::ShowMainMenu() {
    CMenu* main = m_mainMenu.GetSubMenu(0);
    if (!main)
        return;
    CRect button;
    m_menuButton.GetWindowRect(&button);
    if (GetScreenOrientation() == kLandscape)
        main->TrackPopupMenu(TPM_RIGHTALIGN | TPM_TOPALIGN, button.left, button.top, this);
    else
        main->TrackPopupMenu(TPM_RIGHTALIGN | TPM_BOTTOMALIGN, button.right, button.top, this);
}

BOOL CQuilView::OnCommand(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp);
    ChoosePort(id);
    CTraceLog& trace = CTraceLog::GetInstance();
    switch (id) {
    case ID_EXIT_BUTTON:
    case ID_MENU_EXIT:
    case ID_DEVICE_NAME:
    case ID_MANAGE_DEVICES:
        PostToMainFrame(id);
        return TRUE;
    case ID_MENU_BUTTON:
        ShowMainMenu();
        return TRUE;
    case ID_SETTINGS:
        RunSettings(nullptr);
        return TRUE;
    case ID_VOICE_BUTTON:
        trace.Write(L"button 'voice' was pressed");
        RunVoiceStep(this);
        return TRUE;
    case ID_WAKE_WORD_BUTTON:
        if (m_wakeWordButton.GetSetShown())
            CVoiceCommandSet::GetInstance().StartListening(this, RunVoiceStep);
        else
            CVoiceCommandSet::GetInstance().StopListening();
        trace.Write(L"button 'online voice' was pressed");
        return TRUE;
    case ID_PREVIOUS_DEVICE:
        PostToMainFrame(id);
        trace.Write(L"button 'prior device' was pressed");
        return TRUE;
    case ID_NEXT_DEVICE:
        PostToMainFrame(id);
        trace.Write(L"button 'next device' was pressed");
        return TRUE;
    case ID_NORMAL_MODE:
        SetNormalMode();
        return TRUE;
    case ID_LEARNING_MODE:
        if (CQuilDoc* doc = GetQuilDoc())
            doc->SetModifiedFlag(TRUE);
        SetLearningMode();
        return TRUE;
    case ID_DESIGN_MODE:
        if (CQuilDoc* doc = GetQuilDoc())
            doc->SetModifiedFlag(TRUE);
        SetDesignMode();
        return TRUE;
    case ID_ABOUT:
        // A second About while one is open does nothing.
        run_about_command(AfxGetInstanceHandle(), std::wstring(GetModuleFolder().GetString()),
                          ZIRK_PRODUCT_TEXT);
        return TRUE;
    case ID_HELP: {
        wchar_t commandLine[] = L"file:ZirkRemote.htm";
        PROCESS_INFORMATION process{};
        if (CreateProcessW(L"peghelp.exe", commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, nullptr, &process)) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        return TRUE;
    }
    default:
        return CView::OnCommand(wp, lp);
    }
}
