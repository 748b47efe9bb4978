/*
 * Binds C++ objects to window handles and turns window messages into calls on those objects.
 * AfxWndProc looks up the object for a handle, records the message as current and calls
 * WindowProc, which tries the message map and then the previous window procedure. Commands,
 * notifications, colour, scroll and owner-draw messages are first offered to the control that
 * caused them. During creation a per-thread pending object is bound to the new window before its
 * first message. Permanent map entries belong to bound objects, while temporary ones are borrowed
 * wrappers that must not be kept. WM_NCDESTROY ends the binding and calls PostNcDestroy, where an
 * object may delete itself.
 */
#include "platform/classlib/wnd.h"

#include <vector>

#include "platform/classlib/app.h"
#include "platform/classlib/handle_map.h"
#include "platform/classlib/shell_link.h"
#include "platform/kernel/last_error.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/window_manager.h"

using handheld::classlib::HandleMap;
using WndMap = HandleMap<HWND, CWnd>;

namespace {

// Points to a MSG on the stack of the innermost running AfxWndProc, so it is valid during that
// dispatch and null outside one. Default and the reflecting handlers read the raw message from it.
thread_local const MSG* current_msg = nullptr;

// The object waiting to be bound to the window being created on this thread.
thread_local CWnd* pending_wnd = nullptr;
// Set at the first attempt to bind, so further windows created before the pending creation ends do
// not claim the same object.
thread_local bool pending_taken = false;

WNDPROC proc_of(HWND hwnd) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
}

// A finished window lets go of its object, and the object of its window.
void release_window(CWnd* wnd, HWND hwnd);

} // namespace

// Lets the class library's own code reach a CWnd's private parts.
struct CWndAccess {
    static WNDPROC& super(CWnd* wnd) { return wnd->m_pfnSuper; }
};

namespace {

// The saved procedure goes back only while AfxWndProc is still the installed one; otherwise a
// procedure placed on top later would be overwritten. m_pfnSuper is read before it is cleared, and
// Detach comes last because it empties the handle.
void release_window(CWnd* wnd, HWND hwnd) {
    WNDPROC super = CWndAccess::super(wnd);
    if (super && IsWindow(hwnd) && proc_of(hwnd) == &AfxWndProc)
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    CWndAccess::super(wnd) = nullptr;
    wnd->Detach();
}

} // namespace

namespace handheld::classlib {

const MSG* current_message() {
    return current_msg;
}

namespace {

// The window manager calls this for every window made on the thread, before its first message.
void bind_new_window(HWND hwnd, void*) {
    take_pending(hwnd, true);
}

} // namespace

// Creations can nest: a handler running inside CreateWindowExW may create another window. The
// outer object, its taken flag and the earlier hook are therefore saved here and put back by the
// destructor, which requires these objects to end in reverse order of construction.
PendingCreation::PendingCreation(CWnd* wnd)
    : previous_(pending_wnd), previous_taken_(pending_taken),
      previous_hook_(user::set_creation_hook(&bind_new_window, nullptr)) {
    pending_wnd = wnd;
    pending_taken = false;
}

PendingCreation::~PendingCreation() {
    user::set_creation_hook(previous_hook_.first, previous_hook_.second);
    pending_wnd = previous_;
    pending_taken = previous_taken_;
}

// True once a bind was attempted, even if it failed, because take_pending sets the flag before it
// binds.
bool PendingCreation::taken() const {
    return pending_taken;
}

// Hands the pending object to hwnd at most once per creation. With subclass set, the window's
// procedure is replaced as well; without it, just the handle maps are updated. Null means there
// was nothing to take or the bind was refused.
CWnd* take_pending(HWND hwnd, bool subclass) {
    if (!pending_wnd || pending_taken || !hwnd)
        return nullptr;
    CWnd* wnd = pending_wnd;
    pending_taken = true;
    BOOL bound = subclass ? wnd->SubclassWindow(hwnd) : wnd->Attach(hwnd);
    return bound ? wnd : nullptr;
}

} // namespace handheld::classlib

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_CTLCOLOR()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CWnd::~CWnd() {
    // Objects whose window has already ended, and borrowed wrappers whose handle was cleared, stop
    // here.
    if (!m_hWnd)
        return;
    HWND hwnd = m_hWnd;
    // Ownership has to be read before release_window, which removes the map entry. An object that
    // merely borrowed the handle leaves the window alive.
    bool bound = WndMap::permanent(hwnd) == this;
    // The object is half gone: the window must not call back into it while it is destroyed.
    release_window(this, hwnd);
    if (bound && IsWindow(hwnd))
        ::DestroyWindow(hwnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return hwnd ? WndMap::permanent(hwnd) : nullptr;
}

// Looks for a bound object, then an existing wrapper, and makes a new wrapper last, so repeated
// calls for one handle give the same object. A wrapper lives until DeleteTempMap or until an
// object is attached to the handle; callers must not store it.
CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    if (CWnd* wnd = WndMap::permanent(hwnd))
        return wnd;
    if (CWnd* wnd = WndMap::temporary(hwnd))
        return wnd;
    auto wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = hwnd;
    // The callback empties the wrapper's handle before it is dropped, which makes ~CWnd return at
    // once and leave the borrowed window alone.
    return WndMap::add_temporary(hwnd, std::move(wnd), [](CWnd* w) { w->m_hWnd = nullptr; });
}

