// Message maps: each class lists the messages, commands and notifications it handles, and a
// message that a class does not list goes on to the list of its base class.
//
//     class CMyView : public CView {
//         afx_msg int OnCreate(LPCREATESTRUCT cs);
//         afx_msg void OnOk();
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_WM_CREATE()
//         ON_COMMAND(IDOK, OnOk)
//     END_MESSAGE_MAP()
//
// Each entry keeps its handler with the handler's exact type checked at compile time; the
// dispatcher calls it through the signature the entry records.
#pragma once

#include <bit>
#include <type_traits>

#include "platform/classlib/object.h"
#include "platform/controls/notifications.h"
#include "platform/user/user.h"

#define afx_msg

class CCmdTarget;
class CCmdUI;

using AFX_PMSG = void (CCmdTarget::*)();

// The handler signatures the dispatcher knows.
enum AfxSig : int {
    AfxSig_end = 0,
    AfxSig_vv,        // void ()
    AfxSig_bv,        // BOOL ()                        (ON_CONTROL_REFLECT_EX)
    AfxSig_vw,        // void (UINT)                    (ON_COMMAND_RANGE, ON_CONTROL_RANGE)
    AfxSig_bw,        // BOOL (UINT)                    (ON_COMMAND_EX)
    AfxSig_is,        // int (LPCREATESTRUCT)           (WM_CREATE)
    AfxSig_vwp,       // void (UINT, CPoint)            (stylus messages)
    AfxSig_vwww,      // void (UINT, UINT, UINT)        (keys, characters, hot keys)
    AfxSig_vwWb,      // void (UINT, CWnd*, BOOL)       (WM_ACTIVATE)
    AfxSig_vwii,      // void (UINT, int, int)          (WM_SIZE)
    AfxSig_vii,       // void (int, int)                (WM_MOVE)
    AfxSig_bD,        // BOOL (CDC*)                    (WM_ERASEBKGND)
    AfxSig_hDWw,      // HBRUSH (CDC*, CWnd*, UINT)     (WM_CTLCOLOR*)
    AfxSig_hDw,       // HBRUSH (CDC*, UINT)            (reflected WM_CTLCOLOR*)
    AfxSig_vbw,       // void (BOOL, UINT)              (WM_SHOWWINDOW)
    AfxSig_vW,        // void (CWnd*)                   (focus, capture)
    AfxSig_vt,        // void (UINT_PTR)                (WM_TIMER)
    AfxSig_vwwS,      // void (UINT, UINT, CScrollBar*) (WM_HSCROLL, WM_VSCROLL)
    AfxSig_vwwSr,     // void (UINT, UINT)              (reflected scrolling)
    AfxSig_viD,       // void (int, LPDRAWITEMSTRUCT)   (WM_DRAWITEM)
    AfxSig_vws,       // void (UINT, LPCTSTR)           (WM_SETTINGCHANGE)
    AfxSig_wv,        // UINT ()                        (WM_GETDLGCODE)
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM)       (ON_MESSAGE)
    AfxSig_vNMHDRpl,  // void (NMHDR*, LRESULT*)        (ON_NOTIFY, ON_NOTIFY_REFLECT)
    AfxSig_bNMHDRpl,  // BOOL (NMHDR*, LRESULT*)        (ON_NOTIFY_REFLECT_EX)
    AfxSig_vwNMHDRpl, // void (UINT, NMHDR*, LRESULT*)  (ON_NOTIFY_RANGE)
    AfxSig_bwNMHDRpl, // BOOL (UINT, NMHDR*, LRESULT*)  (ON_NOTIFY_EX)
    AfxSig_cmdui,     // void (CCmdUI*)                 (ON_UPDATE_COMMAND_UI)
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // the window message (WM_COMMAND and WM_NOTIFY for commands, notifications)
    UINT nCode;    // control notification code, or 0
    UINT nID;      // control or command id (first of a range), or 0
    UINT nLastID;  // last id of a range
    int nSig;      // AfxSig
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The class library's own message numbers.
constexpr UINT WM_REFLECT_BASE = 0xBC00;  // a message reflected back to the control that sent it
constexpr UINT WM_INITIALUPDATE = 0x0364; // views: the document is loaded
constexpr UINT AFX_WM_CTLCOLOR = 0x0019;  // every WM_CTLCOLOR* message in a message map

