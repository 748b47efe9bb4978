// The class library's windows driven headless through the test driver: message maps with
// reflection, the single-document template opening two documents in turn, a modal dialog ended
// from another thread, a property sheet whose OK reaches its pages, and the module-state switch.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/classlib/window_classes.h"
#include "platform/kernel/registry.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/resources/registration.h"

namespace {

using handheld::testing::Driver;
using handheld::testing::TempDevice;
using Entries = std::vector<std::string>;

// What the objects under test report, in order, from whichever thread.
class Log {
  public:
    // The lock makes the order of entries the order in which the calling threads got it.
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    // Hands over the entries and empties the log in one step under the lock, so an entry added
    // meanwhile goes to the next call and is not lost. Tests also use it just to drop what set-up
    // left behind.
    Entries take() {
        std::lock_guard lock(mutex_);
        return std::exchange(entries_, {});
    }

  private:
    std::mutex mutex_;
    Entries entries_;
};

// One log serves the whole process, so a test that compares entries clears it first; otherwise an
// earlier test's entries would count as its own.
Log& events() {
    static Log log;
    return log;
}

// A dialog template in memory: the style, no items, position and size 0, no menu, the default
// class, an empty title.
struct EmptyTemplate {
    // The dialog header takes 18 bytes: style, extended style, item count, then position and size.
    // Three zero words for menu, class and title follow, 24 bytes in all. Templates must start on
    // a DWORD boundary, hence the alignment.
    alignas(4) BYTE bytes[24] = {};
    // Stores the style low byte first, as the header expects: for WS_POPUP, 0x80000000, the 0x80
    // lands in bytes[3].
    explicit EmptyTemplate(DWORD style) {
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<BYTE>(style >> (8 * i));
    }
    // The pointer leads into this object, which must outlive the use of the template.
    LPCDLGTEMPLATE get() const { return reinterpret_cast<LPCDLGTEMPLATE>(bytes); }
};

// --- Message maps and reflection ---------------------------------------------------------

constexpr UINT kPlainId = 101;
constexpr UINT kOwnerDrawnId = 102;

// Logs the messages that its parent receives about it and reflects back to it. A draw-item call, a
// click and a notification each take a different route through the class library, so each has its
// own handler.
class RecordingButton : public CButton {
  public:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        events().add((dis->itemState & ODS_SELECTED) ? "draw pressed" : "draw released");
    }
    // Seen first, then passed on to the parent (FALSE).
    afx_msg BOOL OnReflectedClick() {
        events().add("reflected click");
        return FALSE;
    }
    // What is stored in result travels back through the parent to whoever sent WM_NOTIFY; the test
    // expects this 1 from SendMessage.
    afx_msg void OnGesture(NMHDR*, LRESULT* result) {
        events().add("reflected gesture");
        *result = 1;
    }
    DECLARE_MESSAGE_MAP()
};