void CWnd::DeleteTempMap() {
    WndMap::delete_temporaries();
}

// Keeps the binding one to one: it refuses a null handle, an object that already has a window, and
// a window that already has an object. The wrapper for the handle is removed first, so pointers to
// it from FromHandle end here.
BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || m_hWnd || WndMap::permanent(hwnd))
        return FALSE;
    WndMap::remove_temporary(hwnd);
    m_hWnd = hwnd;
    WndMap::set_permanent(hwnd, this);
    return TRUE;
}

// Breaks the link in the map but leaves the window and its procedure as they are; release_window
// restores the procedure before calling this.
HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd)
        WndMap::remove_permanent(hwnd, this);
    m_hWnd = nullptr;
    return hwnd;
}

// Attach comes first, so a refused bind leaves the window's procedure unchanged. If the window
// already uses AfxWndProc, m_pfnSuper stays null; storing AfxWndProc there would make
// DefWindowProc call back into itself without end.
BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!Attach(hwnd))
        return FALSE;
    WNDPROC old = proc_of(hwnd);
    if (old != &AfxWndProc) {
        m_pfnSuper = old;
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent)
        return FALSE;
    HWND control = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return control ? SubclassWindow(control) : FALSE;
}

// The handle is copied because release_window clears m_hWnd. The window lives on under its earlier
// procedure and the caller receives its handle.
HWND CWnd::UnsubclassWindow() {
    HWND hwnd = m_hWnd;
    if (hwnd)
        release_window(this, hwnd);
    return hwnd;
}

LPCTSTR AfxRegisterWndClass(UINT class_style, HCURSOR cursor, HBRUSH background, HICON icon) {
    // One class serves every window the program creates without a class name; the program
    // paints its own backgrounds, so the class has none.
    static const bool registered = [] {
        // Registration runs once, on the first call. A class that already exists counts as
        // success, and the returned name is the same whatever arguments are passed.
        WNDCLASSW wc{};
        wc.lpfnWndProc = &AfxWndProc;
        wc.lpszClassName = L"ClassLibWnd";
        return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    (void)registered;
    (void)class_style;
    (void)cursor;
    (void)background;
    (void)icon;
    return L"ClassLibWnd";
}

// Overrides may edit cs before the window is made, or return FALSE to cancel the creation. The
// shared class is filled in only when the caller named none.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(0);
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, CCreateContext* context) {
    // The rectangle's edges become a position and a size: left 10 and right 110 give x 10 and
    // width 100. For a child window the menu argument carries the control id, hence the cast.
    return CreateEx(0, class_name, window_name, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), context);
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCTSTR class_name, LPCTSTR window_name, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD ex_style, LPCTSTR class_name, LPCTSTR window_name, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU id_or_menu, LPVOID param) {
    if (m_hWnd)
        return FALSE;
    // CREATESTRUCT lists its fields in the opposite order to CreateWindowExW's arguments, so
    // height comes before width and y before x. Reordering these values would compile and still
    // misplace the window.
    CREATESTRUCT cs{param, AfxGetInstanceHandle(),   id_or_menu,  parent,     height,  width, y,
                    x,     static_cast<LONG>(style), window_name, class_name, ex_style};
    if (!PreCreateWindow(cs)) {
        // A cancelled creation is reported like a finished window, so an object that deletes
        // itself in PostNcDestroy is freed here. Callers must not touch such an object after
        // FALSE.
        PostNcDestroy();
        return FALSE;
    }
    // This must be in place before CreateWindowExW, which sends the first messages before it
    // returns. It lasts until the end of the function, so taken() can still be asked afterwards.
    handheld::classlib::PendingCreation pending(this);
    HWND hwnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A window of a class whose procedure is not the class library's saw its first messages
    // without the object; it is bound now. Once bound, the object may already be gone (a
    // failed creation ends in PostNcDestroy), so `this` is not touched then.
    if (!pending.taken() && hwnd)
        SubclassWindow(hwnd);
    return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND hwnd = m_hWnd;
    // Recorded beforehand because a bound object may delete itself during the call below. The
    // later test checks this local before m_hWnd, so the members of a bound object are not read
    // after its window has ended.
    bool bound = WndMap::permanent(hwnd) == this;
    BOOL done = ::DestroyWindow(hwnd);
    // A borrowed object is not told of the end of its window; it lets go here.
    if (done && !bound && m_hWnd == hwnd)
        m_hWnd = nullptr;
    return done;
}

