// The tool bar ("ToolbarWindow32"): a row of buttons with images, texts and drop-downs. The
// handheld's command bar and menu bar are tool bars.
#pragma once

#include <vector>

#include "platform/controls/notifications.h"
#include "platform/user/messages.h"

constexpr const wchar_t* TOOLBARCLASSNAMEW = L"ToolbarWindow32";
constexpr const wchar_t* TOOLBARCLASSNAME = TOOLBARCLASSNAMEW;

// Window styles.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_NODIVIDER = 0x0040;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;

// Button styles (fsStyle).
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr BYTE TBSTYLE_NOPREFIX = 0x20;
constexpr BYTE BTNS_BUTTON = TBSTYLE_BUTTON;
constexpr BYTE BTNS_SEP = TBSTYLE_SEP;
constexpr BYTE BTNS_CHECK = TBSTYLE_CHECK;
constexpr BYTE BTNS_GROUP = TBSTYLE_GROUP;
constexpr BYTE BTNS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr BYTE BTNS_DROPDOWN = TBSTYLE_DROPDOWN;
constexpr BYTE BTNS_AUTOSIZE = TBSTYLE_AUTOSIZE;
constexpr BYTE BTNS_NOPREFIX = TBSTYLE_NOPREFIX;
constexpr BYTE BTNS_SHOWTEXT = 0x40;
// The whole button drops its menu down (the menu bar's buttons with a popup).
constexpr BYTE BTNS_WHOLEDROPDOWN = 0x80;

// Button states (fsState).
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;

struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[2];
    DWORD_PTR dwData;
    INT_PTR iString; // a string index, or a pointer to the button's own text
};
using LPTBBUTTON = TBBUTTON*;
using LPCTBBUTTON = const TBBUTTON*;

struct TBADDBITMAP {
    HINSTANCE hInst; // null: nID is an HBITMAP the caller keeps
    UINT_PTR nID;
};
using LPTBADDBITMAP = TBADDBITMAP*;

constexpr DWORD TBIF_IMAGE = 0x00000001;
constexpr DWORD TBIF_TEXT = 0x00000002;
constexpr DWORD TBIF_STATE = 0x00000004;
constexpr DWORD TBIF_STYLE = 0x00000008;
constexpr DWORD TBIF_LPARAM = 0x00000010;
constexpr DWORD TBIF_COMMAND = 0x00000020;
constexpr DWORD TBIF_SIZE = 0x00000040;
constexpr DWORD TBIF_BYINDEX = 0x80000000;

struct TBBUTTONINFOW {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPWSTR pszText;
    int cchText;
};
using TBBUTTONINFO = TBBUTTONINFOW;
using LPTBBUTTONINFOW = TBBUTTONINFOW*;
using LPTBBUTTONINFO = TBBUTTONINFOW*;

constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
constexpr UINT TB_INDETERMINATE = WM_USER + 5;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_SETSTATE = WM_USER + 17;
constexpr UINT TB_GETSTATE = WM_USER + 18;
constexpr UINT TB_ADDBITMAP = WM_USER + 19;
constexpr UINT TB_ADDBUTTONSW = WM_USER + 20;
constexpr UINT TB_INSERTBUTTONW = WM_USER + 21;
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
constexpr UINT TB_GETBUTTON = WM_USER + 23;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_ADDSTRINGW = WM_USER + 28;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_GETRECT = WM_USER + 51;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
constexpr UINT TB_GETBUTTONINFOW = WM_USER + 63;
constexpr UINT TB_SETBUTTONINFOW = WM_USER + 64;
constexpr UINT TB_ADDBUTTONS = TB_ADDBUTTONSW;
constexpr UINT TB_INSERTBUTTON = TB_INSERTBUTTONW;
constexpr UINT TB_ADDSTRING = TB_ADDSTRINGW;
constexpr UINT TB_GETBUTTONINFO = TB_GETBUTTONINFOW;
constexpr UINT TB_SETBUTTONINFO = TB_SETBUTTONINFOW;

constexpr UINT TBN_FIRST = 0u - 700u;
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;

constexpr LRESULT TBDDRET_DEFAULT = 0;
constexpr LRESULT TBDDRET_NODEFAULT = 1;
constexpr LRESULT TBDDRET_TREATPRESSED = 2;

struct NMTOOLBARW {
    NMHDR hdr;
    int iItem;
    TBBUTTON tbButton;
    int cchText;
    LPWSTR pszText;
    RECT rcButton;
};
using NMTOOLBAR = NMTOOLBARW;
using LPNMTOOLBARW = NMTOOLBARW*;
using LPNMTOOLBAR = NMTOOLBARW*;

// The command bar: a tool bar at the top of its parent.
HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id);
BOOL CommandBar_Show(HWND bar, BOOL show);
BOOL CommandBar_IsVisible(HWND bar);
int CommandBar_Height(HWND bar);
void CommandBar_Destroy(HWND bar);
// Images of bitmap resource id (count images, each width by height); returns the index of the
// first image in the bar, or -1.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int id, int count, int width, int height);
BOOL CommandBar_AddButtons(HWND bar, UINT count, const TBBUTTON* buttons);
BOOL CommandBar_InsertButton(HWND bar, int position, const TBBUTTON* button);
// The handheld's command bar shows no OK or close adornments here; succeeds.
BOOL CommandBar_AddAdornments(HWND bar, DWORD flags, DWORD reserved);
BOOL CommandBar_DrawMenuBar(HWND bar, WORD button);

namespace handheld::controls {

// The handheld's menu bar: a tool bar along the bottom of the screen, owned by `owner`, with
// these buttons (texts in iString as pointers). The shell creates it; a button whose dwData is
// a popup menu handle drops that menu down above itself, and its command reaches the owner as
// WM_COMMAND.
constexpr int kMenuBarHeight = 26;
HWND create_menu_bar(HWND owner, int id, const std::vector<TBBUTTON>& buttons);

} // namespace handheld::controls
