/*
 * Wraps menus and common controls in objects. Most list and tree methods fill a Win32 structure
 * and send it as a message, so the items live in the control and not in the object. CMenu links
 * handles to objects through MenuMap, with permanent entries made by Attach and temporary ones by
 * FromHandle. CBitmapButton owns up to four bitmaps, which must be loaded before it can paint, and
 * its drawing starts from the WM_DRAWITEM that CButton::OnChildNotify picks out.
 */
#include "platform/classlib/ctrl_wrappers.h"

#include <memory>

#include "platform/classlib/handle_map.h"
#include "platform/classlib/module_state.h"
#include "platform/classlib/shell_link.h"
#include "platform/user/resources/resources.h"

// The second name is the base in the run-time class chain, so CBitmapButton leads to CWnd through
// CButton.
IMPLEMENT_DYNAMIC(CImageList, CObject)
IMPLEMENT_DYNAMIC(CMenu, CObject)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CCeCommandBar, CWnd)

using MenuMap = handheld::classlib::HandleMap<HMENU, CMenu>;

// Menus.
CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu)
        return nullptr;
    // Permanent entries are looked up first, so a menu attached to a program's own object yields
    // that object and not a second wrapper.
    if (CMenu* object = MenuMap::permanent(menu))
        return object;
    if (CMenu* object = MenuMap::temporary(menu))
        return object;
    auto object = std::make_unique<CMenu>();
    object->m_hMenu = menu;
    // The map takes over the wrapper, so callers must not delete it or keep the pointer past
    // DeleteTempMap. The callback nulls m_hMenu to part the wrapper from a menu it did not load.
    return MenuMap::add_temporary(menu, std::move(object), [](CMenu* m) { m->m_hMenu = nullptr; });
}

void CMenu::DeleteTempMap() {
    MenuMap::delete_temporaries();
}

BOOL CMenu::Attach(HMENU menu) {
    // An object that already holds a menu refuses another; Detach must come first.
    if (!menu || m_hMenu)
        return FALSE;
    // Drops the temporary wrapper before this object is registered, so the handle does not have
    // entries of both kinds.
    MenuMap::remove_temporary(menu);
    m_hMenu = menu;
    MenuMap::set_permanent(menu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    if (menu)
        MenuMap::remove_permanent(menu, this);
    m_hMenu = nullptr;
    // The caller now holds the menu and must see to its destruction. The result is null if none
    // was attached.
    return menu;
}

BOOL CMenu::LoadMenu(UINT id) {
    return LoadMenu(MAKEINTRESOURCEW(id));
}

BOOL CMenu::LoadMenu(LPCTSTR name) {
    // A failed load gives a null handle, which Attach turns into FALSE.
    return Attach(::LoadMenuW(AfxGetResourceHandle(), name));
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    // Text is cut to 511 units plus the terminator. The zero fill makes `text` empty when the call
    // copies nothing.
    wchar_t buffer[512] = {};
    int length = ::GetMenuStringW(m_hMenu, item, buffer, 512, flags);
    text = buffer;
    return length;
}

// Buttons.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wp, lp, result);
    // For WM_DRAWITEM, lp carries the pointer to the drawing structure.
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lp));
    // The caller may pass null when it does not want the message's result.
    if (result)
        *result = TRUE;
    return TRUE;
}

BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focused, UINT disabled) {
    // An id of 0 becomes a null name, which the other overload takes as "no such picture". The
    // normal picture is required and has no such test.
    return LoadBitmaps(MAKEINTRESOURCEW(normal), selected ? MAKEINTRESOURCEW(selected) : nullptr,
                       focused ? MAKEINTRESOURCEW(focused) : nullptr,
                       disabled ? MAKEINTRESOURCEW(disabled) : nullptr);
}

BOOL CBitmapButton::LoadBitmaps(LPCTSTR normal, LPCTSTR selected, LPCTSTR focused,
                                LPCTSTR disabled) {
    // All four are released first, so a repeated call does not load over a bitmap still held, and
    // a failure leaves no mixture of old and new pictures.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    if (!normal || !m_bitmap.LoadBitmap(normal))
        return FALSE;
    // A missing optional picture makes the result FALSE, but loading goes on and what was loaded
    // stays usable.
    BOOL all = TRUE;
    if (selected && !m_bitmapSel.LoadBitmap(selected))
        all = FALSE;
    if (focused && !m_bitmapFocus.LoadBitmap(focused))
        all = FALSE;
    if (disabled && !m_bitmapDisabled.LoadBitmap(disabled))
        all = FALSE;
    return all;
}

