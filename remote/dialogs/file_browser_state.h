// The file browser's state while it runs: the records it lists, its image lists and icon caches,
// its template and the folder it shows. One object per call.
#pragma once

#include <map>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/files.h"
#include "platform/user/resources/icons.h"
#include "remote/dialogs/dialog_item_template.h"
#include "remote/dialogs/file_records.h"

// Control ids of the dialog.
constexpr int kBrowserNameLabel = 50000;
constexpr int kBrowserTypeLabel = 50001;
constexpr int kBrowserPathLabel = 50002;
constexpr int kBrowserFileList = 50004;
constexpr int kBrowserNameEdit = 50005;
constexpr int kBrowserTypeCombo = 50006;
constexpr int kBrowserFolderCombo = 50007;
constexpr int kBrowserUpButton = 50008;
constexpr int kBrowserFolderTree = 50009;

enum BrowserLabel {
    kLabelName,
    kLabelType,
    kLabelPath,
    kLabelOpen,
    kLabelSave,
    kLabelCancel,
    kLabelSize,
    kLabelDate,
    kLabelCount
};

// The folder tree's replacement procedure while the browser runs.
LRESULT CALLBACK FileBrowserTreeProc(HWND tree, UINT msg, WPARAM wp, LPARAM lp);

class CFileBrowser {
  public:
    CFileBrowser(HINSTANCE instance, HWND owner);
    virtual ~CFileBrowser();
    CFileBrowser(const CFileBrowser&) = delete;
    CFileBrowser& operator=(const CFileBrowser&) = delete;

    // Runs the dialog; 1 when a path was chosen (GetResult), 2 when cancelled or not shown.
    INT_PTR RunDialog(LPCWSTR initialFolder, LPCWSTR filters, BOOL saveMode, BOOL folderMode,
                      const LPCWSTR labels[kLabelCount]);
    const CString& GetResult() const { return m_result; }

    // The dialog's and the tree's procedures reach the state through these.
    INT_PTR OnMessage(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnTreeMessage(HWND tree, UINT msg, WPARAM wp, LPARAM lp);

  private:
    void BuildItems(BOOL saveMode);
    void OnInitDialog(HWND dialog);
    void SetUpFonts();
    void SetUpLists();
    void OnCommand(WORD id, WORD code);
    void OnOk();
    void EndBrowser(INT_PTR result);
    LRESULT OnNotify(NMHDR* header);
    void OnItemActivate(int item);
    void OnListDisplayInfo(LVITEMW& item);
    void OpenFolder(const CString& folder);
    void RefreshFolderTitle();
    int FillFileList(int type);
    int CurrentType() const;
    int ListIconOf(FileRecord& record);

    void ShowFolderTree(bool show);
    void FillTreeLevel(HTREEITEM item);
    HTREEITEM InsertTreeItem(const CString& path);
    HTREEITEM FindTreeItem(const CString& path) const;
    CString GetItemPath(HTREEITEM item) const;
    CString GetTreeItemText(HTREEITEM item) const;
    void OnTreeSelection(const NMTREEVIEWW& change);
    void OnTreeExpanding(const NMTREEVIEWW& change);

    void ApplyHeightLayout();
    void PlaceTree();
    void DrawUpButton(const DRAWITEMSTRUCT& draw) const;
    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }

    CString m_result;
    HINSTANCE m_instance;
    HWND m_owner;
    std::vector<CDialogItemTemplate> m_items;
    CString m_folder;
    std::vector<CString> m_filters;
    FileRecordList m_records;
    HIMAGELIST m_listImages;
    HIMAGELIST m_treeImages;
    BOOL m_saveMode = FALSE;
    BOOL m_folderMode = FALSE;
    std::map<int, int> m_listIconCache;
    std::map<int, int> m_treeIconCache;
    CString m_labels[kLabelCount];
    WNDPROC m_treeProc = nullptr;
    HWND m_menuBar = nullptr;
    HWND m_dialog = nullptr;
    HFONT m_controlFont = nullptr;
    HFONT m_buttonFont = nullptr;
};
