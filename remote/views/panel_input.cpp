// The panel's stylus, keys, design-mode menus, hot keys and voice taps.
#include "platform/kernel/threads.h"
#include "remote/views/panel_dialogs.h"
#include "remote/views/remote_panel_view.h"
#include "remote/views/voice_press_hold.h"

namespace {

constexpr DWORD kVoiceTapMs = 500;

// The last tap-and-hold: the view it hit (null: none), or the point on empty space where a new
// button would go, in the model's portrait layout (the corner a button stores).
CButtonView* g_heldView = nullptr;
CPoint g_newButtonPoint;

// A voice tap carries its own point, so two quick taps do not share one.
struct VoiceTap {
    // A window handle and not a pointer to the panel: should the window go during the tap, the
    // send fails and no deleted object is touched.
    HWND panel;
    LPARAM point;
};

// Runs on a thread of its own so that the wait between press and release does not block the
// panel's thread. SendMessageW returns only when the panel has handled the message, so the time
// counts from the end of the press handling. The thread owns the tap and deletes it.
DWORD WINAPI TapThreadProc(LPVOID parameter) {
    auto* tap = static_cast<VoiceTap*>(parameter);
    PassVoicePressStepForTest(VoicePressStep::beforeTap);
    ::SendMessageW(tap->panel, WM_LBUTTONDOWN, MK_LBUTTON, tap->point);
    Sleep(kVoiceTapMs);
    ::SendMessageW(tap->panel, WM_LBUTTONUP, 0, tap->point);
    delete tap;
    return 0;
}

} // namespace

// Calls the operation on the buttons in list order and returns the first that reports the point
// handled, or null. Buttons after that one are not called. The redraw comes before the check, so
// the handling button is drawn too.
CButtonView* CRemotePanelView::ForEachButton(ButtonPointOperation operation, CPoint point) {
    for (POSITION pos = m_views.GetHeadPosition(); pos;) {
        CButtonView* view = m_views.GetNext(pos);
        BOOL redraw = FALSE;
        BOOL handled = FALSE;
        (view->*operation)(point, redraw, handled);
        if (redraw)
            DrawView(view);
        if (handled)
            return view;
    }
    return nullptr;
}

void CRemotePanelView::OnLButtonDown(UINT flags, CPoint point) {
    if (m_mode == RemoteDesign) {
        DesignStylusDown(point);
        return;
    }
    CButtonView* view = ForEachButton(&CButtonView::OnStylusDown, point);
    if (!view)
        return;
    view->Press();
    // The view may be gone when Press returns, so the panel looks it up again before drawing it.
    if (OwnsView(view))
        DrawView(view);
}

void CRemotePanelView::DesignStylusDown(CPoint point) {
    // Without the focus the arrow keys would not reach OnKeyDown.
    SetFocus();
    if (RecognizeGesture(point) != GN_CONTEXTMENU) {
        // Deselecting needs a pass of its own: the stylus-down pass ends at the first button that
        // handles the point and would leave later ones selected.
        ForEachButton(&CButtonView::DeselectIfOutside, point);
        ForEachButton(&CButtonView::OnStylusDown, point);
        RedrawPanel();
        return;
    }
    // The target is stored before the menu opens, because the menu's commands bring no point with
    // them: OnAddButton reads g_newButtonPoint, the other two read g_heldView.
    g_heldView = ForEachButton(&CButtonView::HitTestOnly, point);
    if (g_heldView) {
        ShowPopup(m_buttonMenu, point);
    } else {
        g_newButtonPoint =
            CButtonView::PortraitPointOf(point, GetScreenOrientation() == kLandscape);
        ShowPopup(m_addMenu, point);
    }
}

void CRemotePanelView::ShowPopup(CMenu& menu, CPoint point) {
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The stylus point is in client coordinates, but TrackPopupMenu expects screen coordinates.
    ClientToScreen(&point);
    popup->TrackPopupMenu(0, point.x, point.y, this);
}

void CRemotePanelView::OnLButtonUp(UINT flags, CPoint point) {
    ForEachButton(&CButtonView::OnStylusUp, point);
    Default();
}

void CRemotePanelView::OnMouseMove(UINT flags, CPoint point) {
    if (ForEachButton(&CButtonView::OnStylusMove, point) && m_mode == RemoteDesign)
        RedrawPanel();
    Default();
}

void CRemotePanelView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CButtonView* selected = nullptr;
    // Stops at the first selected button, so one key message moves a single button by one step; a
    // key held down repeats the message and moves it on.
    for (POSITION pos = m_views.GetHeadPosition(); pos && !selected;) {
        CButtonView* view = m_views.GetNext(pos);
        if (view->IsSelected())
            selected = view;
    }
    if (selected) {
        switch (key) {
        case VK_LEFT:
            selected->MoveBy(-1, 0);
            break;
        case VK_UP:
            selected->MoveBy(0, -1);
            break;
        case VK_RIGHT:
            selected->MoveBy(1, 0);
            break;
        case VK_DOWN:
            selected->MoveBy(0, 1);
            break;
        default:
            break;
        }
        RedrawPanel();
    }
    Default();
}

