// The panel library's exported functions and the one loaded file behind them. Every export
// switches to the library's module state for its length, so dialogs, bitmaps and windows come
// from the library's own resources.
#include "ccf/pandel.h"

#include <memory>

#include "ccf/ccf_file.h"
#include "ccf/ccf_mapped_file.h"
#include "ccf/ccf_screen.h"

namespace {

// One loaded file per process: released in the reverse order of loading.
struct Loaded {
    std::unique_ptr<CWnd> host;
    CCFMappedFile file;
    std::unique_ptr<CCFFile> tree;
    std::unique_ptr<CCFScreen> screen;
};

Loaded& State() {
    // Allocated once and not deleted, so no destructor runs at process exit on windows that may be
    // gone by then. CCFDeinitUI does the releasing, and the emptied struct serves the next
    // CCFInitUI.
    static Loaded* loaded = new Loaded;
    return *loaded;
}

} // namespace

int WINAPI CCFDeinitUI() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    Loaded& s = State();
    // The screen goes first because it keeps a plain pointer to the tree. Its window is destroyed
    // while the object is still whole, so the overridden DestroyWindow takes the children's
    // windows down too.
    if (s.screen) {
        s.screen->DestroyWindow();
        s.screen.reset();
    }
    s.file.Close();
    s.tree.reset();
    if (s.host) {
        // ~CWnd would destroy a window it is still attached to, and this one belongs to the
        // program.
        s.host->Detach();
        s.host.reset();
    }
    return 0;
}

int WINAPI CCFInitUI(HWND parent, LPCWSTR path, int showControlPanel) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Starts from an empty state. What a failing return below leaves behind, such as the attached
    // host, stays until the next CCFInitUI or CCFDeinitUI.
    CCFDeinitUI();
    Loaded& s = State();
    s.host = std::make_unique<CWnd>();
    if (!s.host->Attach(parent))
        return 0;
    switch (s.file.Open(path)) {
    case CCFMappedFile::OpenResult::kCannotOpen:
        return -1;
    case CCFMappedFile::OpenResult::kCannotMap:
        return 0;
    case CCFMappedFile::OpenResult::kOpened:
        break;
    }
    s.tree = CreateCCFFile(s.file.Data(), s.file.Size());
    if (!s.tree)
        return 0;
    s.screen = std::make_unique<CCFScreen>(s.tree.get(), showControlPanel != 0);
    return s.screen->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                            CRect(0, 0, 0, 0), s.host.get(), 0);
}

int WINAPI CCFCanShowFile(LPCWSTR path) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CCFMappedFile file;
    if (file.Open(path) != CCFMappedFile::OpenResult::kOpened)
        return 0;
    // Declared after file, so it is destroyed before the mapping it was built from. One valid
    // first element is enough.
    std::unique_ptr<CCFFile> tree = CreateCCFFile(file.Data(), file.Size());
    return tree && tree->NewListIterator()->IsValid() ? 1 : 0;
}

int WINAPI CCFMakeDeviceAndMacroNameList(CCFAddNameCallback add) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const Loaded& s = State();
    if (!s.tree)
        return 0;
    // A null callback lists nothing, yet the result still tells whether a file is loaded. The
    // iterator walks the loaded tree, so the callback must not load or release a file.
    if (add)
        for (auto it = s.tree->NewListIterator(); it->IsValid(); it->Next()) {
            const std::wstring name = it->Current()->Name().ToWide();
            add(name.c_str());
        }
    return 1;
}

CCFChangeDeviceCallback WINAPI CCFSetChangeDeviceCallback(CCFChangeDeviceCallback callback) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Kept outside Loaded, so it outlasts the loading and releasing of files. The export returns
    // the callback just stored, not the previous one.
    SetCCFChangeDeviceCallback(callback);
    return callback;
}

int WINAPI CCFShowHomeDeviceOrMacro() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const Loaded& s = State();
    return s.screen && s.screen->ShowHome() ? 1 : 0;
}

void WINAPI CCFShowDeviceOrMacro(LPCWSTR name) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const Loaded& s = State();
    if (s.screen && name)
        s.screen->ShowByName(CString(name));
}

int WINAPI CCFShowDevicePriorPanel() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const Loaded& s = State();
    return s.screen && s.screen->ShowPriorPanel() ? 1 : 0;
}

int WINAPI CCFShowDeviceNextPanel() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const Loaded& s = State();
    return s.screen && s.screen->ShowNextPanel() ? 1 : 0;
}
