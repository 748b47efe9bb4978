// The class library's control objects: each wraps a window of one of the platform's control
// classes and turns member calls into the control's messages. CBitmapButton draws its own faces
// (normal, selected, focused, disabled) on the owner-drawn button's WM_DRAWITEM, which its
// parent reflects back to it. CImageList and CMenu own their handles.
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/wnd.h"
#include "platform/controls/controls.h"
#include "platform/user/menus/menus.h"

// Owns at most one image list at a time. Whatever is still attached when the object dies is
// destroyed with it, which is why copying is deleted: two objects holding the same handle would
// both destroy it.
class CImageList : public CObject {
    // Declares the run-time class record, which needs a matching IMPLEMENT_DYNAMIC in one source
    // file or the link fails.
    DECLARE_DYNAMIC(CImageList)
  public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Null means empty. Go through Attach and Detach rather than assigning here, since an
    // overwritten handle is no longer destroyed by the destructor.
    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // A failed ImageList_Create yields null, which Attach turns into FALSE. Call it on an empty
    // object, because Attach refuses a second handle.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) {
        return Attach(ImageList_Create(cx, cy, flags, initial, grow));
    }
    // On TRUE the object takes over the handle and will destroy it. On FALSE, for a null list or
    // an object already holding one, nothing changes and the caller still owns the list.
    BOOL Attach(HIMAGELIST list) {
        if (!list || m_hImageList)
            return FALSE;
        m_hImageList = list;
        return TRUE;
    }
    // Hands ownership back to the caller and leaves the object empty, so the destructor then has
    // nothing to destroy.
    HIMAGELIST Detach() {
        HIMAGELIST list = m_hImageList;
        m_hImageList = nullptr;
        return list;
    }
    // Empties the member before destroying, so a second call, or the destructor after an explicit
    // call, finds null and just returns FALSE.
    BOOL DeleteImageList() {
        HIMAGELIST list = Detach();
        return list ? ImageList_Destroy(list) : FALSE;
    }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    // The mask is optional and goes through as null. The result is the index of the first new
    // image, or -1 on failure.
    int Add(CBitmap* image, CBitmap* mask) {
        return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr,
                             mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
    }
    // Builds the mask from the bitmap itself: pixels of mask_color become the transparent ones.
    int Add(CBitmap* image, COLORREF mask_color) {
        return ImageList_AddMasked(
            m_hImageList, image ? static_cast<HBITMAP>(image->m_hObject) : nullptr, mask_color);
    }
    // Index -1 tells ImageList_ReplaceIcon to append instead of overwriting, so the result is the
    // new image's index.
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
    BOOL Draw(CDC* dc, int index, POINT at, UINT style) {
        return ImageList_Draw(m_hImageList, index, dc ? dc->m_hDC : nullptr, at.x, at.y, style);
    }
    // The icon is a new one made from the image, so the caller has to destroy it.
    HICON ExtractIcon(int index) { return ImageList_GetIcon(m_hImageList, index, 0); }
};

