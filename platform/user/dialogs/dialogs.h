// Dialog boxes: templates in memory or in a module's resources, modal and modeless dialogs, the
// dialog manager's keyboard (Tab, Enter, Escape), control helpers and dialog units.
//
// A modal dialog runs its own message loop on whichever thread calls DialogBox*, serving
// messages sent from other threads meanwhile, with its owner disabled; EndDialog may be called
// from any thread. The dialog class is "Dialog"; its background is COLOR_WINDOW unless the
// dialog procedure answers WM_CTLCOLORDLG. A caption with WS_EX_CAPTIONOKBTN carries an "ok"
// button that sends WM_COMMAND IDOK, a caption with WS_SYSMENU (and no ok button) a close button
// that sends WM_COMMAND IDCANCEL.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"
#include "platform/user/user.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// The handheld's templates: 2-byte units, items aligned on 4 bytes.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18);
static_assert(sizeof(DLGITEMTEMPLATE) == 18);
using LPDLGTEMPLATE = DLGTEMPLATE*;
using LPCDLGTEMPLATE = const DLGTEMPLATE*;
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_3DLOOK = 0x04;
constexpr DWORD DS_FIXEDSYS = 0x08;
constexpr DWORD DS_NOFAILCREATE = 0x10;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_CONTROL = 0x400;
constexpr DWORD DS_CENTER = 0x800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
// The handheld's "ok" button in a caption.
constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;

// Answers to WM_GETDLGCODE.
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_WANTMESSAGE = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// Dialog messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// The dialog's window bytes: the message result, the dialog procedure, the user's value.
constexpr int DWLP_DLGPROC = DWLP_MSGRESULT + static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(DLGPROC));
constexpr int DWL_DLGPROC = DWLP_DLGPROC;
constexpr int DWL_USER = DWLP_USER;
constexpr int DLGWINDOWEXTRA = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

#define WC_DIALOG L"Dialog"

// Modeless dialogs.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialog_template, HWND owner,
                                DLGPROC proc, LPARAM init_param);
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM init_param);
// Modal dialogs: the value given to EndDialog, or -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialog_template, HWND owner,
                                DLGPROC proc, LPARAM init_param);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM init_param);
// Ends a modal dialog (from any thread); the dialog goes when its loop sees it.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
// Takes the dialog manager's keys (Tab, Shift+Tab, Enter, Escape, arrows in groups) for the
// dialog; a message for the dialog or its controls is dispatched and TRUE returned.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);

// Dialog units.
LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND dialog, LPRECT rect);

// Controls of a dialog.
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int count);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

inline HWND CreateDialogIndirectParam(HINSTANCE i, LPCDLGTEMPLATE t, HWND o, DLGPROC p, LPARAM l) {
    return CreateDialogIndirectParamW(i, t, o, p, l);
}
inline HWND CreateDialogIndirect(HINSTANCE i, LPCDLGTEMPLATE t, HWND o, DLGPROC p) {
    return CreateDialogIndirectParamW(i, t, o, p, 0);
}
inline HWND CreateDialogParam(HINSTANCE i, LPCWSTR t, HWND o, DLGPROC p, LPARAM l) {
    return CreateDialogParamW(i, t, o, p, l);
}
inline HWND CreateDialog(HINSTANCE i, LPCWSTR t, HWND o, DLGPROC p) {
    return CreateDialogParamW(i, t, o, p, 0);
}
inline INT_PTR DialogBoxIndirectParam(HINSTANCE i, LPCDLGTEMPLATE t, HWND o, DLGPROC p, LPARAM l) {
    return DialogBoxIndirectParamW(i, t, o, p, l);
}
inline INT_PTR DialogBoxIndirect(HINSTANCE i, LPCDLGTEMPLATE t, HWND o, DLGPROC p) {
    return DialogBoxIndirectParamW(i, t, o, p, 0);
}
inline INT_PTR DialogBoxParam(HINSTANCE i, LPCWSTR t, HWND o, DLGPROC p, LPARAM l) {
    return DialogBoxParamW(i, t, o, p, l);
}
inline INT_PTR DialogBox(HINSTANCE i, LPCWSTR t, HWND o, DLGPROC p) {
    return DialogBoxParamW(i, t, o, p, 0);
}
inline LRESULT DefDlgProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return DefDlgProcW(d, m, w, l);
}
inline BOOL IsDialogMessage(HWND d, LPMSG m) {
    return IsDialogMessageW(d, m);
}
inline BOOL SetDlgItemText(HWND d, int id, LPCWSTR t) {
    return SetDlgItemTextW(d, id, t);
}
inline UINT GetDlgItemText(HWND d, int id, LPWSTR b, int n) {
    return GetDlgItemTextW(d, id, b, n);
}
inline LRESULT SendDlgItemMessage(HWND d, int id, UINT m, WPARAM w, LPARAM l) {
    return SendDlgItemMessageW(d, id, m, w, l);
}