// The EX form lets the handler's return value decide whether the parent hears of the click too.
// The plain notify form ends the matter at the button.
BEGIN_MESSAGE_MAP(RecordingButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
ON_NOTIFY_REFLECT(NM_RECOGNIZEGESTURE, OnGesture)
END_MESSAGE_MAP()

class HostWnd : public CWnd {
  public:
    RecordingButton plain;
    RecordingButton owner_drawn;

    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        // The base handles the message first, and its -1 is passed on because that value makes the
        // window's creation fail.
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        events().add("create");
        // The buttons are made while the host's own creation is still running, so both exist by
        // the time CreateEx returns to the test.
        plain.Create(L"Plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), this,
                     kPlainId);
        owner_drawn.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 60, 110, 90), this,
                           kOwnerDrawnId);
        return 0;
    }
    afx_msg void OnPlain() { events().add("command plain"); }
    afx_msg void OnOwnerDrawn() { events().add("command owner-drawn"); }
    afx_msg void OnRange(UINT id) { events().add("range " + std::to_string(id)); }
    afx_msg void OnLButtonDown(UINT, CPoint point) {
        events().add("down " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    // Logs and does not delete: the hosts in these tests are local variables, not heap objects
    // that end with their window.
    void PostNcDestroy() override { events().add("post nc destroy"); }
    DECLARE_MESSAGE_MAP()
};

// Both ends of the command range belong to it, so 510 would still reach OnRange and 511 does not.
BEGIN_MESSAGE_MAP(HostWnd, CWnd)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_BN_CLICKED(kPlainId, OnPlain)
ON_BN_CLICKED(kOwnerDrawnId, OnOwnerDrawn)
ON_COMMAND_RANGE(500, 510, OnRange)
END_MESSAGE_MAP()

TEST(ClassLibraryWindows, MessageMapsReflectionAndTheEndOfAWindow) {
    TempDevice device;
    Driver driver;
    events().take();
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                              nullptr));
    EXPECT_EQ(events().take(), Entries{"create"}); // the object saw its window's WM_CREATE
    EXPECT_EQ(CWnd::FromHandlePermanent(host.m_hWnd), &host);
    EXPECT_EQ(CWnd::FromHandlePermanent(host.plain.m_hWnd), &host.plain);
    // Lets the first paint and other queued work finish before the taps begin.
    driver.run_until_idle();

    // The first two points lie inside the two button rectangles, (10,10)-(110,40) and
    // (10,60)-(110,90). The third hits neither, so the host itself gets the press.
    struct Case {
        POINT tap;
        Entries expected;
    };
    const Case cases[] = {
        {{50, 25}, {"reflected click", "command plain"}},
        // Draw-item on press and on release, then the click: in this order.
        {{50, 75}, {"draw pressed", "draw released", "reflected click", "command owner-drawn"}},
        {{150, 200}, {"down 150,200"}},
    };
    for (const Case& c : cases) {
        events().take();
        driver.tap(c.tap.x, c.tap.y);
        driver.run_until_idle();
        Entries seen = events().take();
        // Repaints may add draw-item calls before the tap; the tap's own come last.
        ASSERT_GE(seen.size(), c.expected.size());
        // Keeps as many entries from the end as are expected: with five seen and four expected,
        // the first is skipped. The size check above keeps the start of this range inside the
        // list.
        Entries tail(seen.end() - static_cast<long>(c.expected.size()), seen.end());
        EXPECT_EQ(tail, c.expected) << "tap at " << c.tap.x << "," << c.tap.y;
    }

    host.SendMessage(WM_COMMAND, MAKEWPARAM(505, 0), 0);
    host.SendMessage(WM_COMMAND, MAKEWPARAM(511, 0), 0); // outside the range: nobody
    EXPECT_EQ(events().take(), Entries{"range 505"});

    // The notification goes to the host but names the button as its sender, and that is how the
    // host finds the object to reflect it to.
    NMHDR gesture{host.plain.m_hWnd, kPlainId, NM_RECOGNIZEGESTURE};
    EXPECT_EQ(host.SendMessage(WM_NOTIFY, kPlainId, reinterpret_cast<LPARAM>(&gesture)), 1);
    EXPECT_EQ(events().take(), Entries{"reflected gesture"});

    // Copied now because destroying the window resets m_hWnd to null, and the old values are
    // needed to look the handles up afterwards.
    HWND hwnd = host.m_hWnd;
    HWND button = host.plain.m_hWnd;
    EXPECT_TRUE(host.DestroyWindow());
    EXPECT_EQ(events().take(), Entries{"post nc destroy"});
    EXPECT_EQ(host.m_hWnd, nullptr);
    EXPECT_EQ(host.plain.m_hWnd, nullptr); // the children let go of their objects too
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(button), nullptr);
}

TEST(ClassLibraryWindows, DestroyingTheObjectDestroysItsWindowWithoutCallingBack) {
    TempDevice device;
    events().take();
    HWND hwnd = nullptr;
    {
        HostWnd host;
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        hwnd = host.m_hWnd;
        // Drops the create entry, so anything logged later can only come from the destruction.
        events().take();
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(events().take().empty()); // no PostNcDestroy into a half-destroyed object
}

TEST(ClassLibraryWindows, CenterWindowCentresOnTheParentOrTheScreen) {
    TempDevice device;
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP, 3, 4, 100, 60, nullptr, nullptr));
    top.CenterWindow();
    CRect rect;
    top.GetWindowRect(&rect);
    // (240 - 100) / 2 = 70 and (320 - 60) / 2 = 130; the position 3, 4 it was created at plays no
    // part.
    EXPECT_EQ(rect, CRect(70, 130, 170, 190)); // on the 240 by 320 screen
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, L"", WS_CHILD, 0, 0, 30, 21, top.m_hWnd, nullptr));
    child.CenterWindow();
    child.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, so the rectangle is moved into the parent's
    // before comparing.
    top.ScreenToClient(&rect);
    // Across, (100 - 30) / 2 = 35. Down, 60 - 21 leaves 39, split into 19 above and 20 below.
    EXPECT_EQ(rect, CRect(35, 19, 65, 40)); // the odd pixel goes to the right and bottom
    events().take();
}