// Holds one menu handle under the same single-owner rule as CImageList. DestroyMenu also takes
// down the submenus, so a menu that something else will destroy, such as one attached to a window
// or to a parent menu, has to be taken out with Detach first.
class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
  public:
    CMenu() = default;
    ~CMenu() override { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // A temporary object for a menu nobody wraps (lives until the thread goes idle).
    static CMenu* FromHandle(HMENU menu);
    static void DeleteTempMap();
    BOOL Attach(HMENU menu);
    HMENU Detach();

    // The leading :: picks the platform function; without it the name would resolve to this
    // member. A null result makes Attach return FALSE, and the object must be empty beforehand.
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    // From the resources of the current module state.
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCTSTR name);
    // Detaches first, so the member is already null when the menu goes away and a repeated call
    // returns FALSE without touching the old handle.
    BOOL DestroyMenu() {
        HMENU menu = Detach();
        return menu ? ::DestroyMenu(menu) : FALSE;
    }

    // With MF_POPUP, id carries the submenu's HMENU rather than a command, hence the pointer-sized
    // type. The defaults let a separator be added with the flags alone.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) {
        return ::AppendMenuW(m_hMenu, flags, id, text);
    }
    // The new item goes in front of the one named by position, which is a command id unless flags
    // contains MF_BYPOSITION, when it is a zero-based index.
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) {
        return ::InsertMenuW(m_hMenu, position, flags, id, text);
    }
    // Replaces the item's flags, id and text together, so pass the ones to keep as well; leaving
    // out text sends null.
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCTSTR text = nullptr) {
        return ::ModifyMenuW(m_hMenu, position, flags, id, text);
    }
    // If the item opens a submenu, that submenu is destroyed too; use RemoveMenu to keep it.
    BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
    // Takes the item out but leaves its submenu alive, so somebody must still hold that handle and
    // destroy it.
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
    // Returns the previous check state, or 0xFFFFFFFF (-1 cast to UINT) when the item does not
    // exist.
    UINT CheckMenuItem(UINT item, UINT flags) {
        return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, flags));
    }
    // Checks one item and clears the others in first..last, so the range has to cover exactly one
    // radio group.
    BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
        return ::CheckMenuRadioItem(m_hMenu, first, last, check, flags);
    }
    // Returns the previous state, with -1 for a missing item showing up as 0xFFFFFFFF.
    UINT EnableMenuItem(UINT item, UINT flags) {
        return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, flags));
    }
    // A failure of -1 becomes 0xFFFFFFFF here, so a loop bounded by this value needs a valid menu.
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    // An item that opens a submenu has no command id and gives 0xFFFFFFFF, as does a position
    // outside the menu.
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    // For an item that opens a submenu, the low byte holds the flags and the next byte the number
    // of items in that submenu. 0xFFFFFFFF means there is no such item.
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    // count includes the terminating null, so longer text is cut to count - 1 characters.
    int GetMenuString(UINT item, LPTSTR buffer, int count, UINT flags) const {
        return ::GetMenuStringW(m_hMenu, item, buffer, count, flags);
    }
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    // The wrapper comes from FromHandle and may be a temporary one, so use it at once and do not
    // store the pointer.
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    // x and y are screen coordinates, and the 0 is a reserved argument. The owner receives the
    // menu's messages. With TPM_RETURNCMD in flags the result is the chosen command id, or 0 for
    // none, rather than a success flag.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) {
        return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
    }
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
  public:
    using CWnd::Create;
    // The default id 0xFFFF suits labels that are not looked up by id; pass a distinct one if the
    // control has to be found later.
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CWnd::Create(L"STATIC", text, style, rect, parent, id);
    }
    // Returns the bitmap shown before, or null. The caller should keep track of both bitmaps, as
    // this wrapper deletes neither.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(STM_SETIMAGE, IMAGE_BITMAP_VALUE, reinterpret_cast<LPARAM>(bitmap)));
    }
    // STM_SETICON takes the handle in wParam, unlike STM_SETIMAGE above, which has the image type
    // there and the handle in lParam.
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }

  private:
    // The image type STM_SETIMAGE reads from wParam; 0 selects a bitmap.
    static constexpr WPARAM IMAGE_BITMAP_VALUE = 0;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
  public:
    using CWnd::Create;
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"BUTTON", caption, style, rect, parent, id);
    }
    // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    // A set of bits, not a single value: the check state sits in the low two bits, with the pushed
    // and focus flags above it, so mask before comparing.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    // Changes just the pressed look; the check state stays as it is and no click is reported.
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    // The button's own style bits fill the low word and the general window styles the high word.
    // For example, 0x5001000B gives 0x000B, an owner-drawn button.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // The 0 is the bitmap image type. The previous bitmap is returned, and this wrapper does not
    // delete it.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(BM_SETIMAGE, 0, reinterpret_cast<LPARAM>(bitmap)));
    }
    // Owner-drawn buttons draw here (the parent reflects WM_DRAWITEM).
    virtual void DrawItem(LPDRAWITEMSTRUCT dis);
    // Receives the messages the parent sends back to the control that caused them; this is the
    // route by which a WM_DRAWITEM reaches DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};