// OnCmdMsg codes.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

namespace handheld::classlib {

// The handler as the generic pointer an entry stores; its exact type is fixed by the caller's
// explicit template arguments, so a handler of another type does not compile.
template <class R, class C, class... A> AFX_PMSG handler(R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<CCmdTarget, C>);
    return std::bit_cast<AFX_PMSG>(static_cast<R (CCmdTarget::*)(A...)>(fn));
}

// The handler back with its own type, for the dispatcher.
template <class R, class... A> auto handler_as(AFX_PMSG pfn) {
    return std::bit_cast<R (CCmdTarget::*)(A...)>(pfn);
}

} // namespace handheld::classlib

#define ZIRK_HANDLER(R, fn, ...)                                                                   \
    (handheld::classlib::handler<R, ThisClass __VA_OPT__(, ) __VA_ARGS__>(&ThisClass::fn))

#define DECLARE_MESSAGE_MAP()                                                                      \
  protected:                                                                                       \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                                            \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// Commands and control notifications.
#define ON_COMMAND(id, fn) {WM_COMMAND, CN_COMMAND, (id), (id), AfxSig_vv, ZIRK_HANDLER(void, fn)},
#define ON_COMMAND_EX(id, fn)                                                                      \
    {WM_COMMAND, CN_COMMAND, (id), (id), AfxSig_bw, ZIRK_HANDLER(BOOL, fn, UINT)},
#define ON_COMMAND_RANGE(first, last, fn)                                                          \
    {WM_COMMAND, CN_COMMAND, (first), (last), AfxSig_vw, ZIRK_HANDLER(void, fn, UINT)},
#define ON_UPDATE_COMMAND_UI(id, fn)                                                               \
    {WM_COMMAND,   static_cast<UINT>(static_cast<WORD>(CN_UPDATE_COMMAND_UI)),                     \
     (id),         (id),                                                                           \
     AfxSig_cmdui, ZIRK_HANDLER(void, fn, CCmdUI*)},
#define ON_CONTROL(code, id, fn)                                                                   \
    {WM_COMMAND, static_cast<WORD>(code), (id), (id), AfxSig_vv, ZIRK_HANDLER(void, fn)},
#define ON_CONTROL_RANGE(code, first, last, fn)                                                    \
    {WM_COMMAND, static_cast<WORD>(code), (first), (last), AfxSig_vw, ZIRK_HANDLER(void, fn, UINT)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

#define ON_NOTIFY(code, id, fn)                                                                    \
    {WM_NOTIFY, static_cast<WORD>(code), (id),                                                     \
     (id),      AfxSig_vNMHDRpl,         ZIRK_HANDLER(void, fn, NMHDR*, LRESULT*)},
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                     \
    {WM_NOTIFY, static_cast<WORD>(code), (first),                                                  \
     (last),    AfxSig_vwNMHDRpl,        ZIRK_HANDLER(void, fn, UINT, NMHDR*, LRESULT*)},
#define ON_NOTIFY_EX(code, id, fn)                                                                 \
    {WM_NOTIFY, static_cast<WORD>(code), (id),                                                     \
     (id),      AfxSig_bwNMHDRpl,        ZIRK_HANDLER(BOOL, fn, UINT, NMHDR*, LRESULT*)},

// Notifications and commands the parent reflects back to the control that sent them.
#define ON_NOTIFY_REFLECT(code, fn)                                                                \
    {WM_REFLECT_BASE + WM_NOTIFY,                                                                  \
     static_cast<WORD>(code),                                                                      \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vNMHDRpl,                                                                              \
     ZIRK_HANDLER(void, fn, NMHDR*, LRESULT*)},
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                             \
    {WM_REFLECT_BASE + WM_NOTIFY,                                                                  \
     static_cast<WORD>(code),                                                                      \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_bNMHDRpl,                                                                              \
     ZIRK_HANDLER(BOOL, fn, NMHDR*, LRESULT*)},
#define ON_CONTROL_REFLECT(code, fn)                                                               \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0, AfxSig_vv,                       \
     ZIRK_HANDLER(void, fn)},