BOOL CBitmapButton::AutoLoad(UINT id, CWnd* parent) {
    // The window must be attached first, because the caption read below supplies the resource
    // names.
    if (!SubclassDlgItem(id, parent))
        return FALSE;
    CString name;
    GetWindowText(name);
    // A caption "OK" loads OKU, OKD, OKF and OKX. None of these names is null, so all four must
    // exist; otherwise the button stays subclassed but is not resized.
    if (!LoadBitmaps(name + L"U", name + L"D", name + L"F", name + L"X"))
        return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    BITMAP info{};
    if (!m_bitmap.m_hObject || !m_bitmap.GetBitmap(&info))
        return;
    // The flags make the null window and the 0, 0 position count for nothing; only the size
    // changes.
    SetWindowPos(nullptr, 0, 0, info.bmWidth, info.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis)
        return;
    CBitmap* face = &m_bitmap;
    UINT state = dis->itemState;
    // Selected goes before focused, and focused before disabled. A state without a picture falls
    // through to the next test, so a pressed, focused button lacking a selected picture shows the
    // focused one, and the normal picture is the last resort.
    if ((state & ODS_SELECTED) && m_bitmapSel.m_hObject)
        face = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.m_hObject)
        face = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.m_hObject)
        face = &m_bitmapDisabled;
    if (!face->m_hObject)
        return;
    HDC memory = ::CreateCompatibleDC(dis->hDC);
    if (!memory)
        return;
    // The previous object is kept and selected back before DeleteDC, because the bitmap must not
    // stay selected in a context when it is later deleted or drawn again.
    HGDIOBJ old = ::SelectObject(memory, face->m_hObject);
    const RECT& r = dis->rcItem;
    ::BitBlt(dis->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

// Lists and combo boxes.
void CListBox::GetText(int index, CString& text) const {
    int length = GetTextLen(index);
    // A negative length is the list box's error value, as for an index out of range.
    if (length < 0) {
        text.Empty();
        return;
    }
    LPTSTR buffer = text.GetBuffer(length);
    GetText(index, buffer);
    // Cuts the string at the terminator, since the reported length may be larger than the text
    // copied.
    text.ReleaseBuffer();
}

void CComboBox::GetLBText(int index, CString& text) const {
    int length = GetLBTextLen(index);
    // The same steps as CListBox::GetText, including empty text for a bad index.
    if (length < 0) {
        text.Empty();
        return;
    }
    LPTSTR buffer = text.GetBuffer(length);
    GetLBText(index, buffer);
    text.ReleaseBuffer();
}

int CListCtrl::InsertItem(int index, LPCTSTR text) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    // The structure serves both reading and writing, so its pointer is not const; inserting only
    // reads the text.
    item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&item);
}

int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    return InsertItem(&item);
}

int CListCtrl::GetItemText(int index, int sub_item, LPTSTR buffer, int count) const {
    LVITEMW item{};
    // The message takes the row from its WPARAM, so iItem and mask stay 0.
    item.iSubItem = sub_item;
    item.pszText = buffer;
    item.cchTextMax = count;
    return static_cast<int>(
        SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int index, int sub_item) const {
    // Longer text is cut to 1023 units, and a failed read leaves the zero fill, hence an empty
    // string.
    wchar_t buffer[1024] = {};
    GetItemText(index, sub_item, buffer, 1024);
    return CString(buffer);
}

BOOL CListCtrl::SetItemText(int index, int sub_item, LPCTSTR text) {
    LVITEMW item{};
    item.iSubItem = sub_item;
    item.pszText = const_cast<LPWSTR>(text);
    return SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item)) != 0;
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // 0 can mean either failure or a stored 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    // Only bits in the mask change: state 0 with mask LVIS_SELECTED clears the selection and
    // leaves the focus alone.
    item.stateMask = mask;
    return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item)) != 0;
}

int CListCtrl::InsertColumn(int index, LPCTSTR heading, int format, int width, int sub_item) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_TEXT;
    column.fmt = format;
    column.pszText = const_cast<LPWSTR>(heading);
    // -1 means not given. The mask bit is then left out, and the control ignores the field and
    // uses its default.
    if (width != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = width;
    }
    if (sub_item != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = sub_item;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(&column)));
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
    SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
    return nullptr; // the previous list belongs to whoever made it
}

int CListCtrl::HitTest(POINT point, UINT* flags) const {
    LVHITTESTINFO info{};
    info.pt = point;
    int index = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    // The control fills info.flags while handling the message, so they are copied afterwards. The
    // index is -1 when no item is hit.
    if (flags)
        *flags = info.flags;
    return index;
}

// Trees.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(text);
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selected_image, HTREEITEM parent,
                                HTREEITEM after) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // The tree ignores fields that the mask does not name, so both image bits are needed along
    // with the text.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selected_image;
    return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM handle) const {
    wchar_t buffer[1024] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = handle;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    // The result goes untested because the zeroed buffer already gives an empty string on failure.
    GetItem(&item);
    return CString(buffer);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM handle) const {
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = handle;
    // As with lists, 0 stands for failure as well as for a stored 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM handle, DWORD_PTR data) {
    TVITEMW item{};
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = handle;
    item.lParam = static_cast<LPARAM>(data);
    return SetItem(&item);
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr));
    // As with lists, the previous image list is not handed back, so a caller must keep its own
    // pointer to it.
    return nullptr;
}

BOOL CCeCommandBar::CreateEx(CWnd* parent, DWORD, UINT) {
    auto& hooks = handheld::classlib::shell_link::hooks();
    // The bar comes from a shell hook that may not be set, and the call then fails without
    // creating anything.
    if (!parent || !hooks.create_empty_menu_bar)
        return FALSE;
    HWND bar = hooks.create_empty_menu_bar(parent->m_hWnd);
    // Attach makes the new window this object's own. The second and third arguments of CreateEx
    // have no effect.
    return bar ? Attach(bar) : FALSE;
}
