// The file browser's dialog: template, start, commands and the file list.
#include <algorithm>
#include <cwchar>

#include "platform/shell/shell.h"
#include "remote/dialogs/browser_paths.h"
#include "remote/dialogs/file_browser_state.h"

namespace {

constexpr DWORD kBrowserStyle = WS_POPUP | WS_BORDER;
constexpr int kMaxTypedName = 260;
constexpr LPCWSTR kDefaultFolder = L"\\My Documents";
constexpr LPCWSTR kAllFilesName = L"All files(*.*)";
constexpr LPCWSTR kAllFilesPattern = L"*.*";

// The browser's address arrives as the creation parameter and is kept in the dialog's user slot,
// where later messages find it. Messages sent before WM_INITDIALOG find null there and get the
// default handling.
INT_PTR CALLBACK FileBrowserDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG)
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
    auto* browser = reinterpret_cast<CFileBrowser*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return browser ? browser->OnMessage(dialog, msg, wp, lp) : FALSE;
}

// Flattens the list into names at even and patterns at odd positions. For "Text", "*.txt" the
// pointer moves 5 characters to the pattern, then 6 to the empty string that ends the loop;
// without that empty string it would read on past the list.
std::vector<CString> CopyFilters(LPCWSTR filters) {
    std::vector<CString> out;
    if (!filters)
        return {kAllFilesName, kAllFilesPattern};
    for (LPCWSTR p = filters; *p; p += wcslen(p) + 1)
        out.emplace_back(p);
    return out;
}

// A positive height asks for a cell 13 units high, not a character height. The caller owns the
// font; EndBrowser deletes both.
HFONT MakeTahoma(LONG weight) {
    LOGFONTW font{};
    font.lfHeight = 13;
    font.lfWeight = weight;
    wcscpy(font.lfFaceName, L"Tahoma");
    return CreateFontIndirectW(&font);
}

int CALLBACK CompareListedRecords(LPARAM a, LPARAM b, LPARAM) {
    return CompareFileRecords(*reinterpret_cast<const FileRecord*>(a),
                              *reinterpret_cast<const FileRecord*>(b));
}

void InsertColumn(HWND list, int index, int format, int width, const CString& label) {
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(label));
    // The subitem number equals the column index, and OnListDisplayInfo picks the text by it.
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

// Writes into the list view's buffer and stays inside it. With cchTextMax 5, "report" becomes
// "repo" and a terminator, set by hand because wcsncpy adds none when it cuts the text.
void CopyColumnText(LVITEMW& item, const CString& text) {
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0)
        return;
    wcsncpy(item.pszText, text, static_cast<size_t>(item.cchTextMax) - 1);
    item.pszText[item.cchTextMax - 1] = 0;
}

} // namespace

CFileBrowser::CFileBrowser(HINSTANCE instance, HWND owner)
    : m_instance(instance), m_owner(owner),
      m_listImages(ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                    ILC_COLOR | ILC_MASK, 0, 1)),
      m_treeImages(ImageList_Create(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                    ILC_COLOR | ILC_MASK, 0, 1)) {}

// The browser owns both image lists: the file list has LVS_SHAREIMAGELISTS and a tree view does
// not destroy its list, so they are freed here, after the modal dialog has gone.
CFileBrowser::~CFileBrowser() {
    ImageList_Destroy(m_listImages);
    ImageList_Destroy(m_treeImages);
}

// Whatever WM_INITDIALOG reads, such as labels, filters and folder, must be set before the dialog
// call, which returns only when the dialog has ended.
INT_PTR CFileBrowser::RunDialog(LPCWSTR initialFolder, LPCWSTR filters, BOOL saveMode,
                                BOOL folderMode, const LPCWSTR labels[kLabelCount]) {
    for (int i = 0; i < kLabelCount; ++i)
        m_labels[i] = labels[i] ? labels[i] : L"";
    m_saveMode = saveMode;
    m_folderMode = folderMode;
    m_folder = initialFolder ? initialFolder : kDefaultFolder;
    m_filters = CopyFilters(filters);
    BuildItems(saveMode);
    std::vector<DWORD> dialogTemplate = BuildDialogTemplate(
        kBrowserStyle, 50, 50, m_labels[saveMode ? kLabelSave : kLabelOpen], m_items);
    InitCommonControls();
    SHSipPreference(m_owner, SIP_FORCEDOWN);
    INT_PTR ended = DialogBoxIndirectParamW(
        m_instance, reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()), m_owner,
        FileBrowserDlgProc, reinterpret_cast<LPARAM>(this));
    // A failed creation gives -1 or 0 and counts as cancelled, so the caller sees only 1 or 2.
    return ended == 1 ? 1 : 2;
}