// An owner-drawn button showing one of four bitmaps: normal, selected (pressed), focused and
// disabled; the last three fall back to the normal face when missing.
class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
  public:
    CBitmapButton() = default;
    // An id of 0 means that face is not supplied; only the normal one is required.
    BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focused = 0, UINT disabled = 0);
    BOOL LoadBitmaps(LPCTSTR normal, LPCTSTR selected = nullptr, LPCTSTR focused = nullptr,
                     LPCTSTR disabled = nullptr);
    // Sizes the button to its normal face.
    void SizeToContent();
    BOOL AutoLoad(UINT id, CWnd* parent);
    // Reached only if the button has the owner-draw style, since other buttons paint themselves
    // and cause no WM_DRAWITEM.
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"EDIT", nullptr, style, rect, parent, id);
    }
    // Passes pointers for the two positions because the message's return value packs them into 16
    // bits apiece, too few for a position such as 70000. end is one past the last selected
    // character, so start == end means a bare caret. Both come back as 0 if the message goes
    // unanswered.
    void GetSel(int& start, int& end) const {
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    // (0, -1) selects the whole text and a start of -1 drops the selection. EM_SETSEL does not
    // scroll by itself, so the caret is brought into view by a second message unless no_scroll is
    // set.
    void SetSel(int start, int end, BOOL no_scroll = FALSE) {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
        if (!no_scroll)
            SendMessage(EM_SCROLLCARET);
    }
    // With nothing selected, the text is inserted at the caret. By default the change cannot be
    // undone; pass TRUE to let Undo revert it.
    void ReplaceSel(LPCTSTR text, BOOL can_undo = FALSE) {
        SendMessage(EM_REPLACESEL, can_undo, reinterpret_cast<LPARAM>(text));
    }
    // Limits what the user can enter, not text set by the program. 0 asks for the control's own
    // maximum.
    void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    // At least 1, even when the control is empty.
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    BOOL GetModify() const { return SendMessage(EM_GETMODIFY) != 0; }
    // The flag stays up once the text is edited, so pass FALSE after loading or saving to start
    // tracking afresh.
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
    BOOL SetReadOnly(BOOL read_only = TRUE) { return SendMessage(EM_SETREADONLY, read_only) != 0; }
    // Gives the character index at which a line starts; -1 means the line with the caret. A line
    // past the end gives -1.
    int LineIndex(int line = -1) const {
        return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(line)));
    }
    // Takes a character index, not a line number: the length of line n is
    // LineLength(LineIndex(n)). With -1 it counts the unselected characters on the lines the
    // selection touches.
    int LineLength(int index = -1) const {
        return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(index)));
    }
    // The message wants the horizontal amount in wParam and the vertical one in lParam, the
    // reverse of this parameter order.
    void LineScroll(int lines, int chars = 0) {
        SendMessage(EM_LINESCROLL, static_cast<WPARAM>(chars), lines);
    }
    void Cut() { SendMessage(WM_CUT); }
    void Copy() { SendMessage(WM_COPY); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
    BOOL Undo() { return SendMessage(EM_UNDO) != 0; }
};

