/*
 * Turns a dialog template into a window bound to a CDialog and moves values between its controls
 * and members. DoModal and CreateIndirect announce the object as pending and also pass its address
 * as the creation parameter, so AfxDlgProc can match window and object and start OnInitDialog
 * once. OnInitDialog prepares the screen and menu bar, then fills the controls through UpdateData;
 * OnOK runs the same exchange in the other direction and ends the dialog only when it succeeds.
 * The DDX functions take the direction from the CDataExchange and record failures in it.
 */
#include "platform/classlib/dialog.h"

#include "platform/classlib/app.h"
#include "platform/classlib/property_sheet.h"
#include "platform/classlib/shell_link.h"
#include "platform/controls/button.h"
#include "platform/user/resources/resources.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel){
    WM_SETTINGCHANGE, 0, 0, 0, AfxSig_vws, ZIRK_HANDLER(void, OnScreenChange, UINT, LPCTSTR)},
    END_MESSAGE_MAP()

        namespace {

    // Makes a top-level dialog cover the screen: the shell does it on the handheld; without the
    // shell the dialog takes the whole screen itself.
    void cover_screen(HWND dialog) {
        auto& hooks = handheld::classlib::shell_link::hooks();
        // A missing hook and a hook that returns false both lead to the plain resize below.
        if (hooks.init_dialog && hooks.init_dialog(dialog))
            return;
        ::MoveWindow(dialog, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                     TRUE);
    }

} // namespace

// The id is stored as a pointer value (101 becomes the pointer 101), so m_lpszTemplateName must go
// to the resource functions and never be read as text.
CDialog::CDialog(UINT template_id, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(template_id)), m_pParentWnd(parent) {}

// Stores the pointer, not a copy, so the name must stay valid until the template is looked up.
CDialog::CDialog(LPCTSTR template_name, CWnd* parent)
    : m_lpszTemplateName(template_name), m_pParentWnd(parent) {}

CDialog::~CDialog() {
    delete m_pWndEmptyCB;
    m_pWndEmptyCB = nullptr;
}

// A template in memory wins over a name. The instance is set before any return; the result is null
// when there is no template or the resource is not found. Resource memory belongs to the module
// and is not freed.
LPCDLGTEMPLATE CDialog::ResolveTemplate(HINSTANCE* instance) const {
    *instance = AfxGetResourceHandle();
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    HRSRC resource = FindResourceW(*instance, m_lpszTemplateName, RT_DIALOG);
    if (!resource)
        return nullptr;
    return static_cast<LPCDLGTEMPLATE>(LockResource(LoadResource(*instance, resource)));
}

HWND CDialog::OwnerForModal() const {
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    // A disabled main window, as under another modal dialog, is passed over and the dialog gets no
    // owner.
    if (main && main->m_hWnd && ::IsWindowEnabled(main->m_hWnd))
        return main->m_hWnd;
    return nullptr;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE dialog_template, CWnd* parent, void*) {
    if (!dialog_template)
        return FALSE;
    m_lpDialogTemplate = dialog_template;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = parent;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    HINSTANCE instance = nullptr;
    LPCDLGTEMPLATE dialog_template = ResolveTemplate(&instance);
    // An object wraps one window at a time, so a second run while one exists is refused.
    if (!dialog_template || m_hWnd)
        return -1;
    // Reset so the same object can be shown again; otherwise AfxDlgProc would skip OnInitDialog
    // the second time.
    m_bInitDone = FALSE;
    // Must exist before the call below, because the dialog's first messages arrive inside it.
    handheld::classlib::PendingCreation pending(this);
    return DialogBoxIndirectParamW(instance, dialog_template, OwnerForModal(), &AfxDlgProc,
                                   reinterpret_cast<LPARAM>(this));
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) {
    return Create(MAKEINTRESOURCEW(template_id), parent);
}

BOOL CDialog::Create(LPCTSTR template_name, CWnd* parent) {
    m_lpszTemplateName = template_name;
    // ResolveTemplate prefers a template in memory, so one left from earlier would hide the name
    // given here.
    m_lpDialogTemplate = nullptr;
    m_pParentWnd = parent;
    HINSTANCE instance = nullptr;
    LPCDLGTEMPLATE dialog_template = ResolveTemplate(&instance);
    return dialog_template ? CreateIndirect(dialog_template, parent) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialog_template, CWnd* parent) {
    if (!dialog_template || m_hWnd)
        return FALSE;
    m_pParentWnd = parent;
    m_bInitDone = FALSE;
    handheld::classlib::PendingCreation pending(this);
    HWND hwnd = CreateDialogIndirectParamW(AfxGetResourceHandle(), dialog_template,
                                           parent ? parent->m_hWnd : nullptr, &AfxDlgProc,
                                           reinterpret_cast<LPARAM>(this));
    // Binds the window here if it was created but nothing claimed the pending object and the
    // dialog procedure did not attach it.
    if (hwnd && !pending.taken() && !m_hWnd)
        SubclassWindow(hwnd);
    return hwnd != nullptr;
}