// The message map has the first say; a message it does not handle goes to the default procedure,
// whose result is returned instead.
LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wp, lp, &result))
        result = DefWindowProc(message, wp, lp);
    return result;
}

// A subclassed window continues with the procedure it had before, which keeps a system control
// working. A window with no saved procedure gets the system default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp) {
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wp, lp);
    return ::DefWindowProcW(m_hWnd, message, wp, lp);
}

// Repeats the message as it arrived, not the arguments the handler received, so changes a handler
// makes to its own parameters have no effect here. Outside a dispatch there is no message and the
// result is 0.
LRESULT CWnd::Default() {
    const MSG* msg = current_msg;
    if (!msg)
        return 0;
    return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Climbs from the message's own window through its parents and offers the message to each bound
// object until one takes it. The stop window is asked too, since the check for it follows the
// call. Windows without an object are passed over and get no wrapper.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->PreTranslateMessage(msg))
            return TRUE;
        if (hwnd == stop)
            break;
    }
    return FALSE;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    LRESULT value = 0;
    // Commands and notifications branch off before the map lookup, because they are matched by
    // control id and code through OnCmdMsg. FALSE from here sends the message on to DefWindowProc.
    if (message == WM_COMMAND) {
        if (!OnCommand(wp, lp))
            return FALSE;
        if (result)
            *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        if (!header || !OnNotify(wp, lp, &value))
            return FALSE;
        if (result)
            *result = value;
        return TRUE;
    }
    // The colour messages for the different control kinds share one map key. The real message is
    // still passed to DispatchMapEntry, which works out the kind from it.
    UINT key = message;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        key = AFX_WM_CTLCOLOR;
    const AFX_MSGMAP_ENTRY* entry = handheld::classlib::find_entry(GetMessageMap(), key, 0, 0);
    if (!entry)
        return FALSE;
    return DispatchMapEntry(entry, message, wp, lp, result);
}

namespace {

// Map entries store handlers as one general pointer type. R and A must match the handler's real
// signature exactly, since a call through a different member function type is undefined.
template <class R, class... A> R call(CCmdTarget* target, AFX_PMSG pfn, A... args) {
    return (target->*handheld::classlib::handler_as<R, A...>(pfn))(args...);
}

// The coordinates are signed: a low word of 0xFFFE becomes x = -2, as happens when the mouse is
// captured and moves left of the window.
CPoint point_of(LPARAM lp) {
    return CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
}

} // namespace