// Positions are edges in dialog units, so the OK button {104, 2, 135, 13} is 31 by 11;
// ApplyHeightLayout replaces most of them with pixels on a screen height it knows. The tree lacks
// WS_VISIBLE and so starts hidden.
void CFileBrowser::BuildItems(BOOL saveMode) {
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    m_items = {
        {L"static", kChild, {2, 3, 20, 14}, kBrowserNameLabel, m_labels[kLabelName]},
        {L"static", kChild, {2, 17, 20, 28}, kBrowserTypeLabel, m_labels[kLabelType]},
        {L"static", kChild, {2, 32, 20, 42}, kBrowserPathLabel, m_labels[kLabelPath]},
        {L"edit", kChild | WS_BORDER | 0x80, {22, 2, 102, 13}, kBrowserNameEdit, L""},
        {L"combobox", kChild | WS_VSCROLL | 0x3, {22, 16, 102, 70}, kBrowserTypeCombo, L""},
        {L"combobox", kChild | 0x3, {22, 31, 119, 42}, kBrowserFolderCombo, L""},
        {L"button", kChild, {104, 2, 135, 13}, IDOK, m_labels[saveMode ? kLabelSave : kLabelOpen]},
        {L"button", kChild, {104, 16, 136, 27}, IDCANCEL, m_labels[kLabelCancel]},
        {L"button", kChild | 0xB, {121, 31, 135, 43}, kBrowserUpButton, L""},
        {WC_LISTVIEWW,
         kChild | WS_BORDER | LVS_REPORT | LVS_SHAREIMAGELISTS,
         {0, 45, 138, 155},
         kBrowserFileList,
         L""},
        {WC_TREEVIEWW,
         WS_CHILD | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
         {22, 31, 168, 195},
         kBrowserFolderTree,
         L""},
    };
}

INT_PTR CFileBrowser::OnMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        OnCommand(LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_NOTIFY:
        // A dialog procedure's return value only says handled or not, so the notification's own
        // answer goes through DWLP_MSGRESULT.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, OnNotify(reinterpret_cast<NMHDR*>(lp)));
        return TRUE;
    case WM_DRAWITEM:
        if (wp != kBrowserUpButton)
            return FALSE;
        DrawUpButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_LBUTTONDOWN:
        ShowFolderTree(false);
        return TRUE;
    case WM_SETTINGCHANGE:
        if (wp == 0x3002) {
            // The turned screen has another size: the dialog covers it again, then lays out.
            SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLG};
            SHInitDialog(&init);
            ApplyHeightLayout();
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Order matters here: m_dialog comes first because Item looks controls up through it, the lists
// get their columns and images before they are filled, and the layout runs last, once the texts
// and menu bar are in place.
void CFileBrowser::OnInitDialog(HWND dialog) {
    m_dialog = dialog;
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG | SHIDIF_SIPDOWN};
    SHInitDialog(&init);
    SetUpFonts();
    // The button sizes last only where ApplyHeightLayout does not know the screen height; the type
    // label is in no layout table and keeps the place set here.
    SetWindowPos(Item(IDCANCEL), nullptr, 0, 0, 54, 20, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(Item(kBrowserUpButton), nullptr, 0, 0, 25, 20, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(Item(kBrowserTypeLabel), nullptr, 3, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetDlgItemTextW(dialog, kBrowserNameLabel, m_labels[kLabelName]);
    SetDlgItemTextW(dialog, kBrowserTypeLabel, m_labels[kLabelType]);
    SetDlgItemTextW(dialog, kBrowserPathLabel, m_labels[kLabelPath]);
    SetDlgItemTextW(dialog, IDOK, m_labels[m_saveMode ? kLabelSave : kLabelOpen]);
    SetDlgItemTextW(dialog, IDCANCEL, m_labels[kLabelCancel]);
    RefreshFolderTitle();
    SetUpLists();
    // The bound i + 1 drops a trailing name that has no pattern. Entries keep this order, so combo
    // box index n stands for m_filters[2n] and its pattern at 2n + 1.
    for (size_t i = 0; i + 1 < m_filters.size(); i += 2)
        SendMessageW(Item(kBrowserTypeCombo), CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(m_filters[i])));
    SendMessageW(Item(kBrowserTypeCombo), CB_SETCURSEL, 0, 0);
    FillFileList(0);
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    bar.dwFlags = SHCMBF_EMPTYBAR;
    if (SHCreateMenuBar(&bar))
        m_menuBar = bar.hwndMB;
    ApplyHeightLayout();
}

void CFileBrowser::SetUpFonts() {
    m_controlFont = MakeTahoma(FW_NORMAL);
    m_buttonFont = MakeTahoma(FW_BOLD);
    for (HWND child = GetWindow(m_dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_controlFont), FALSE);
    for (int id : {IDOK, IDCANCEL})
        SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(m_buttonFont), FALSE);
}

void CFileBrowser::SetUpLists() {
    HWND tree = Item(kBrowserFolderTree);
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_treeImages));
    // The tree's user data carries the browser and is set before the procedure is swapped, so the
    // new procedure has it from its first message. The former procedure is kept for EndBrowser to
    // put back.
    SetWindowLongPtrW(tree, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_treeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FileBrowserTreeProc)));
    HWND list = Item(kBrowserFileList);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_ONECLICKACTIVATE,
                 LVS_EX_ONECLICKACTIVATE);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_listImages));
    InsertColumn(list, 0, LVCFMT_LEFT, 116, m_labels[kLabelName]);
    InsertColumn(list, 1, LVCFMT_RIGHT, 54, m_labels[kLabelSize]);
    InsertColumn(list, 2, LVCFMT_RIGHT, 55, m_labels[kLabelDate]);
}

