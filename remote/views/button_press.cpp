// What a press of a button view does in each mode.
#include <algorithm>

#include "platform/classlib/ctrl_wrappers.h"
#include "platform/media/play_sound.h"
#include "platform/user/message_box.h"
#include "remote/app/quil_app.h"
#include "remote/views/button_view.h"
#include "remote/views/view_settings.h"

namespace {

constexpr int kHintWidth = 160;
constexpr int kHintHeight = 30;
constexpr DWORD kHintStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER;
constexpr int kHintBufferUnits = 1000;

bool StylusHeld() {
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

} // namespace

void CButtonView::Press() {
    if (m_mode == RemoteNormal)
        PressNormal();
    else if (m_mode == RemoteLearning && m_model)
        PressLearning();
    m_pressed = FALSE;
}

void CButtonView::PressNormal() {
    const CDeviceEntry& device = CurrentDeviceEntry();
    if (device.m_soundsOn)
        PlaySoundW(device.m_soundPath, nullptr, SND_FILENAME | SND_NOWAIT);
    if (!m_model)
        return;
    // Once in any case (a hot key, a quick tap), then for as long as the stylus stays down.
    do {
        m_model->Send();
    } while (StylusHeld());
}

CString CButtonView::LearningHintText() {
    CString text = LanguageText(L"HINT_1_1", L"Press the button on your");
    text += L"\n";
    text += LanguageText(L"HINT_1_2", L"hardware remote controller");
    // The hint's buffer holds 999 units and a terminator: longer language texts are cut.
    return text.Left(kHintBufferUnits - 1);
}

void CButtonView::PressLearning() {
    // A learn clears the button's code first and is cut short by the end: once the end has
    // begun, none starts.
    if (HasProgramEndBegun())
        return;
    HWND panel = m_panel ? m_panel->m_hWnd : nullptr;
    if (m_model->GetCodeCount() > 0) {
        int answer = ::MessageBoxW(panel, LanguageText(L"WAR_8", L"Reset existed command?"),
                                   LanguageText(L"WAR", L"Warning"), MB_YESNO);
        // Only the user's Yes gives the code up: a box the program's end closed answered
        // nothing.
        if (answer != IDYES || HasProgramEndBegun()) {
            m_pressed = FALSE;
            return;
        }
    }
    const CString text = LearningHintText();
    CStatic hint;
    if (m_panel && m_panel->m_hWnd) {
        hint.Create(text, kHintStyle, CRect(0, 0, kHintWidth, kHintHeight), m_panel);
        hint.CenterWindow();
    }
    m_model->ClearCodes();
    if (m_panel && m_panel->m_hWnd) {
        m_panel->Invalidate();
        m_panel->UpdateWindow();
    }
    m_model->Learn();
    if (hint.m_hWnd)
        hint.DestroyWindow();
}