// The entry's nSig decides how wp and lp are unpacked, so it must agree with the handler's
// parameters. Handlers that return nothing give a result of 0. An unknown signature returns FALSE,
// and the message then gets default handling.
BOOL CWnd::DispatchMapEntry(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wp, LPARAM lp,
                            LRESULT* result) {
    LRESULT value = 0;
    AFX_PMSG pfn = entry->pfn;
    UINT lo = LOWORD(static_cast<DWORD>(lp));
    UINT hi = HIWORD(static_cast<DWORD>(lp));
    switch (entry->nSig) {
    case AfxSig_vv:
        call<void>(this, pfn);
        break;
    case AfxSig_is:
        value = call<int, LPCREATESTRUCT>(this, pfn, reinterpret_cast<LPCREATESTRUCT>(lp));
        break;
    case AfxSig_vwp:
        call<void, UINT, CPoint>(this, pfn, static_cast<UINT>(wp), point_of(lp));
        break;
    // For key messages these are the key or character, then the repeat count from the low word and
    // the key flags from the high word.
    case AfxSig_vwww:
        call<void, UINT, UINT, UINT>(this, pfn, static_cast<UINT>(wp), lo, hi);
        break;
    case AfxSig_vwWb:
        call<void, UINT, CWnd*, BOOL>(this, pfn, LOWORD(static_cast<DWORD>(wp)),
                                      FromHandle(reinterpret_cast<HWND>(lp)),
                                      HIWORD(static_cast<DWORD>(wp)) != 0);
        break;
    // The casts through SHORT keep the sign: a word of 0xFFFF arrives as -1, not 65535.
    case AfxSig_vwii:
        call<void, UINT, int, int>(this, pfn, static_cast<UINT>(wp), static_cast<SHORT>(lo),
                                   static_cast<SHORT>(hi));
        break;
    case AfxSig_vii:
        call<void, int, int>(this, pfn, static_cast<SHORT>(lo), static_cast<SHORT>(hi));
        break;
    case AfxSig_bD:
        value = call<BOOL, CDC*>(this, pfn, CDC::FromHandle(reinterpret_cast<HDC>(wp)));
        break;
    case AfxSig_hDWw:
        // The handler gets the control kind as a number counted from WM_CTLCOLORMSGBOX:
        // WM_CTLCOLOREDIT gives 1 and WM_CTLCOLORSTATIC gives 6.
        value = reinterpret_cast<LRESULT>(call<HBRUSH, CDC*, CWnd*, UINT>(
            this, pfn, CDC::FromHandle(reinterpret_cast<HDC>(wp)),
            FromHandle(reinterpret_cast<HWND>(lp)), message - WM_CTLCOLORMSGBOX));
        break;
    case AfxSig_vbw:
        call<void, BOOL, UINT>(this, pfn, static_cast<BOOL>(wp), static_cast<UINT>(lp));
        break;
    case AfxSig_vW:
        // WM_CAPTURECHANGED carries the other window in lParam, while the focus messages carry it
        // in wParam.
        call<void, CWnd*>(this, pfn,
                          FromHandle(reinterpret_cast<HWND>(
                              message == WM_CAPTURECHANGED ? static_cast<WPARAM>(lp) : wp)));
        break;
    case AfxSig_vt:
        call<void, UINT_PTR>(this, pfn, static_cast<UINT_PTR>(wp));
        break;
    case AfxSig_vwwS:
        // The scroll position is a signed 16-bit value widened to UINT: 0xFFFB becomes -5 and then
        // 4294967291, so a handler gets -5 back by casting to int. A window's own scroll bar sends
        // no handle, which makes the last argument null.
        call<void, UINT, UINT, CScrollBar*>(
            this, pfn, LOWORD(static_cast<DWORD>(wp)),
            static_cast<UINT>(static_cast<SHORT>(HIWORD(static_cast<DWORD>(wp)))),
            static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lp))));
        break;
    case AfxSig_viD:
        call<void, int, LPDRAWITEMSTRUCT>(this, pfn, static_cast<int>(wp),
                                          reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
        // The handler returns nothing, so TRUE is supplied to tell the sender that the item was
        // drawn.
        value = TRUE;
        break;
    case AfxSig_vws:
        call<void, UINT, LPCTSTR>(this, pfn, static_cast<UINT>(wp), reinterpret_cast<LPCTSTR>(lp));
        break;
    case AfxSig_wv:
        value = call<UINT>(this, pfn);
        break;
    case AfxSig_lwl:
        value = call<LRESULT, WPARAM, LPARAM>(this, pfn, wp, lp);
        break;
    default:
        return FALSE;
    }
    if (result)
        *result = value;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(static_cast<DWORD>(wp));
    auto control = reinterpret_cast<HWND>(lp);
    int code = HIWORD(static_cast<DWORD>(wp));
    if (!control) {
        // An accelerator arrives with 1 in the high word and a menu item with 0. Replacing both by
        // CN_COMMAND lets one map entry serve the two.
        code = CN_COMMAND; // a menu or an accelerator
    } else if (ReflectMessage(control, WM_COMMAND, wp, lp, nullptr)) {
        return TRUE; // the control took its own notification
    }
    // OnCmdMsg decides where the command goes next; a view, for example, tries its own map and
    // then its document.
    return OnCmdMsg(id, code, nullptr, nullptr);
}