void CFileBrowser::OnCommand(WORD id, WORD code) {
    switch (id) {
    case IDOK:
        OnOk();
        break;
    case IDCANCEL:
        EndBrowser(2);
        break;
    case kBrowserNameEdit:
        if (code == EN_SETFOCUS)
            SHSipPreference(m_dialog, SIP_UP);
        else if (code == EN_KILLFOCUS)
            SHSipPreference(m_dialog, SIP_DOWN);
        break;
    case kBrowserTypeCombo:
        if (code == CBN_SELCHANGE) {
            RedrawWindow(m_dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            FillFileList(CurrentType());
        }
        break;
    case kBrowserFolderCombo:
        if (code == CBN_SETFOCUS) {
            ShowFolderTree(true);
            // The tree takes the combo box's place: its own one-line list stays closed.
            PostMessageW(Item(kBrowserFolderCombo), CB_SHOWDROPDOWN, FALSE, 0);
        }
        break;
    case kBrowserUpButton:
        if (code == BN_CLICKED)
            OpenFolder(GetParentFolder(m_folder));
        break;
    default:
        break;
    }
}

// Stores the path and ends the dialog, or returns silently and leaves it open. Folder mode accepts
// only an empty name field and yields the shown folder; file mode needs a name.
void CFileBrowser::OnOk() {
    WCHAR typed[kMaxTypedName + 1] = {};
    GetDlgItemTextW(m_dialog, kBrowserNameEdit, typed, kMaxTypedName + 1);
    CString name(typed);
    if (m_folderMode) {
        if (!name.IsEmpty())
            return;
        m_result = WithTrailingSeparator(m_folder);
    } else {
        if (name.IsEmpty())
            return;
        m_result = JoinFolderAndName(m_folder, name);
    }
    EndBrowser(1);
}

// Undoes what start-up set while the controls still exist: EndDialog only marks the dialog for
// closing, and its windows go after the procedure returns. Cleared members keep a second call from
// restoring or destroying twice.
void CFileBrowser::EndBrowser(INT_PTR result) {
    HWND tree = Item(kBrowserFolderTree);
    if (m_treeProc)
        SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_treeProc));
    m_treeProc = nullptr;
    if (m_menuBar)
        DestroyWindow(m_menuBar);
    m_menuBar = nullptr;
    EndDialog(m_dialog, result);
    // The controls keep the fonts until the dialog goes; a stock font stands in meanwhile.
    for (HWND child = GetWindow(m_dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, 0, FALSE);
    DeleteObject(m_controlFont);
    DeleteObject(m_buttonFont);
    m_controlFont = m_buttonFont = nullptr;
}

LRESULT CFileBrowser::OnNotify(NMHDR* header) {
    if (!header)
        return 0;
    if (header->idFrom == kBrowserFileList) {
        if (header->code == LVN_GETDISPINFOW)
            OnListDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(header)->item);
        else if (header->code == LVN_ITEMACTIVATE)
            OnItemActivate(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    } else if (header->idFrom == kBrowserFolderTree) {
        if (header->code == TVN_SELCHANGEDW)
            OnTreeSelection(*reinterpret_cast<NMTREEVIEWW*>(header));
        else if (header->code == TVN_ITEMEXPANDINGW)
            OnTreeExpanding(*reinterpret_cast<NMTREEVIEWW*>(header));
    }
    return 0;
}

