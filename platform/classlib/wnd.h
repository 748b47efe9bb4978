// CWnd: a window object bound to a window handle. Messages reach the object through its message
// map (WindowProc -> OnWndMsg); what the map does not take goes to the window's default
// procedure (Default / DefWindowProc). Commands and notifications that a control sends to its
// parent are offered back to the control's own object first (reflection).
//
// Ownership: the program owns its CWnd objects. A window destroyed while its object lives
// detaches from the object when it goes (WM_NCDESTROY) and then calls PostNcDestroy, which
// frames and views use to delete themselves. Destroying an object that still has its window
// destroys the window (without calling back into the half-destroyed object).
#pragma once

#include <utility>

#include "platform/classlib/cstring.h"
#include "platform/classlib/dc.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/message_map.h"
#include "platform/user/menus/menus.h"
#include "platform/user/user.h"

class CMenu;
class CScrollBar;
struct CCreateContext;

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
  public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& other) const { return m_hWnd == other.m_hWnd; }

    // The object bound to the window, else a temporary one that lives until the thread goes
    // idle (null for a null handle).
    static CWnd* FromHandle(HWND hwnd);
    // The object bound to the window, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);
    static void DeleteTempMap();

    // Binds to a window without taking its messages; Detach lets it go.
    BOOL Attach(HWND hwnd);
    HWND Detach();
    // Binds and takes the window's messages (the old procedure becomes the default one).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creation. A null class name means the class library's own window class.
    virtual BOOL Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD ex_style, LPCTSTR class_name, LPCTSTR window_name, DWORD style,
                          int x, int y, int width, int height, HWND parent, HMENU id_or_menu,
                          LPVOID param = nullptr);
    BOOL CreateEx(DWORD ex_style, LPCTSTR class_name, LPCTSTR window_name, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
    virtual BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
    // The default processing of the message being handled now.
    LRESULT Default();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // A message a child control sent to this parent, offered to the child's object first.
    virtual BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    static BOOL ReflectMessage(HWND child, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual void PostNcDestroy();
    // Walks from the message's window up to `stop` asking each object's PreTranslateMessage.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Default handlers (what the class library does for these messages).
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT key, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnHotKey(UINT id, UINT modifiers, UINT key);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctl_color);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    afx_msg UINT OnGetDlgCode();

    // Window calls.
    LRESULT SendMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const {
        return ::SendMessageW(m_hWnd, message, wp, lp);
    }
    BOOL PostMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const {
        return ::PostMessageW(m_hWnd, message, wp, lp);
    }
    void SendMessageToDescendants(UINT message, WPARAM wp = 0, LPARAM lp = 0, BOOL deep = TRUE,
                                  BOOL only_permanent = FALSE);
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    // Centres the window on its parent's client area, or on the screen for a top-level window.
    void CenterWindow();
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   repaint);
    }
    BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : nullptr, x, y, cx, cy,
                              flags);
    }
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
    }
    void MapWindowPoints(CWnd* to, LPRECT rect) const {
        ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
    }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void ValidateRect(LPCRECT rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    CDC* BeginPaint(LPPAINTSTRUCT ps);
    void EndPaint(LPPAINTSTRUCT ps) { ::EndPaint(m_hWnd, ps); }

    void SetWindowText(LPCTSTR text) { ::SetWindowTextW(m_hWnd, text); }
    int GetWindowText(LPTSTR buffer, int count) const {
        return ::GetWindowTextW(m_hWnd, buffer, count);
    }
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int id);

    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* parent) {
        return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
    }
    CWnd* GetOwner() const { return FromHandle(::GetWindow(m_hWnd, GW_OWNER)); }
    CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
    CWnd* GetTopWindow() const { return FromHandle(::GetWindow(m_hWnd, GW_CHILD)); }
    CWnd* GetNextWindow(UINT relation = GW_HWNDNEXT) const {
        return FromHandle(::GetWindow(m_hWnd, relation));
    }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    // The first descendant with the id (with `only_permanent`, one that has an object).
    CWnd* GetDescendantWindow(int id, BOOL only_permanent = FALSE) const;
    CWnd* GetTopLevelParent() const;
    class CFrameWnd* GetParentFrame() const;
    class CFrameWnd* GetTopLevelFrame() const;
    BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }

    void SetDlgItemText(int id, LPCTSTR text);
    int GetDlgItemText(int id, LPTSTR buffer, int count) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL is_signed = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wp = 0, LPARAM lp = 0) const;

    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* FindWindow(LPCTSTR class_name, LPCTSTR window_name) {
        return FromHandle(::FindWindowW(class_name, window_name));
    }
    static CWnd* WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse_ms, TIMERPROC proc = nullptr) {
        return ::SetTimer(m_hWnd, id, elapse_ms, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    CMenu* GetMenu() const;
    int MessageBox(LPCTSTR text, LPCTSTR caption = nullptr, UINT type = MB_OK);

    // The tap-and-hold gesture at a point of this window (client coordinates): the shell's
    // answer (GN_CONTEXTMENU when the stylus was held still long enough), 0 without one.
    DWORD RecognizeGesture(POINT point);

  protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    // The window's procedure before the class library took it (null: DefWindowProcW).
    WNDPROC m_pfnSuper = nullptr;

  private:
    friend LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);
    friend struct CWndAccess;
    BOOL DispatchMapEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wp, LPARAM lp,
                          LRESULT* result);
    BOOL HandleReflected(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
};

// The class library's window procedure: every window with an object has it.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

// The class name the class library registers for windows created without one.
LPCTSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
};

namespace handheld::classlib {
// The message being handled on the calling thread (for Default), or null.
const MSG* current_message();
// While it lives, the next window created on this thread is bound to `wnd` before its first
// message (through the window manager's creation hook); taken() tells whether that happened.
struct PendingCreation {
    explicit PendingCreation(CWnd* wnd);
    ~PendingCreation();
    PendingCreation(const PendingCreation&) = delete;
    PendingCreation& operator=(const PendingCreation&) = delete;
    bool taken() const;

  private:
    CWnd* previous_;
    bool previous_taken_;
    std::pair<void (*)(HWND, void*), void*> previous_hook_;
};
// Binds a pending object to `hwnd` if one waits on this thread; the bound object or null.
CWnd* take_pending(HWND hwnd, bool subclass);
} // namespace handheld::classlib