// A control of a predefined class sees its own WM_CREATE, after the control's own handling.
class CreatingButton : public CButton {
  public:
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        // The base goes first, so the text length read next is that of a control already set up.
        int result = CButton::OnCreate(cs);
        events().add("button create " + std::to_string(GetWindowTextLength()));
        return result;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CreatingButton, CButton)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(ClassLibraryWindows, ControlObjectsSeeTheirOwnCreation) {
    TempDevice device;
    events().take();
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CreatingButton button;
    ASSERT_TRUE(button.Create(L"Caption", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 50, 20),
                              &host, 7));
    // The 7 in the entry is the length of Caption; the control id passed above merely has the same
    // value.
    EXPECT_EQ(events().take(), (Entries{"create", "button create 7"}));
    CString text;
    button.GetWindowText(text);
    EXPECT_EQ(text, CString(L"Caption"));
}

// --- The single-document template --------------------------------------------------------

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
  public:
    BOOL OnOpenDocument(LPCTSTR path) override {
        CString name(path);
        // Records whether a main window is already known when the document starts to open, since
        // code run while loading may ask for it.
        events().add("open " + narrow(name) + " main=" + (AfxGetMainWnd() ? "yes" : "no"));
        return CDocument::OnOpenDocument(path);
    }
    void Serialize(CArchive& ar) override {
        char text[16] = {};
        // Reads at most 15 bytes. The entry is built from the count returned, so a shorter file
        // adds no padding.
        UINT read = ar.Read(text, sizeof(text) - 1);
        events().add("read " + std::string(text, read));
    }
    // CDocument::OnOpenDocument calls this around the load, TRUE before Serialize and FALSE after
    // it, so the entries bracket the read.
    void SetModifiedFlag(BOOL modified) override {
        events().add(modified ? "modified" : "not modified");
        CDocument::SetModifiedFlag(modified);
    }
    // Narrows each character by a cast, which is enough for the ASCII paths used here.
    static std::string narrow(const CString& text) {
        std::string out;
        for (int i = 0; i < text.GetLength(); ++i)
            out += static_cast<char>(text[i]);
        return out;
    }
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
  public:
    // Adds no entry, so repaints cannot disturb the expected lists.
    void OnDraw(CDC* dc) override {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, 0x00C6C6C6);
    }
    void OnInitialUpdate() override { events().add("initial update"); }
};
IMPLEMENT_DYNCREATE(TestView, CView)

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)

constexpr UINT kOpenB = 600;
constexpr UINT kOpenMissing = 601;

class TestApp : public CWinApp {
  public:
    TestApp() : CWinApp(L"TestApp") {}
    // The order matters: the registry key decides where the profile settings are read from, and
    // OpenDocumentFile needs a registered template to make the document, frame and view. Without a
    // main window at the end the result is false, and the program stops before its message loop.
    BOOL InitInstance() override {
        SetRegistryKey(L"Zirk");
        LoadStdProfileSettings(4);
        // The application takes over the template and frees it, so nothing here deletes it.
        AddDocTemplate(new CSingleDocTemplate(0, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                              RUNTIME_CLASS(TestView)));
        OpenDocumentFile(L"\\a.dat");
        return m_pMainWnd != nullptr;
    }
    afx_msg void OnOpenB() { events().add(OpenDocumentFile(L"\\b.dat") ? "opened" : "failed"); }
    afx_msg void OnOpenMissing() {
        events().add(OpenDocumentFile(L"\\missing.dat") ? "opened" : "failed");
    }
    DECLARE_MESSAGE_MAP()
};

// The tests post these commands to the frame, whose class has no handler for them, so command
// routing carries them on to the application object.
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(kOpenB, OnOpenB)
ON_COMMAND(kOpenMissing, OnOpenMissing)
END_MESSAGE_MAP()