// Opens a folder or puts a file's name in the field, then posts OK. After a folder the field is
// empty, so in file mode OnOk does nothing and browsing goes on, while in folder mode it accepts
// that folder. After a file, file mode accepts it and folder mode does nothing.
void CFileBrowser::OnItemActivate(int index) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (index < 0 ||
        !SendMessageW(Item(kBrowserFileList), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return;
    const auto* record = reinterpret_cast<const FileRecord*>(item.lParam);
    if (!record)
        return;
    // OpenFolder refills the list and clears m_records, so record must not be read after this
    // call; the joined path is a separate string.
    if (record->kind == kFolderRecord)
        OpenFolder(JoinFolderAndName(m_folder, record->name));
    else
        SetDlgItemTextW(m_dialog, kBrowserNameEdit, record->name);
    PostMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(IDOK)));
}

// The list stores no texts or icons and asks for them here when it needs a cell. If the request
// carries no lParam, the record is read back from the item itself.
void CFileBrowser::OnListDisplayInfo(LVITEMW& item) {
    auto* record = reinterpret_cast<FileRecord*>(item.lParam);
    if (!record) {
        LVITEMW stored{};
        stored.mask = LVIF_PARAM;
        stored.iItem = item.iItem;
        SendMessageW(Item(kBrowserFileList), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&stored));
        record = reinterpret_cast<FileRecord*>(stored.lParam);
    }
    if (!record)
        return;
    switch (item.iSubItem) {
    case 0:
        CopyColumnText(item, record->name);
        if (item.mask & LVIF_IMAGE)
            item.iImage = ListIconOf(*record);
        break;
    case 1:
        CopyColumnText(item, record->sizeText);
        break;
    case 2:
        CopyColumnText(item, record->dateText);
        break;
    default:
        break;
    }
}

// Two caches spare work: the record remembers its own index, and m_listIconCache maps the system's
// icon number to an image in m_listImages. Twenty files that share one system icon add a single
// image.
int CFileBrowser::ListIconOf(FileRecord& record) {
    if (record.icon >= 0)
        return record.icon;
    SHFILEINFO info{};
    CString path = JoinFolderAndName(m_folder, record.name);
    if (!SHGetFileInfo(path, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
        return -1;
    auto cached = m_listIconCache.find(info.iIcon);
    if (cached == m_listIconCache.end()) {
        SHFILEINFO icon{};
        SHGetFileInfo(path, 0, &icon, sizeof icon, SHGFI_ICON | SHGFI_SMALLICON);
        int index = icon.hIcon ? ImageList_AddIcon(m_listImages, icon.hIcon) : -1;
        // ImageList_AddIcon copies the picture, so the handle from SHGetFileInfo must still be
        // destroyed here.
        if (icon.hIcon)
            DestroyIcon(icon.hIcon);
        cached = m_listIconCache.emplace(info.iIcon, index).first;
    }
    record.icon = cached->second;
    return record.icon;
}

// m_folder changes first because the title and the list both read it. The name field is cleared
// because its name was meant for the folder just left.
void CFileBrowser::OpenFolder(const CString& folder) {
    m_folder = folder;
    RefreshFolderTitle();
    FillFileList(CurrentType());
    SetDlgItemTextW(m_dialog, kBrowserNameEdit, L"");
}

void CFileBrowser::RefreshFolderTitle() {
    HWND combo = Item(kBrowserFolderCombo);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    CString title = GetFolderTitle(m_folder);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(title)));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

// CB_GETCURSEL gives -1 when nothing is selected, which counts as the first type.
int CFileBrowser::CurrentType() const {
    auto selected = SendMessageW(Item(kBrowserTypeCombo), CB_GETCURSEL, 0, 0);
    return selected < 0 ? 0 : static_cast<int>(selected);
}

// Returns the number of records, 0 for no match, or -1 when the type has no pattern or an item
// cannot be added.
int CFileBrowser::FillFileList(int type) {
    HWND list = Item(kBrowserFileList);
    // Items go before records, since each item's lParam points to a record; the icon cache goes
    // with the images whose indexes it holds.
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    m_records.clear();
    ImageList_RemoveAll(m_listImages);
    m_listIconCache.clear();
    // Type 1 gives position 3, the second pattern; with two pairs, type 2 gives 5 and is refused
    // by the size of 4.
    size_t patternAt = 2 * static_cast<size_t>(type) + 1;
    if (type < 0 || patternAt >= m_filters.size())
        return -1;
    m_records = FindFileRecords(m_folder, m_filters[patternAt]);
    if (m_records.empty())
        return 0;
    ShowWindow(list, SW_HIDE);
    for (size_t i = 0; i < m_records.size(); ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = LPSTR_TEXTCALLBACKW;
        item.iImage = I_IMAGECALLBACK;
        item.lParam = reinterpret_cast<LPARAM>(m_records[i].get());
        if (SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0) {
            MessageBoxW(m_dialog, L"Can't insert item", L"DDD", MB_OK);
            return -1;
        }
    }
    SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareListedRecords));
    ShowWindow(list, SW_SHOW);
    return static_cast<int>(m_records.size());
}