#define ON_CONTROL_REFLECT_EX(code, fn)                                                            \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(code), 0, 0, AfxSig_bv,                       \
     ZIRK_HANDLER(BOOL, fn)},
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    {WM_REFLECT_BASE + AFX_WM_CTLCOLOR,         0, 0, 0, AfxSig_hDw,                               \
     ZIRK_HANDLER(HBRUSH, CtlColor, CDC*, UINT)},
#define ON_WM_HSCROLL_REFLECT()                                                                    \
    {WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, AfxSig_vwwSr, ZIRK_HANDLER(void, HScroll, UINT, UINT)},
#define ON_WM_VSCROLL_REFLECT()                                                                    \
    {WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, AfxSig_vwwSr, ZIRK_HANDLER(void, VScroll, UINT, UINT)},

// Any message, with its raw parameters.
#define ON_MESSAGE(message, fn)                                                                    \
    {(message), 0, 0, 0, AfxSig_lwl, ZIRK_HANDLER(LRESULT, fn, WPARAM, LPARAM)},

// Window messages.
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, AfxSig_is, ZIRK_HANDLER(int, OnCreate, LPCREATESTRUCT)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, AfxSig_vv, ZIRK_HANDLER(void, OnDestroy)},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, AfxSig_vv, ZIRK_HANDLER(void, OnClose)},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, AfxSig_vv, ZIRK_HANDLER(void, OnPaint)},
#define ON_WM_ERASEBKGND()                                                                         \
    {WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, ZIRK_HANDLER(BOOL, OnEraseBkgnd, CDC*)},
#define ON_WM_LBUTTONDOWN()                                                                        \
    {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_vwp, ZIRK_HANDLER(void, OnLButtonDown, UINT, CPoint)},
#define ON_WM_LBUTTONUP()                                                                          \
    {WM_LBUTTONUP, 0, 0, 0, AfxSig_vwp, ZIRK_HANDLER(void, OnLButtonUp, UINT, CPoint)},
#define ON_WM_LBUTTONDBLCLK()                                                                      \
    {WM_LBUTTONDBLCLK, 0, 0, 0, AfxSig_vwp, ZIRK_HANDLER(void, OnLButtonDblClk, UINT, CPoint)},
#define ON_WM_MOUSEMOVE()                                                                          \
    {WM_MOUSEMOVE, 0, 0, 0, AfxSig_vwp, ZIRK_HANDLER(void, OnMouseMove, UINT, CPoint)},
#define ON_WM_KEYDOWN()                                                                            \
    {WM_KEYDOWN, 0, 0, 0, AfxSig_vwww, ZIRK_HANDLER(void, OnKeyDown, UINT, UINT, UINT)},
#define ON_WM_KEYUP()                                                                              \
    {WM_KEYUP, 0, 0, 0, AfxSig_vwww, ZIRK_HANDLER(void, OnKeyUp, UINT, UINT, UINT)},
#define ON_WM_CHAR() {WM_CHAR, 0, 0, 0, AfxSig_vwww, ZIRK_HANDLER(void, OnChar, UINT, UINT, UINT)},
#define ON_WM_HOTKEY()                                                                             \
    {WM_HOTKEY, 0, 0, 0, AfxSig_vwww, ZIRK_HANDLER(void, OnHotKey, UINT, UINT, UINT)},