TEST(ClassLibraryDocuments, OneDocumentOpensTwoFilesInTurn) {
    TempDevice device;
    device.write_file(L"\\a.dat", "AAA");
    device.write_file(L"\\b.dat", "BB");
    events().take();
    // Must exist before AfxWinMain runs: that call is given no application and uses the one whose
    // constructor registered itself.
    TestApp app;
    Driver driver;
    driver.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
    ASSERT_TRUE(driver.program_running());
    // The frame is the main window while the document reads; the view hears of it after.
    EXPECT_EQ(events().take(), (Entries{"open \\a.dat main=yes", "modified", "read AAA",
                                        "not modified", "initial update"}));
    CWnd* frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    auto windows = driver.windows();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.front().hwnd, frame->m_hWnd);

    HWND frame_hwnd = frame->m_hWnd;
    // Posted, not sent, so the program's own message loop picks it up; the log is complete only
    // after run_until_idle.
    PostMessageW(frame_hwnd, WM_COMMAND, kOpenB, 0);
    driver.run_until_idle();
    // The template uses the one document again for the second file. The view gets another initial
    // update, and the frame's handle stays good for the commands that follow.
    EXPECT_EQ(events().take(), (Entries{"open \\b.dat main=yes", "modified", "read BB",
                                        "not modified", "initial update", "opened"}));
    // The same path again is read again.
    PostMessageW(frame_hwnd, WM_COMMAND, kOpenB, 0);
    driver.run_until_idle();
    EXPECT_EQ(events().take(), (Entries{"open \\b.dat main=yes", "modified", "read BB",
                                        "not modified", "initial update", "opened"}));
    // A file that cannot be opened leaves the open document and frame as they were.
    PostMessageW(frame_hwnd, WM_COMMAND, kOpenMissing, 0);
    driver.run_until_idle();
    // The open fails before the document is marked or Serialize runs, so there is neither a
    // modified nor a read entry.
    EXPECT_EQ(events().take(), (Entries{"open \\missing.dat main=yes", "not modified", "failed"}));
    EXPECT_TRUE(IsWindow(frame_hwnd));

    // Closing the main frame closes the document and ends the loop.
    PostMessageW(frame_hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_FALSE(IsWindow(frame_hwnd));
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    // The recent-file list went to the profile at exit, newest first.
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File1"), CString(L"\\b.dat"));
    EXPECT_EQ(app.GetProfileString(L"Recent File List", L"File2"), CString(L"\\a.dat"));
}

// --- Dialogs -----------------------------------------------------------------------------

class CountingDialog : public CDialog {
  public:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        events().add("init");
        // Set last, after the base has initialised the dialog, because the worker takes it as
        // leave to use the window.
        ready = true;
        return TRUE;
    }
    // Written by the dialog's thread and polled by the worker, hence atomic.
    std::atomic<bool> ready{false};
};