// Wraps a list box whose items are addressed by zero-based index. Failures come back as negative
// numbers, LB_ERR (-1) or LB_ERRSPACE (-2), so check the sign before using a result as an index.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"LISTBOX", nullptr, style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // -1 clears the selection, and the message then returns -1 as well, so that result is not a
    // failure in this case.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    // In a sorted list the string lands at its sorted place, so use the returned index rather than
    // assuming the end.
    int AddString(LPCTSTR text) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // Index -1 appends. The position is taken as given even in a sorted list, which can leave it
    // out of order.
    int InsertString(int index, LPCTSTR text) {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Returns the number of strings left. Later items move down by one, so delete several from the
    // highest index to the lowest.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // The length excludes the terminating null; a buffer for GetText needs one character more.
    int GetTextLen(int index) const {
        return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    }
    int GetText(int index, LPTSTR buffer) const {
        return static_cast<int>(
            SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
    }
    void GetText(int index, CString& text) const;
    // Matches the start of an item without regard to case. The search begins after start_after and
    // wraps round to the top; -1 searches from the first item.
    int FindString(int start_after, LPCTSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Like FindString, but the whole item has to match rather than just its beginning.
    int FindStringExact(int start_after, LPCTSTR text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Searches as FindString does and also selects the match; the selection is left alone when
    // nothing matches.
    int SelectString(int start_after, LPCTSTR text) {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // A stored value of -1 cannot be told from the error result.
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    // The list box just stores the number. If it is a pointer, its owner has to free it when the
    // item goes.
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int SetTopIndex(int index) {
        return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index)));
    }
};

// Combo box counterpart of CListBox: the same index and negative-error rules apply, with CB_
// messages acting on the list part.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"COMBOBOX", nullptr, style, rect, parent, id);
    }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // -1 clears the selection and the text shown in the edit part; it also returns -1 in that
    // case.
    int SetCurSel(int index) {
        return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
    }
    int AddString(LPCTSTR text) {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, LPCTSTR text) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(text)));
    }
    // Returns the remaining count, and the indices after the deleted one shift down.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // Excludes the terminating null, so allocate one more character before calling the raw-buffer
    // GetLBText.
    int GetLBTextLen(int index) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
    }
    int GetLBText(int index, LPTSTR buffer) const {
        return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(buffer)));
    }
    void GetLBText(int index, CString& text) const;
    // A prefix search that starts after start_after and wraps; pass -1 to cover the list from its
    // first item.
    int FindString(int start_after, LPCTSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int start_after, LPCTSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int start_after, LPCTSTR text) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(start_after),
                                            reinterpret_cast<LPARAM>(text)));
    }
    DWORD_PTR GetItemData(int index) const {
        return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(
            SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return SendMessage(CB_GETDROPPEDSTATE) != 0; }
    BOOL LimitText(int max) { return SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max)) != 0; }
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"msctls_trackbar32", nullptr, style, rect, parent, id);
    }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    // TRUE makes the control redraw the thumb at its new place.
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    // Sends the limits in two messages so that they keep their full 32 bits. The first one
    // suppresses redrawing, so the control is not painted with a half-updated range.
    void SetRange(int min, int max, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMIN, FALSE, min);
        SendMessage(TBM_SETRANGEMAX, redraw, max);
    }
    void GetRange(int& min, int& max) const {
        min = static_cast<int>(SendMessage(TBM_GETRANGEMIN));
        max = static_cast<int>(SendMessage(TBM_GETRANGEMAX));
    }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    // Has an effect only on a slider created with automatic ticks.
    void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
    // The size travels in lParam, and the previous page size is returned.
    int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"msctls_progress32", nullptr, style, rect, parent, id);
    }
    // Both limits share one lParam, lower in the low word and upper in the high word: 0 and 100
    // become 0x00640000. Hence the short parameters.
    void SetRange(short lower, short upper) {
        SendMessage(PBM_SETRANGE, 0,
                    MAKELPARAM(static_cast<WORD>(lower), static_cast<WORD>(upper)));
    }
    // Returns the previous position, not the new one.
    int SetPos(int pos) {
        return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos)));
    }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    // Moves by pos relative to the current position and returns the position before the move.
    int OffsetPos(int pos) {
        return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(pos)));
    }
    int SetStep(int step) {
        return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step)));
    }
    // Advances by the SetStep amount and starts over when it passes the upper limit, whereas
    // OffsetPos stops there.
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"SysListView32", nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // Use the returned index for later calls: in a sorted list it can differ from the item's
    // iItem. -1 means failure.
    int InsertItem(const LVITEMW* item) {
        return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    int InsertItem(int index, LPCTSTR text);
    int InsertItem(int index, LPCTSTR text, int image);
    BOOL DeleteItem(int index) {
        return SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)) != 0;
    }
    BOOL DeleteAllItems() { return SendMessage(LVM_DELETEALLITEMS) != 0; }
    // The caller sets mask, iItem and iSubItem first, plus a buffer and its size when asking for
    // text; the control fills in just the fields that mask names.
    BOOL GetItem(LVITEMW* item) const {
        return SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    BOOL SetItem(const LVITEMW* item) {
        return SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    CString GetItemText(int index, int sub_item) const;
    int GetItemText(int index, int sub_item, LPTSTR buffer, int count) const;
    BOOL SetItemText(int index, int sub_item, LPCTSTR text);
    DWORD_PTR GetItemData(int index) const;
    BOOL SetItemData(int index, DWORD_PTR data);
    // Only the state bits named in mask are returned.
    UINT GetItemState(int index, UINT mask) const {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    BOOL SetItemState(int index, UINT state, UINT mask);
    // Check boxes (LVS_EX_CHECKBOXES): the state image 2 is checked, 1 unchecked.
    BOOL GetCheck(int index) const { return ((GetItemState(index, 0xF000) >> 12) - 1) == 1; }
    // Writes the state image number into bits 12 to 15: checked is 2 << 12 = 0x2000, unchecked 1
    // << 12 = 0x1000. The mask 0xF000 keeps the selection and focus bits untouched.
    BOOL SetCheck(int index, BOOL check = TRUE) {
        return SetItemState(index, static_cast<UINT>((check ? 2 : 1) << 12), 0xF000);
    }
    // The search starts after start, so -1 includes the first item. Returns -1 when no further
    // item matches flags.
    int GetNextItem(int start, int flags) const {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start),
                                            MAKELPARAM(static_cast<WORD>(flags), 0)));
    }
    // Stores the index plus one, so that item 0 becomes a non-null POSITION and "none found" (-1)
    // becomes null, which ends the caller's loop.
    POSITION GetFirstSelectedItemPosition() const {
        int first = GetNextItem(-1, LVNI_SELECTED);
        return reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
    }
    // Returns the item pos stands for and moves pos on. With items 0 and 3 selected, pos 1 returns
    // 0 and becomes 4, then returns 3 and becomes null. Call it only with a non-null pos: null
    // would return -1 and start again. The next index is already fixed on return, so deleting rows
    // inside the loop shifts what it points to.
    int GetNextSelectedItem(POSITION& pos) const {
        int index = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
        int next = GetNextItem(index, LVNI_SELECTED);
        pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
        return index;
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    int InsertColumn(int index, LPCTSTR heading, int format = 0, int width = -1, int sub_item = -1);
    BOOL DeleteColumn(int index) {
        return SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(index)) != 0;
    }
    int GetColumnWidth(int index) const {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index)));
    }
    // Negative widths go through unchanged, so the LVSCW_ autosize values work here.
    BOOL SetColumnWidth(int index, int width) {
        return SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index), width) != 0;
    }
    // The control uses the handle held by list, so the CImageList has to outlive that use: its
    // destructor destroys the image list.
    CImageList* SetImageList(CImageList* list, int kind);
    HIMAGELIST GetImageList(int kind) const {
        return reinterpret_cast<HIMAGELIST>(
            SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind)));
    }
    // The zero mask in wParam replaces the whole set of extended styles. To add one, combine it
    // with GetExtendedStyle first.
    DWORD SetExtendedStyle(DWORD style) {
        return static_cast<DWORD>(
            SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
    }
    DWORD GetExtendedStyle() const {
        return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    }
    BOOL SetBkColor(COLORREF color) {
        return SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)) != 0;
    }
    BOOL SetTextBkColor(COLORREF color) {
        return SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)) != 0;
    }
    // The old spacing comes back packed in one DWORD, width in the low word: 0x004B0050 unpacks to
    // 80 by 75.
    CSize SetIconSpacing(int cx, int cy) {
        DWORD old = static_cast<DWORD>(SendMessage(
            LVM_SETICONSPACING, 0, MAKELPARAM(static_cast<WORD>(cx), static_cast<WORD>(cy))));
        return CSize(LOWORD(old), HIWORD(old));
    }
    // The callback receives the item data of two rows, not their indices, followed by data, so
    // give the rows distinct item data before sorting.
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
        return SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data),
                           reinterpret_cast<LPARAM>(compare)) != 0;
    }
    BOOL EnsureVisible(int index, BOOL partial_ok) {
        return SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partial_ok) != 0;
    }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const {
        // The message reads which part to measure from rect->left and then overwrites the
        // rectangle with the answer, so the code has to be stored before sending.
        if (rect)
            rect->left = static_cast<LONG>(code);
        return SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(rect)) != 0;
    }
    int HitTest(POINT point, UINT* flags = nullptr) const;
};

