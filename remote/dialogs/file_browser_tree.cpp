// The file browser's folder tree: filled one level at a time as folders open, shown over the
// folder list while the user picks a folder.
#include <cstring>

#include "platform/shell/shell.h"
#include "remote/dialogs/browser_paths.h"
#include "remote/dialogs/file_browser_state.h"

namespace {

// Item parameter that OnTreeExpanding sets once it has put the real subfolders under a folder. An
// item carrying it is not read from disk again until ShowFolderTree rebuilds the tree.
constexpr LPARAM kTreeItemFilled = 1;
constexpr LPCWSTR kPlaceholder = L"Empty";

bool IsSeparator(WCHAR c) {
    return c == L'\\' || c == L'/';
}

// The components of a path, without empty ones.
std::vector<CString> SplitPath(const CString& path) {
    std::vector<CString> parts;
    int start = 0;
    for (int i = 0; i <= path.GetLength(); ++i) {
        // The index runs one past the last character, so the end of the path closes the final
        // component as a separator would. "\a\\b" gives "a" and "b": the empty pieces fail the
        // test i > start.
        if (i == path.GetLength() || IsSeparator(path[i])) {
            if (i > start)
                parts.push_back(path.Mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Calls back with the name of every folder directly inside the folder.
template <typename Visit> void ForEachSubfolder(const CString& folder, Visit visit) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(JoinFolderAndName(folder, L"*"), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    // The first entry is already in the buffer when the search opens, so it is visited before the
    // next one is asked for.
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            visit(CString(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The relation in "how" decides where the step goes; for the root and the selected item no
// starting item is needed. Null means there is no such item, which is what ends the walks over
// siblings and parents.
HTREEITEM TreeNext(HWND tree, HTREEITEM item, WPARAM how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

} // namespace

// Reaches the browser through the window's user data, which ShowFolderTree stores. A message that
// arrives while it is still null gets the default window handling.
LRESULT CALLBACK FileBrowserTreeProc(HWND tree, UINT msg, WPARAM wp, LPARAM lp) {
    auto* browser = reinterpret_cast<CFileBrowser*>(GetWindowLongPtrW(tree, GWLP_USERDATA));
    return browser ? browser->OnTreeMessage(tree, msg, wp, lp) : DefWindowProcW(tree, msg, wp, lp);
}

// Closes the tree when it loses the focus or when the user taps the label of the folder already
// selected. Such a tap changes no selection, so OnTreeSelection could not close it. The message is
// passed on in either case, after the tree has been emptied.
LRESULT CFileBrowser::OnTreeMessage(HWND tree, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC own = m_treeProc;
    bool hide = msg == WM_KILLFOCUS;
    if (msg == WM_LBUTTONDOWN) {
        HTREEITEM selected = TreeNext(tree, nullptr, TVGN_CARET);
        RECT text{};
        std::memcpy(&text, &selected, sizeof selected); // the item goes in the rectangle
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // TRUE asks for the bounds of the text alone, so a tap on the item's icon or expand button
        // does not close the tree.
        hide = selected &&
               SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text)) &&
               PtInRect(&text, at);
    }
    if (hide)
        ShowFolderTree(false);
    return own ? CallWindowProcW(own, tree, msg, wp, lp) : DefWindowProcW(tree, msg, wp, lp);
}

// Empties the tree whether it is to be shown or hidden, so each showing reads the folders afresh.
// When shown, it fills the top level, opens the way down to m_folder and selects it.
void CFileBrowser::ShowFolderTree(bool show) {
    HWND tree = Item(kBrowserFolderTree);
    if (!tree)
        return;
    SetWindowLongPtrW(tree, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The cache holds indexes into this image list, so both are cleared together; an entry left
    // behind would name an image that is gone.
    ImageList_RemoveAll(m_treeImages);
    m_treeIconCache.clear();
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    if (!show) {
        ShowWindow(tree, SW_HIDE);
        return;
    }
    ForEachSubfolder(L"", [&](const CString& name) {
        CString path = L"\\" + name;
        // The folder goes in before its placeholder, because InsertTreeItem finds the parent by
        // looking its path up in the tree.
        InsertTreeItem(path);
        InsertTreeItem(JoinFolderAndName(path, kPlaceholder));
    });
    PlaceTree();
    ShowWindow(tree, SW_SHOW);
    // Opens the ancestors from the outside in: for "\a\b\c" the loop stops at the separators at 2
    // and 4 and expands "\a", then "\a\b". Each expansion loads the children among which the next
    // lookup searches, so the first failure ends the loop. Starting at 1 skips the leading
    // separator.
    for (int i = 1; i < m_folder.GetLength(); ++i) {
        if (!IsSeparator(m_folder[i]))
            continue;
        HTREEITEM item = FindTreeItem(m_folder.Left(i));
        if (!item || !SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item)))
            break;
    }
    // A selection made by message is not reported as TVC_BYMOUSE, so OnTreeSelection ignores it
    // and the tree stays open.
    if (HTREEITEM current = FindTreeItem(m_folder))
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(current));
    ShowWindow(tree, SW_SHOW);
    // The tree needs the focus for WM_KILLFOCUS to close it when the user goes elsewhere.
    SetFocus(tree);
}

// Adds the last component of the path below the item of the rest: "\a\b" is cut at 3 into the
// parent "\a" and the text "b". With no parent path, or one that is not in the tree, the item goes
// to the top level.
HTREEITEM CFileBrowser::InsertTreeItem(const CString& path) {
    int cut = path.GetLength();
    while (cut > 0 && !IsSeparator(path[cut - 1]))
        --cut;
    CString parentPath = cut > 0 ? path.Left(cut - 1) : CString();
    HTREEITEM parent = parentPath.IsEmpty() ? nullptr : FindTreeItem(parentPath);
    CString text = path.Mid(cut);
    int image = -1;
    SHFILEINFO info{};
    UINT flags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES;
    // With SHGFI_USEFILEATTRIBUTES the shell goes by the directory attribute instead of looking at
    // the disk, so the placeholder's path, which names no real folder, gets an icon as well.
    if (SHGetFileInfo(path, FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags)) {
        // The system's icon index serves only as a key. Folders with the same icon share one image
        // in m_treeImages, and a failed fetch is remembered as -1, so it is not tried again for
        // each folder.
        auto cached = m_treeIconCache.find(info.iIcon);
        if (cached == m_treeIconCache.end()) {
            SHFILEINFO icon{};
            SHGetFileInfo(path, FILE_ATTRIBUTE_DIRECTORY, &icon, sizeof icon,
                          SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
            int index = icon.hIcon ? ImageList_AddIcon(m_treeImages, icon.hIcon) : -1;
            // The image list keeps its own copy, so the icon must be destroyed here.
            if (icon.hIcon)
                DestroyIcon(icon.hIcon);
            cached = m_treeIconCache.emplace(info.iIcon, index).first;
        }
        image = cached->second;
    }
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
    insert.item.iImage = insert.item.iSelectedImage = image;
    return reinterpret_cast<HTREEITEM>(SendMessageW(Item(kBrowserFolderTree), TVM_INSERTITEMW, 0,
                                                    reinterpret_cast<LPARAM>(&insert)));
}

// Only a path whose every component names an item gives that item: a partial match would
// select, and open, a folder the user did not choose.
HTREEITEM CFileBrowser::FindTreeItem(const CString& path) const {
    HWND tree = Item(kBrowserFolderTree);
    std::vector<CString> parts = SplitPath(path);
    if (parts.empty())
        return nullptr;
    HTREEITEM level = TreeNext(tree, nullptr, TVGN_ROOT);
    HTREEITEM matched = nullptr;
    // Each component is sought among the siblings of one level, ignoring case, and the search then
    // moves to the match's children. A folder not yet opened holds just its placeholder, so paths
    // below it are not found until it has been expanded.
    for (const CString& part : parts) {
        HTREEITEM item = level;
        while (item && GetTreeItemText(item).CompareNoCase(part) != 0)
            item = TreeNext(tree, item, TVGN_NEXT);
        if (!item)
            return nullptr;
        matched = item;
        level = TreeNext(tree, item, TVGN_CHILD);
    }
    return matched;
}

CString CFileBrowser::GetTreeItemText(HTREEITEM item) const {
    WCHAR text[MAX_PATH] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT | TVIF_HANDLE;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = MAX_PATH;
    SendMessageW(Item(kBrowserFolderTree), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

CString CFileBrowser::GetItemPath(HTREEITEM item) const {
    CString path;
    // Climbs from the item to the top level, putting each name in front: "\c", "\b\c", "\a\b\c". A
    // null item gives an empty path.
    for (; item; item = TreeNext(Item(kBrowserFolderTree), item, TVGN_PARENT))
        path = L"\\" + GetTreeItemText(item) + path;
    return path;
}

void CFileBrowser::OnTreeSelection(const NMTREEVIEWW& change) {
    if (change.action != TVC_BYMOUSE)
        return;
    // The path is read before the tree is hidden, since hiding deletes the items it is built from.
    CString path = GetItemPath(change.itemNew.hItem);
    if (!path.IsEmpty())
        m_folder = path;
    ShowFolderTree(false);
    RefreshFolderTitle();
    FillFileList(CurrentType());
}

void CFileBrowser::OnTreeExpanding(const NMTREEVIEWW& change) {
    HWND tree = Item(kBrowserFolderTree);
    HTREEITEM item = change.itemNew.hItem;
    TVITEMW state{};
    state.mask = TVIF_PARAM | TVIF_HANDLE;
    state.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&state));
    if (state.lParam == kTreeItemFilled)
        return;
    // The placeholder is the first child only until real folders are added, so it is removed
    // before they are inserted.
    if (HTREEITEM placeholder = TreeNext(tree, item, TVGN_CHILD))
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(placeholder));
    CString path = GetItemPath(item);
    ForEachSubfolder(path, [&](const CString& name) {
        CString child = JoinFolderAndName(path, name);
        InsertTreeItem(child);
        InsertTreeItem(JoinFolderAndName(child, kPlaceholder));
    });
    // The folder is marked even when no subfolder was found, so opening it again does not repeat
    // the search.
    state.mask = TVIF_PARAM | TVIF_HANDLE;
    state.lParam = kTreeItemFilled;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&state));
}