TEST(ClassLibraryDialogs, EndDialogFromAWorkerThread) {
    TempDevice device;
    events().take();
    // The dialog is given a pointer to this template, so it has to live until DoModal returns.
    EmptyTemplate empty(WS_POPUP);
    CountingDialog dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(empty.get()));
    std::atomic<bool> covered{false};
    // Started before DoModal, which blocks this thread until somebody ends the dialog. The wait is
    // limited to 5000 sleeps of a millisecond, so a dialog that never gets ready does not hold the
    // worker for good.
    std::thread worker([&] {
        // Waits (real time) for the dialog to be set up, then ends it from this thread.
        for (int i = 0; i < 5000 && !dialog.ready; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        CRect rect;
        if (dialog.m_hWnd)
            ::GetWindowRect(dialog.m_hWnd, &rect);
        covered = rect.Width() == GetSystemMetrics(SM_CXSCREEN) &&
                  rect.Height() >= GetSystemMetrics(SM_CYFULLSCREEN);
        dialog.EndDialog(7);
    });
    INT_PTR result = dialog.DoModal();
    // Joined before covered is read, and in any case before the thread object ends: destroying a
    // joinable std::thread terminates the program.
    worker.join();
    EXPECT_EQ(result, 7);
    // Initialised once, covering the screen below the caption line at least.
    EXPECT_EQ(events().take(), Entries{"init"});
    EXPECT_TRUE(covered);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(ClassLibraryDialogs, DialogWithoutTemplateIsRefused) {
    TempDevice device;
    CDialog dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    // The first dialog names no template at all; this one names an id that has no resource. Both
    // give -1 without a modal loop.
    CDialog missing(4711u);
    EXPECT_EQ(missing.DoModal(), -1);
}

// --- Property sheets ---------------------------------------------------------------------

// A page template as a resource of this program: an empty dialog 90 by 60 dialog units.
const EmptyTemplate kPageTemplate(WS_POPUP | WS_CAPTION);
// 176 is the id that RecordingPage passes to its base, so all pages here share this one template.
const handheld::resources::Entry kPageResources[] = {
    {nullptr, 5, nullptr, 176, kPageTemplate.bytes, sizeof(kPageTemplate.bytes)},
};

class RecordingPage : public CPropertyPage {
  public:
    // Just the pointer to the name is kept, so the text must outlive the page; the tests pass
    // literals.
    RecordingPage(const char* name) : CPropertyPage(176u), name_(name) {
        m_strCaption = CString(name);
    }
    // A page's dialog is made when the page is first shown, so this entry marks the moment its tab
    // came up.
    BOOL OnInitDialog() override {
        events().add(std::string("init ") + name_);
        return CPropertyPage::OnInitDialog();
    }
    void OnOK() override { events().add(std::string("ok ") + name_); }
    void OnCancel() override { events().add(std::string("cancel ") + name_); }

  private:
    const char* name_;
};

// Starts a program that consists of one modal sheet with two pages. The pages are declared before
// the sheet because it holds pointers to them, and all three live until DoModal returns. Its
// result becomes the exit code that the tests compare.
struct SheetRun {
    explicit SheetRun(Driver& driver) {
        driver.start([] {
            RecordingPage one("one");
            RecordingPage two("two");
            CPropertySheet sheet(L"Sheet");
            sheet.AddPage(&one);
            sheet.AddPage(&two);
            return static_cast<int>(sheet.DoModal());
        });
    }
};

// Finds the sheet by its title; null when there is no such window.
HWND sheet_window(Driver& driver) {
    auto found = driver.find_window(L"", std::wstring(L"Sheet"));
    return found ? found->hwnd : nullptr;
}

TEST(ClassLibrarySheets, OkReachesEveryPageThatWasShown) {
    TempDevice device;
    // In place before the program starts, since the first page loads its template while the sheet
    // opens, and declared before the driver so that it is released after it.
    handheld::resources::Registration resources(kPageResources, 1);
    events().take();
    Driver driver;
    SheetRun run(driver);
    // Just the first page has been made so far; the second waits for its tab.
    EXPECT_EQ(events().take(), Entries{"init one"});
    HWND sheet = sheet_window(driver);
    ASSERT_NE(sheet, nullptr);
    // The second tab, at the bottom of the screen, shows the second page.
    driver.tap(60, 312);
    driver.run_until_idle();
    EXPECT_EQ(events().take(), Entries{"init two"});
    PostMessageW(sheet, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDOK);
    // Both pages were shown, so both hear of OK, in the order they were added.
    EXPECT_EQ(events().take(), (Entries{"ok one", "ok two"}));
}

TEST(ClassLibrarySheets, PagesNeverShownHearNothing) {
    TempDevice device;
    handheld::resources::Registration resources(kPageResources, 1);
    events().take();
    Driver driver;
    SheetRun run(driver);
    HWND sheet = sheet_window(driver);
    ASSERT_NE(sheet, nullptr);
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDCANCEL);
    // The second page has no window yet, so the sheet leaves it out when it is cancelled.
    EXPECT_EQ(events().take(), (Entries{"init one", "cancel one"}));
}

// --- Module states -----------------------------------------------------------------------

TEST(ClassLibraryModules, ManageStateSwitchesResourcesForTheScopeAndThreadOnly) {
    HMODULE program = handheld::resources::program_module();
    // The library is found by the address of a function inside it. If that function were linked
    // into the program itself, both handles would be equal and the rest would prove nothing, hence
    // the assertion.
    HMODULE library = handheld::resources::module_of(reinterpret_cast<const void*>(&AfxWinMain));
    ASSERT_NE(library, program);
    EXPECT_EQ(AfxGetStaticModuleState(), AfxGetAppModuleState());
    EXPECT_EQ(AfxGetResourceHandle(), program);
    {
        // The switch lasts to the end of this block, where the macro's object puts the former
        // state back.
        AFX_MANAGE_STATE(handheld::classlib::module_state_of(library));
        EXPECT_EQ(AfxGetResourceHandle(), library);
        EXPECT_EQ(AfxGetInstanceHandle(), library);
        HMODULE elsewhere = nullptr;
        // The switch belongs to the thread that made it, so a new thread starts with the program's
        // state. The join makes its write to elsewhere visible before the comparison.
        std::thread other([&] { elsewhere = AfxGetResourceHandle(); });
        other.join();
        EXPECT_EQ(elsewhere, program);
        {
            // Called from the program's code, this gives the program's state even while the
            // library's is active. Leaving the inner block brings back the library's state and not
            // the default, so switches nest.
            AFX_MANAGE_STATE(AfxGetStaticModuleState());
            EXPECT_EQ(AfxGetResourceHandle(), program);
        }
        EXPECT_EQ(AfxGetResourceHandle(), library);
    }
    EXPECT_EQ(AfxGetResourceHandle(), program);
}

} // namespace