// Wraps a tree view. Items are named by handles instead of indices, and a null handle means
// failure or no such item. The navigation helpers all go through GetNextItem.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
  public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"SysTreeView32", nullptr, style, rect, parent, id);
    }
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert) {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
    }
    HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR text, int image, int selected_image, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item) {
        return SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    // Deleting the special root handle removes the whole tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) {
        return SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)) != 0;
    }
    // code picks the relation to item. To walk the children of a node, start with GetChildItem and
    // repeat GetNextSiblingItem until it returns null.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(
            SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    // Passing null removes the selection.
    BOOL SelectItem(HTREEITEM item) {
        return SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != 0;
    }
    // The caller sets hItem and mask first, since those tell the control which item and which
    // fields to fill in.
    BOOL GetItem(TVITEMW* item) const {
        return SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    BOOL SetItem(const TVITEMW* item) {
        return SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
    CString GetItemText(HTREEITEM item) const;
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    // As with the list control, the CImageList must live as long as the tree uses its handle.
    CImageList* SetImageList(CImageList* list, int kind);
    BOOL EnsureVisible(HTREEITEM item) {
        return SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)) != 0;
    }
};

// The handheld class library's command bar: a menu bar window made by the shell.
class CCeCommandBar : public CWnd {
    DECLARE_DYNAMIC(CCeCommandBar)
  public:
    using CWnd::CreateEx;
    // Asks the shell for an empty menu bar over `parent`; FALSE without a shell.
    BOOL CreateEx(CWnd* parent, DWORD style = 0, UINT id = 0xE800);
};