// Design-mode commands.

void CRemotePanelView::OnAddButton() {
    CPanelDialogs* dialogs = GetPanelDialogs();
    if (!dialogs)
        return;
    std::unique_ptr<CButtonModel> button = dialogs->SelectButton(g_newButtonPoint);
    // Null means no button was chosen. Otherwise `button` stays owned here and is deleted on
    // return, after AddButton has been given the object.
    if (!button || !m_layout)
        return;
    button->SetKind(m_kind);
    m_layout->AddButton(*button, this);
    RedrawPanel();
}

void CRemotePanelView::OnButtonProperties() {
    CButtonView* view = g_heldView;
    // g_heldView is shared by the whole file and can be null or outlive its view, so it is checked
    // against this panel's list before it is used.
    if (!OwnsView(view))
        return;
    if (CPanelDialogs* dialogs = GetPanelDialogs())
        dialogs->EditButton(view->GetModel());
    view->Refresh();
    RedrawPanel();
}

void CRemotePanelView::OnButtonDelete() {
    CButtonView* view = g_heldView;
    if (!OwnsView(view))
        return;
    // The view leaves the list first, or UnregisterHotKey would find it as another holder of its
    // own key and register the key again. It is deleted last, since both calls in between still
    // need its model.
    m_views.RemoveAt(m_views.Find(view));
    UnregisterHotKey(view);
    // The view's own button goes, not its first equal twin.
    if (m_layout)
        m_layout->RemoveButton(view->GetModel());
    delete view;
    g_heldView = nullptr;
    RedrawPanel();
}

// Hot keys: held while the remote is active.

void CRemotePanelView::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    Default();
    if (LOWORD(state) == WA_ACTIVE)
        RegisterHotKeys();
    else
        UnregisterHotKeys();
}

void CRemotePanelView::RegisterHotKeys() {
    m_hotKeysHeld = TRUE;
    // The key code is also the hot key's id, which lets PreTranslateMessage compare the id in
    // WM_HOTKEY directly with the buttons' keys.
    for (POSITION pos = m_views.GetHeadPosition(); pos;) {
        const CButtonModel* model = m_views.GetNext(pos)->GetModel();
        if (model && model->GetHardwareKey())
            ::RegisterHotKey(m_hWnd, model->GetHardwareKey(), MOD_WIN, model->GetHardwareKey());
    }
}

void CRemotePanelView::UnregisterHotKeys() {
    m_hotKeysHeld = FALSE;
    for (POSITION pos = m_views.GetHeadPosition(); pos;) {
        const CButtonModel* model = m_views.GetNext(pos)->GetModel();
        if (model && model->GetHardwareKey())
            ::UnregisterHotKey(m_hWnd, model->GetHardwareKey());
    }
}

void CRemotePanelView::UnregisterHotKey(const CButtonView* gone) {
    const CButtonModel* model = gone->GetModel();
    // With no hot keys held there is nothing to give back: the next RegisterHotKeys goes by the
    // list, which no longer has this view.
    if (!m_hotKeysHeld || !model || !model->GetHardwareKey())
        return;
    const WORD key = model->GetHardwareKey();
    ::UnregisterHotKey(m_hWnd, key);
    // Another button bound to the same key keeps it.
    for (POSITION pos = m_views.GetHeadPosition(); pos;) {
        const CButtonModel* other = m_views.GetNext(pos)->GetModel();
        if (other && other->GetHardwareKey() == key) {
            ::RegisterHotKey(m_hWnd, key, MOD_WIN, key);
            return;
        }
    }
}

BOOL CRemotePanelView::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_HOTKEY) {
        for (POSITION pos = m_views.GetHeadPosition(); pos;) {
            CButtonView* view = m_views.GetNext(pos);
            // For WM_HOTKEY, wParam is the id given at registration, here the key code. If several
            // buttons share the key, the first in the list is pressed. The loop ends right after
            // Press, so a list changed by the command is not walked further.
            if (view->GetModel() && view->GetModel()->GetHardwareKey() == msg->wParam) {
                view->Press();
                break;
            }
        }
    }
    return CWnd::PreTranslateMessage(msg);
}

// Voice commands.

void CRemotePanelView::PressByName(const CString& name) {
    for (POSITION pos = m_views.GetHeadPosition(); pos;) {
        CButtonView* view = m_views.GetNext(pos);
        if (!view->GetModel() || view->GetModel()->GetCommandName() != name)
            continue;
        const CRect rect = view->GetRect();
        const int x = (rect.left + rect.right) / 2;
        const int y = (rect.top + rect.bottom) / 2;
        // Packed as a mouse message expects it, y in the high word and x in the low one: x = 40, y
        // = 100 gives 100 * 65536 + 40 = 6553640.
        auto* tap = new VoiceTap{m_hWnd, static_cast<LPARAM>(y) * 65536 + x};
        // A started thread takes over `tap`; if none starts, it is deleted here. Closing the
        // handle does not stop the thread.
        HANDLE thread = CreateThread(nullptr, 0, TapThreadProc, tap, 0, nullptr);
        if (thread)
            CloseHandle(thread);
        else
            delete tap;
        return;
    }
}