// The control that sent the notification is asked first, then the command route. The header must
// not be null; OnWndMsg checks this before calling.
BOOL CWnd::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lp);
    if (ReflectMessage(header->hwndFrom, WM_NOTIFY, wp, lp, result))
        return TRUE;
    AFX_NOTIFY notify{result, header};
    // The id normally comes from wParam; when that is 0 the header's own id is used.
    UINT id = static_cast<UINT>(wp ? wp : header->idFrom);
    // The low word holds the notification code and the high word WM_NOTIFY, which keeps these
    // codes apart from command codes. NM_CLICK, -2, becomes 0x004EFFFE.
    return OnCmdMsg(id, static_cast<int>(MAKELONG(static_cast<WORD>(header->code), WM_NOTIFY)),
                    &notify, nullptr);
}

// Only a bound control can answer for itself. A window without an object gives FALSE, and the
// parent goes on with its own handling.
BOOL CWnd::ReflectMessage(HWND child, UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    CWnd* wnd = FromHandlePermanent(child);
    if (!wnd)
        return FALSE;
    return wnd->OnChildNotify(message, wp, lp, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    return ReflectChildNotify(message, wp, lp, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    return HandleReflected(message, wp, lp, result);
}

// Searches this control's map for the message moved up by WM_REFLECT_BASE, so a control's own
// messages and those returned by its parent use separate entries. FALSE means the control declined
// and the parent should carry on.
BOOL CWnd::HandleReflected(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    using handheld::classlib::find_entry;
    const AFX_MSGMAP* map = GetMessageMap();
    if (message == WM_COMMAND) {
        WORD code = HIWORD(static_cast<DWORD>(wp));
        const AFX_MSGMAP_ENTRY* e = find_entry(map, WM_REFLECT_BASE + WM_COMMAND, code, 0);
        if (!e)
            return FALSE;
        // A handler that returns BOOL can decline the command by returning FALSE; one that returns
        // nothing counts as having taken it.
        BOOL handled = TRUE;
        if (e->nSig == AfxSig_bv)
            handled = call<BOOL>(this, e->pfn);
        else
            call<void>(this, e->pfn);
        if (handled && result)
            *result = 1;
        return handled;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lp);
        const AFX_MSGMAP_ENTRY* e =
            find_entry(map, WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(header->code), 0);
        if (!e)
            return FALSE;
        // Gives the handler a valid place to write its result even when the caller passed none.
        LRESULT unused = 0;
        LRESULT* out = result ? result : &unused;
        if (e->nSig == AfxSig_bNMHDRpl)
            return call<BOOL, NMHDR*, LRESULT*>(this, e->pfn, header, out);
        call<void, NMHDR*, LRESULT*>(this, e->pfn, header, out);
        return TRUE;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        const AFX_MSGMAP_ENTRY* e = find_entry(map, WM_REFLECT_BASE + AFX_WM_CTLCOLOR, 0, 0);
        if (!e)
            return FALSE;
        HBRUSH brush = call<HBRUSH, CDC*, UINT>(
            this, e->pfn, CDC::FromHandle(reinterpret_cast<HDC>(wp)), message - WM_CTLCOLORMSGBOX);
        // A null brush means the control has no colour of its own to give, so the parent's
        // handling continues.
        if (!brush)
            return FALSE;
        if (result)
            *result = reinterpret_cast<LRESULT>(brush);
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* e = find_entry(map, WM_REFLECT_BASE + message, 0, 0);
    if (!e)
        return FALSE;
    LRESULT value = 0;
    // The remaining reflected messages need one of two signatures. The scroll form drops the
    // scroll bar argument, because the handler already runs on that control, and keeps the
    // position's sign as DispatchMapEntry does. Other signatures are declined.
    if (e->nSig == AfxSig_vwwSr) {
        call<void, UINT, UINT>(
            this, e->pfn, LOWORD(static_cast<DWORD>(wp)),
            static_cast<UINT>(static_cast<SHORT>(HIWORD(static_cast<DWORD>(wp)))));
    } else if (e->nSig == AfxSig_lwl) {
        value = call<LRESULT, WPARAM, LPARAM>(this, e->pfn, wp, lp);
    } else {
        return FALSE;
    }
    if (result)
        *result = value;
    return TRUE;
}

// Default handlers.
int CWnd::OnCreate(LPCREATESTRUCT) {
    // This and the plain handlers below ignore their arguments and pass the current message on. An
    // override that calls its base version therefore gets the window's earlier behaviour. Here the
    // result matters: -1 stops the creation.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnHotKey(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
// Offers the colour choice to the control itself before the default procedure. The raw message is
// needed because the unpacked arguments no longer say which colour message it was.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    const MSG* msg = current_msg;
    LRESULT result = 0;
    if (msg && wnd && ReflectMessage(wnd->m_hWnd, msg->message, msg->wParam, msg->lParam, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
// A scroll bar control may handle its own scrolling first. For the window's built-in bar the
// pointer is null and the message goes straight to the default.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* bar) {
    const MSG* msg = current_msg;
    if (msg && bar && ReflectMessage(bar->m_hWnd, msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* bar) {
    const MSG* msg = current_msg;
    if (msg && bar && ReflectMessage(bar->m_hWnd, msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    const MSG* msg = current_msg;
    // For a menu item hwndItem holds a menu handle, not a window, so it must not be looked up as a
    // control.
    if (msg && dis && dis->CtlType != ODT_MENU &&
        ReflectMessage(dis->hwndItem, msg->message, msg->wParam, msg->lParam, nullptr))
        return;
    Default();
}
void CWnd::OnSettingChange(UINT, LPCTSTR) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    return static_cast<UINT>(Default());
}

// Window calls.
void CWnd::ClientToScreen(LPRECT rect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

// Converts the rectangle as two points, relying on left being followed by top and right by bottom
// in RECT. The rectangle must not be null.
void CWnd::ScreenToClient(LPRECT rect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wp, LPARAM lp, BOOL deep,
                                    BOOL only_permanent) {
    // The handles are collected first because a receiver may destroy or reorder its siblings,
    // which would break a walk along the live chain. Each handle is checked again before use for
    // the same reason.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        if (!IsWindow(child))
            continue;
        // With only_permanent set, a child without an object gets no message, but its own children
        // are still visited when deep is set.
        if (!only_permanent || FromHandlePermanent(child))
            ::SendMessageW(child, message, wp, lp);
        if (deep && IsWindow(child)) {
            // The walker borrows the child's handle without entering the maps. Clearing the handle
            // afterwards makes its destructor do nothing.
            CWnd walker;
            walker.m_hWnd = child;
            walker.SendMessageToDescendants(message, wp, lp, deep, only_permanent);
            walker.m_hWnd = nullptr;
        }
    }
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    return ::RedrawWindow(m_hWnd, rect, region ? static_cast<HRGN>(region->m_hObject) : nullptr,
                          flags);
}

// The device context is borrowed from the system and must go back through ReleaseDC on this same
// window. The returned wrapper is found by handle, so the caller does not delete it.
CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc) {
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

CDC* CWnd::BeginPaint(LPPAINTSTRUCT ps) {
    return CDC::FromHandle(::BeginPaint(m_hWnd, ps));
}

void CWnd::GetWindowText(CString& text) const {
    // The length leaves out the terminating zero, so the copy is given one more: a text of 5
    // characters needs a count of 6. ReleaseBuffer then sets the string's length from what was
    // written.
    int length = GetWindowTextLength();
    LPTSTR buffer = text.GetBuffer(length);
    ::GetWindowTextW(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // A null font sends a zero handle, which makes a control return to the system font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    DWORD style = GetStyle();
    // Bits are removed before others are added, so a bit named in both ends up set: style 5,
    // remove 4, add 2 gives 3. FALSE means that nothing changed.
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    // The frame is refreshed only on request, for example with SWP_FRAMECHANGED; the fixed flags
    // keep the window's position, size, order and activation.
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    // Works as ModifyStyle does, on the extended style bits.
    DWORD style = GetExStyle();
    DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

int CWnd::SetDlgCtrlID(int id) {
    // The result is the previous id, as SetWindowLongW returns the value it replaced.
    return static_cast<int>(::SetWindowLongW(m_hWnd, GWL_ID, id));
}

// Checks the direct children before going deeper, so a near match wins over a nested one with the
// same id. With only_permanent set, a match without an object is passed over and the search goes
// on.
CWnd* CWnd::GetDescendantWindow(int id, BOOL only_permanent) const {
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == id) {
            CWnd* found = only_permanent ? FromHandlePermanent(child) : FromHandle(child);
            if (found)
                return found;
        }
    }
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd walker;
        walker.m_hWnd = child;
        CWnd* found = walker.GetDescendantWindow(id, only_permanent);
        // The walker must give up the borrowed handle before it goes out of scope, including when
        // a match was found.
        walker.m_hWnd = nullptr;
        if (found)
            return found;
    }
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND hwnd = m_hWnd;
    // Stops at the first window without WS_CHILD. The style is tested before GetParent because for
    // a popup that call returns the owner, which is not part of this climb.
    while (hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
        HWND parent = ::GetParent(hwnd);
        if (!parent)
            break;
        hwnd = parent;
    }
    return FromHandle(hwnd);
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    ::SetDlgItemTextW(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, LPTSTR buffer, int count) const {
    // The count includes room for the terminating zero, and longer text is cut to fit. The result
    // is the number of characters copied without that zero.
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buffer, count));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    // Emptied first, so a missing item leaves an empty string instead of the caller's old text.
    text.Empty();
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (!item)
        return 0;
    int length = ::GetWindowTextLengthW(item);
    LPTSTR buffer = text.GetBuffer(length);
    ::GetWindowTextW(item, buffer, length + 1);
    text.ReleaseBuffer();
    return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL is_signed) {
    ::SetDlgItemInt(m_hWnd, id, value, is_signed);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL is_signed) const {
    // A result of 0 may be a real zero or text that is not a number; translated tells the two
    // apart.
    return ::GetDlgItemInt(m_hWnd, id, translated, is_signed);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    ::CheckDlgButton(m_hWnd, id, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    return ::IsDlgButtonChecked(m_hWnd, id);
}

void CWnd::CheckRadioButton(int first, int last, int check) {
    ::CheckRadioButton(m_hWnd, first, last, check);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wp, LPARAM lp) const {
    return ::SendDlgItemMessageW(m_hWnd, id, message, wp, lp);
}

CMenu* CWnd::GetMenu() const {
    return nullptr; // the handheld's windows have menu bars of their own, not window menus
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    // Without a caption the box shows the application's name.
    return ::MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

void CWnd::CenterWindow() {
    RECT own{};
    ::GetWindowRect(m_hWnd, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // A child is centred in its parent's client area, in the parent's coordinates; other windows
    // are centred on the screen.
    HWND parent = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : nullptr;
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (parent)
        ::GetClientRect(parent, &area);
    // A window 100 wide in an area 240 wide starts at (240 - 100) / 2 = 70. One 300 wide starts at
    // -30 and overlaps both sides equally.
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

DWORD CWnd::RecognizeGesture(POINT point) {
    // With no recognizer installed the result is 0. Otherwise the client point is converted to
    // screen coordinates, which changes only this function's copy.
    auto& hooks = handheld::classlib::shell_link::hooks();
    if (!hooks.recognize_gesture)
        return 0;
    ::ClientToScreen(m_hWnd, &point);
    return hooks.recognize_gesture(m_hWnd, point);
}

LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    // Covers a window that reaches this procedure before it has an object: it claims the one
    // waiting on this thread. Without one, the system default answers.
    if (!wnd)
        wnd = handheld::classlib::take_pending(hwnd, true);
    if (!wnd)
        return ::DefWindowProcW(hwnd, message, wp, lp);
    MSG msg{hwnd, message, wp, lp, 0, {0, 0}};
    // Handlers can send messages that re-enter this procedure. The outer message is kept and
    // restored at the end, so Default still finds the right one after a nested call.
    const MSG* outer = current_msg;
    current_msg = &msg;
    LRESULT result = wnd->WindowProc(message, wp, lp);
    // The object may be gone now (deleted by its own handler); only the map tells.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd) {
        // The binding ends before PostNcDestroy, which may delete the object; its destructor then
        // finds no handle and does not try to destroy the window again.
        release_window(wnd, hwnd);
        // The end of the thread's main window also ends its message loop. The pointer is cleared
        // first so that it does not outlive the object.
        if (CWinThread* thread = AfxGetThread(); thread && thread->m_pMainWnd == wnd) {
            thread->m_pMainWnd = nullptr;
            PostQuitMessage(0);
        }
        wnd->PostNcDestroy();
    }
    current_msg = outer;
    return result;
}