void CDialog::EndDialog(int result) {
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

// An override must call this one to get the screen cover, the menu bar and the first exchange.
// TRUE lets the system set the first focus; return FALSE after setting it yourself.
BOOL CDialog::OnInitDialog() {
    bool top_level = (GetStyle() & WS_CHILD) == 0;
    if (top_level) {
        auto& hooks = handheld::classlib::shell_link::hooks();
        if (m_bFullScreen)
            cover_screen(m_hWnd);
        if (!m_pWndEmptyCB && hooks.create_empty_menu_bar) {
            if (HWND bar = hooks.create_empty_menu_bar(m_hWnd)) {
                m_pWndEmptyCB = new CWnd;
                m_pWndEmptyCB->Attach(bar);
            }
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

// As the shell does for its full-screen dialogs: a turned screen is covered again.
void CDialog::OnScreenChange(UINT flags, LPCTSTR) {
    if (flags == SETTINGCHANGE_RESET && m_bFullScreen && (GetStyle() & WS_CHILD) == 0)
        cover_screen(m_hWnd);
}

void CDialog::OnOK() {
    // A failed exchange keeps the dialog open so the user can correct the entry.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

// Skips the exchange, so edits in the controls do not reach the members.
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

// TRUE copies controls to members, FALSE the reverse. Fail only sets a flag: if the second of
// three fields is refused, the first is already stored and the third is still processed unless
// DoDataExchange stops.
BOOL CDialog::UpdateData(BOOL save_and_validate) {
    CDataExchange exchange(this, save_and_validate);
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

void CDialog::NextDlgCtrl() const {
    HWND next = GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next)
        ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const {
    HWND previous = GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (previous)
        ::SetFocus(previous);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control && control->m_hWnd)
        ::SetFocus(control->m_hWnd);
}

void CDialog::SetDefID(UINT id) {
    SendMessage(DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
}

void CDialog::PostNcDestroy() {
    // The menu bar's window went with the dialog; its object goes now.
    if (m_pWndEmptyCB) {
        // Detached first so that deleting the object does not act on a handle that is already
        // dead.
        m_pWndEmptyCB->Detach();
        delete m_pWndEmptyCB;
        m_pWndEmptyCB = nullptr;
    }
}

// Finds the object by handle, then among pending creations, then from the creation parameter.
// Returning FALSE leaves a message to the default dialog handling.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        wnd = handheld::classlib::take_pending(hwnd, true);
    if (!wnd && message == WM_INITDIALOG && lp) {
        // The object comes with the first message the dialog procedure sees.
        auto* object = reinterpret_cast<CWnd*>(lp);
        if (object->SubclassWindow(hwnd))
            wnd = object;
    }
    if (message != WM_INITDIALOG || !wnd)
        return FALSE;
    if (wnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
        auto* dialog = static_cast<CDialog*>(wnd);
        if (dialog->m_bInitDone)
            return TRUE;
        // Set before the call so that a WM_INITDIALOG arriving during OnInitDialog does not start
        // it again.
        dialog->m_bInitDone = TRUE;
        return dialog->OnInitDialog();
    }
    if (wnd->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
        return static_cast<CPropertySheet*>(wnd)->StartSheet();
    return TRUE;
}

HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    // A missing control counts as a failure, so one wrong id makes UpdateData return FALSE and
    // OnOK keep the dialog open.
    if (!control)
        Fail();
    return control;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    // Already bound: every later UpdateData, in either direction, leaves the control alone.
    if (control.m_hWnd)
        return;
    HWND hwnd = dx->PrepareCtrl(id);
    if (hwnd && !control.SubclassWindow(hwnd))
        dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        // The length excludes the terminator: for five characters the buffer is requested for 5
        // and the read is given 6. ReleaseBuffer then sets the string's length from what was read.
        int length = ::GetWindowTextLengthW(control);
        LPTSTR buffer = value.GetBuffer(length);
        ::GetWindowTextW(control, buffer, length + 1);
        value.ReleaseBuffer();
    } else {
        ::SetWindowTextW(control, value);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        BOOL ok = FALSE;
        int read = static_cast<int>(::GetDlgItemInt(dx->m_pDlgWnd->m_hWnd, id, &ok, TRUE));
        // Zero is a valid entry, so only the flag tells a number from unreadable or out-of-range
        // text; on failure the member keeps its old value.
        if (ok)
            value = read;
        else
            dx->Fail();
    } else {
        ::SetDlgItemInt(dx->m_pDlgWnd->m_hWnd, id, static_cast<UINT>(value), TRUE);
    }
}

// The value is the button state, not just a yes or no: 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
