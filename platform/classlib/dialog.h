// CDialog: a dialog box from a template (a resource of the current module, or one built in
// memory), modal (DoModal, on whichever thread calls it) or modeless (Create). The object
// takes the dialog window's messages; OnInitDialog runs once the controls exist, IDOK and
// IDCANCEL end a modal dialog through OnOK and OnCancel, and EndDialog may be called from any
// thread. On the handheld a top-level dialog covers the screen (again whenever the screen turns)
// and gets an empty menu bar (m_pWndEmptyCB), both made through the shell.
#pragma once

#include "platform/classlib/wnd.h"
#include "platform/user/dialogs/dialogs.h"

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
  public:
    CDialog() = default;
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    explicit CDialog(LPCTSTR template_name, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless.
    using CWnd::Create;
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    BOOL Create(LPCTSTR template_name, CWnd* parent = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE dialog_template, CWnd* parent = nullptr);
    // Modal: the template stays the caller's and must live until DoModal returns.
    BOOL InitModalIndirect(LPCDLGTEMPLATE dialog_template, CWnd* parent = nullptr,
                           void* dialog_init = nullptr);
    // The value given to EndDialog; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL UpdateData(BOOL save_and_validate = TRUE);
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;

    // The empty menu bar the shell gave the dialog, or null.
    CWnd* m_pWndEmptyCB = nullptr;
    // Whether initialisation makes the dialog cover the screen (top-level dialogs only).
    BOOL m_bFullScreen = TRUE;

  protected:
    virtual void DoDataExchange(CDataExchange* dx);
    void PostNcDestroy() override;
    LPCDLGTEMPLATE ResolveTemplate(HINSTANCE* instance) const;
    HWND OwnerForModal() const;

    LPCTSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bInitDone = FALSE;

    friend INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    // A full-screen dialog covers the screen again when it turns.
    afx_msg void OnScreenChange(UINT flags, LPCTSTR section);
    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of the class library's dialogs.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

// Data exchange between a dialog's controls and its members (UpdateData).
class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL save_and_validate)
        : m_bSaveAndValidate(save_and_validate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control with that id (null when the dialog has none).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    // Marks the exchange as failed (a value was refused).
    void Fail() { m_bFailed = TRUE; }
    BOOL m_bFailed = FALSE;
};

// Binds the control `id` of the dialog to `control` (subclassing it) the first time.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
