/*
 * Runs the program on a thread of the test driver and lets a test work it through taps, menu
 * answers and window searches. The constructor prepares the device, a test may then write a
 * configuration, and Start creates the application and launches it. From there the accessors read
 * the live MFC objects directly, while the tapping helpers go through the driver and wait until
 * the program is idle. A menu answer is registered before the tap that needs it. The destructor
 * ends the program while the application object still exists.
 */
#include "tests/program_fixture.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/user/menus/menus.h"
#include "platform/user/window_manager.h"
#include "remote/app/device_set.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/model/replacing_file.h"
#include "tests/first_start.h"

namespace program_test {

std::wstring DevicePath(const std::wstring& name) {
    return std::wstring(kProgramFolder) + L"Devices\\" + name + L".qdv";
}

std::wstring ConfigurationPath() {
    return std::wstring(kProgramFolder) + L"ZirkRemote.cfg";
}

// SetUpFirstStart reports an error as text, and an empty text means success. A constructor cannot
// use the ASSERT macros, so a failure is recorded here and the test still goes on.
ProgramTest::ProgramTest() {
    EXPECT_EQ(SetUpFirstStart(device_), "");
}

std::unique_ptr<CDeviceSet> ReadConfiguration() {
    auto set = std::make_unique<CDeviceSet>();
    CFile file;
    // A file that does not open leaves the set as constructed. The archive is declared after the
    // file and in a narrower scope, so it is gone before the file closes.
    if (file.Open(ConfigurationPath().c_str(), CFile::modeRead)) {
        CArchive ar(&file, CArchive::load, 4096);
        set->Serialize(ar);
    }
    return set;
}

std::vector<CString> DeviceNames(const CDeviceSet& set) {
    std::vector<CString> names;
    // GetNext returns the element at `pos` and moves `pos` on; it becomes null after the last one.
    for (POSITION pos = set.GetDevices().GetHeadPosition(); pos;)
        names.push_back(set.GetDevices().GetNext(pos).m_name);
    return names;
}

std::vector<std::wstring> ListedNames(HWND list) {
    std::vector<std::wstring> names;
    for (int i = 0; i < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++i) {
        WCHAR text[64] = {};
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = 64;
        // The zeroed item asks for subitem 0, the first column. The buffer holds 63 characters and
        // the terminator, so a longer text comes back cut and would not match its full name in
        // ItemNamed.
        SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
        names.emplace_back(text);
    }
    return names;
}

int ItemNamed(HWND list, const std::wstring& name) {
    auto names = ListedNames(list);
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

namespace {

// Builds a set of its own and replaces only the file; the set of a program already running is not
// touched. Hints are only ever switched off here, otherwise the set's default stands.
void StoreConfiguration(std::initializer_list<const wchar_t*> devices, const wchar_t* current,
                        bool hints) {
    CDeviceSet set;
    for (const wchar_t* name : devices)
        set.Add(name);
    set.SetCurrentName(current);
    if (!hints)
        set.SetShowHints(FALSE);
    EXPECT_TRUE(StoreToFile(set, ConfigurationPath().c_str()));
}

} // namespace

void ProgramTest::WriteConfiguration(std::initializer_list<const wchar_t*> devices,
                                     const wchar_t* current) {
    StoreConfiguration(devices, current, true);
}

void ProgramTest::WriteQuietConfiguration(std::initializer_list<const wchar_t*> devices,
                                          const wchar_t* current) {
    StoreConfiguration(devices, current, false);
}

// Walks the window tree with an explicit stack, checking a window's direct children before going
// deeper. Hidden children are not returned but are still searched. The main frame must exist, so
// call this only after Start has succeeded.
HWND ProgramTest::FrameControl(UINT id) const {
    std::vector<HWND> pending{Frame()->m_hWnd};
    while (!pending.empty()) {
        HWND window = pending.back();
        pending.pop_back();
        for (const auto& child : handheld::user::child_windows(window)) {
            if (child.visible && GetDlgCtrlID(child.hwnd) == static_cast<int>(id))
                return child.hwnd;
            pending.push_back(child.hwnd);
        }
    }
    return nullptr;
}

// Takes the first match in the driver's window order. The thread check leaves out dialogs that
// belong to other threads.
HWND ProgramTest::TopDialog() const {
    for (auto& window : driver_.windows()) {
        if (window.class_name == L"Dialog" && window.thread == driver_.program_thread())
            return window.hwnd;
    }
    return nullptr;
}

std::pair<HWND, HWND> ProgramTest::OpenCreateDevice() {
    ChooseFromMenu(L"Manage devices...");
    HWND selection = TopDialog();
    EXPECT_TRUE(selection) << "Select device";
    if (!selection)
        return {nullptr, nullptr};
    TapWindow(GetDlgItem(selection, CSelectDeviceDlg::kCreateId));
    HWND create = TopDialog();
    EXPECT_NE(create, selection) << "Create device is on top";
    // When the tap opened nothing, TopDialog finds the selection dialog again; the second handle
    // is then null, so that a caller cannot mistake one dialog for the other.
    return {selection, create != selection ? create : nullptr};
}

// Looks at direct children only, and compares the class name without regard to case, as window
// class names are case-insensitive.
HWND ProgramTest::EnabledEdit(HWND dialog) {
    for (auto& child : handheld::user::child_windows(dialog)) {
        if (wcscasecmp(child.class_name.c_str(), L"Edit") == 0 && child.enabled)
            return child.hwnd;
    }
    return nullptr;
}

bool ProgramTest::ListeningShown() const {
    for (const auto& w : driver_.windows()) {
        for (const auto& child : handheld::user::child_windows(w.hwnd)) {
            if (child.text == L"Listening ...")
                return true;
        }
    }
    return false;
}

// The program has to end before the members go: they are destroyed in reverse order, driver_
// first, then app_, then device_, and the program's thread uses them.
ProgramTest::~ProgramTest() {
    StopProgram();
}

// Answers true without a main frame as well, which keeps StopProgram from posting WM_CLOSE through
// a null pointer. A modal dialog disables its owner, hence the test of the frame. The loop over
// the windows catches what leaves the frame enabled, such as a popup menu: a visible window of the
// program's thread that has no owner.
bool ProgramTest::ModalLoopRuns() const {
    CMainFrame* frame = Frame();
    if (!frame || !::IsWindowEnabled(frame->m_hWnd) || TopDialog())
        return true;
    for (const auto& window : driver_.windows()) {
        if (window.visible && window.thread == driver_.program_thread() &&
            window.hwnd != frame->m_hWnd && !window.owner)
            return true;
    }
    return false;
}

// Whether the test passed or not, the program ends before its objects go. Without a modal loop
// running it is closed as the shell closes a program, so that its windows and document go with
// it; with one (a test that failed with a dialog open), that would pull the frame from under the
// loop: a quit ends every modal loop, each passing it on, and then the program.
void ProgramTest::StopProgram() {
    if (driver_.program_running() && !ModalLoopRuns()) {
        // Posted rather than sent, so that this thread is not blocked inside the program's close
        // handling and the wait below can run out.
        PostMessageW(Frame()->m_hWnd, WM_CLOSE, 0, 0);
        driver_.wait_for_exit(kProgramEndLimit);
    }
    // Reached when a modal loop was running, or when the close did not end the program in time.
    if (driver_.program_running())
        driver_.stop(kProgramEndLimit);
    if (driver_.program_running()) {
        ADD_FAILURE() << "the program did not end: its objects are left as they are";
        // Destroyed under a thread that still runs, they would hide this failure under another.
        static_cast<void>(app_.release());
    }
    driver_.stop();
}

// The application object must exist before the thread runs, since AfxWinMain looks it up. For a
// restart, reset app_ after Exit and before this call: the assignment constructs the new object
// before it destroys the old one, so two would exist at once.
bool ProgramTest::Start() {
    app_ = std::make_unique<CQuilApp>();
    driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
    return driver_.program_running() && Frame() != nullptr;
}

bool ProgramTest::Exit() {
    Tap(kExitButton);
    return driver_.wait_for_exit();
}

// Null before Start, and also when the main window is not a CMainFrame. The runtime class check is
// what makes the cast valid; View and Document follow the same pattern, each building on the one
// before, so a null passes down the chain.
CMainFrame* ProgramTest::Frame() const {
    CWnd* main = app_ ? app_->m_pMainWnd : nullptr;
    return main && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main)
                                                             : nullptr;
}

CQuilView* ProgramTest::View() const {
    CMainFrame* frame = Frame();
    CView* view = frame ? frame->GetActiveView() : nullptr;
    return view && view->IsKindOf(RUNTIME_CLASS(CQuilView)) ? static_cast<CQuilView*>(view)
                                                            : nullptr;
}

CQuilDoc* ProgramTest::Document() const {
    CQuilView* view = View();
    CDocument* doc = view ? view->GetDocument() : nullptr;
    return doc && doc->IsKindOf(RUNTIME_CLASS(CQuilDoc)) ? static_cast<CQuilDoc*>(doc) : nullptr;
}

// Without a view it gives a readable placeholder, so a comparison in a test fails with a message
// instead of a crash.
CString ProgramTest::Caption() const {
    CQuilView* view = View();
    return view ? view->GetDeviceCaption() : CString(L"<no view>");
}

void ProgramTest::TapWindow(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    Tap(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// Recognises the panel by its size, 240 x 270 or the same turned, as it goes through the whole
// window tree; if several windows match, the last one visited counts.
void ProgramTest::HoldOnPanel(POINT portrait, const std::wstring& item) {
    RECT panel{};
    std::vector<HWND> pending{Frame()->m_hWnd};
    while (!pending.empty()) {
        HWND window = pending.back();
        pending.pop_back();
        for (const auto& child : handheld::user::child_windows(window)) {
            const RECT& r = child.rect;
            const SIZE size{r.right - r.left, r.bottom - r.top};
            if (child.visible &&
                ((size.cx == 240 && size.cy == 270) || (size.cx == 270 && size.cy == 240)))
                panel = r;
            pending.push_back(child.hwnd);
        }
    }
    // Leaves the function when no panel was found, before any answer is registered that a later
    // menu could use up by mistake.
    ASSERT_NE(panel.right, 0) << "the panel is shown";
    const bool portraitScreen = GetSystemMetrics(SM_CXSCREEN) == 240;
    // The quarter turn maps the portrait point (24, 45) to (45, 240 - 24) = (45, 216), relative to
    // the panel's corner.
    const POINT at = portraitScreen ? portrait : POINT{portrait.y, 240 - portrait.x};
    // Both answers are in place before the tap, because Tap returns only once the program has
    // handled it, gesture and menu included.
    driver_.respond(L"popup_menu", handheld::menus::choose(item));
    driver_.respond(L"gesture", [](const handheld::responders::Prompt&) { return 1; });
    Tap(POINT{panel.left + at.x, panel.top + at.y});
}

void ProgramTest::ChooseFromMenu(const std::wstring& item) {
    driver_.respond(L"popup_menu", handheld::menus::choose(item));
    Tap(kMenuButton);
}

HWND ProgramTest::SettingsSheet() const {
    auto sheet = driver_.find_window(L"", std::wstring(L"Settings"));
    return sheet ? sheet->hwnd : nullptr;
}

// Hidden pages are skipped, so a control is found only after ShowSettingsPage has brought its page
// up.
HWND ProgramTest::SettingsControl(UINT id) const {
    for (const auto& page : handheld::user::child_windows(SettingsSheet())) {
        if (page.visible) {
            if (HWND control = GetDlgItem(page.hwnd, static_cast<int>(id)))
                return control;
        }
    }
    return nullptr;
}

void ProgramTest::ShowSettingsPage(int index) {
    // The tabs are 40 wide in their strip along the sheet's bottom, above its command bar.
    for (const auto& child : handheld::user::child_windows(SettingsSheet())) {
        if (child.class_name == L"ClassLibSheetTabs") {
            // Hits the middle of a tab: index 0 is 20 from the strip's left edge, index 2 is 20 +
            // 40 * 2 = 100.
            Tap(POINT{child.rect.left + 20 + 40 * index, (child.rect.top + child.rect.bottom) / 2});
            return;
        }
    }
    ADD_FAILURE() << "the settings sheet has no tabs";
}

} // namespace program_test