#define ON_WM_ACTIVATE()                                                                           \
    {WM_ACTIVATE, 0, 0, 0, AfxSig_vwWb, ZIRK_HANDLER(void, OnActivate, UINT, CWnd*, BOOL)},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, AfxSig_vwii, ZIRK_HANDLER(void, OnSize, UINT, int, int)},
#define ON_WM_MOVE() {WM_MOVE, 0, 0, 0, AfxSig_vii, ZIRK_HANDLER(void, OnMove, int, int)},
#define ON_WM_CTLCOLOR()                                                                           \
    {AFX_WM_CTLCOLOR, 0, 0, 0, AfxSig_hDWw, ZIRK_HANDLER(HBRUSH, OnCtlColor, CDC*, CWnd*, UINT)},
#define ON_WM_SHOWWINDOW()                                                                         \
    {WM_SHOWWINDOW, 0, 0, 0, AfxSig_vbw, ZIRK_HANDLER(void, OnShowWindow, BOOL, UINT)},
#define ON_WM_SETFOCUS() {WM_SETFOCUS, 0, 0, 0, AfxSig_vW, ZIRK_HANDLER(void, OnSetFocus, CWnd*)},
#define ON_WM_KILLFOCUS()                                                                          \
    {WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, ZIRK_HANDLER(void, OnKillFocus, CWnd*)},
#define ON_WM_CAPTURECHANGED()                                                                     \
    {WM_CAPTURECHANGED, 0, 0, 0, AfxSig_vW, ZIRK_HANDLER(void, OnCaptureChanged, CWnd*)},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, AfxSig_vt, ZIRK_HANDLER(void, OnTimer, UINT_PTR)},
#define ON_WM_HSCROLL()                                                                            \
    {WM_HSCROLL, 0, 0, 0, AfxSig_vwwS, ZIRK_HANDLER(void, OnHScroll, UINT, UINT, CScrollBar*)},
#define ON_WM_VSCROLL()                                                                            \
    {WM_VSCROLL, 0, 0, 0, AfxSig_vwwS, ZIRK_HANDLER(void, OnVScroll, UINT, UINT, CScrollBar*)},
#define ON_WM_DRAWITEM()                                                                           \
    {WM_DRAWITEM, 0, 0, 0, AfxSig_viD, ZIRK_HANDLER(void, OnDrawItem, int, LPDRAWITEMSTRUCT)},
#define ON_WM_SETTINGCHANGE()                                                                      \
    {WM_SETTINGCHANGE, 0, 0, 0, AfxSig_vws, ZIRK_HANDLER(void, OnSettingChange, UINT, LPCTSTR)},
#define ON_WM_GETDLGCODE() {WM_GETDLGCODE, 0, 0, 0, AfxSig_wv, ZIRK_HANDLER(UINT, OnGetDlgCode)},

// Handler details the dispatcher fills for OnCmdMsg callers that only ask.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// What a WM_NOTIFY handler receives through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The base of everything that takes commands: it finds handlers in its message map.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
  public:
    CCmdTarget() = default;

    // Finds and runs the handler of a command (code CN_COMMAND), control notification (its
    // code) or WM_NOTIFY (MAKELONG(code, WM_NOTIFY)) for `id`; FALSE when there is none. With
    // `handler_info` the handler is only reported, not run.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info);

  protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The user-interface state of one command (enabled, checked, text) as asked by the class
// library before a menu shows; kept for programs that list ON_UPDATE_COMMAND_UI.
class CCmdUI {
  public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    HMENU m_hMenu = nullptr;
    BOOL m_bEnableChanged = FALSE;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetText(LPCTSTR text);
};

namespace handheld::classlib {
// The first entry of the map chain of `map` for the message, code and id (ranges included).
const AFX_MSGMAP_ENTRY* find_entry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
} // namespace handheld::classlib
