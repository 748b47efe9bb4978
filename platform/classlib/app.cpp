/*
 * Runs the application object and its threads. A per-thread pointer ties the running thread to its
 * CWinThread, and the global helpers answer from it. AfxWinMain takes the application through
 * InitApplication, InitInstance, Run and ExitInstance, while ThreadEntry does the matching job for
 * threads started by CreateThread. Run alternates idle calls with PumpMessage, which offers a
 * message to PreTranslateMessage before dispatching it. The application also owns the document
 * templates and the recent-file list; that list goes through the application's profile methods, so
 * SetRegistryKey has to come before LoadStdProfileSettings for stored paths to be found.
 */
#include "platform/classlib/app.h"

#include "platform/classlib/doc_template.h"
#include "platform/classlib/document.h"
#include "platform/kernel/registry.h"
#include "platform/user/resources/resources.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Set by the CWinApp constructor, AfxWinMain or ThreadEntry; a thread started in another way keeps
// null here.
thread_local CWinThread* this_thread = nullptr;

// Runs at idle, after a thread procedure returns and on exit, so a temporary wrapper object must
// not be kept across a return to the message loop.
void drop_temporaries() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

} // namespace

CWinThread* AfxGetThread() {
    return this_thread;
}

CWnd* AfxGetMainWnd() {
    CWinThread* thread = AfxGetThread();
    return thread ? thread->GetMainWnd() : nullptr;
}

// Threads.
CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param)
    : m_pfnThreadProc(proc), m_pThreadParams(param) {}

// Closing the handle does not end a thread that is still running. The pointer is cleared only when
// it names this object, so a delete made from another thread leaves that thread's own entry alone.
CWinThread::~CWinThread() {
    if (m_hThread)
        CloseHandle(m_hThread);
    if (this_thread == this)
        this_thread = nullptr;
}

// FALSE sends ThreadEntry straight to ExitInstance; a user-interface thread class has to override
// this and return TRUE to get its message loop.
BOOL CWinThread::InitInstance() {
    return FALSE;
}

CWnd* CWinThread::GetMainWnd() {
    return m_pMainWnd;
}

BOOL CWinThread::IsIdleMessage(MSG* msg) {
    // Paint and timer messages come only when nothing else is queued; they do not restart the
    // idle work.
    return msg->message != WM_PAINT && msg->message != WM_TIMER;
}

// One idle round is two calls: count 0 returns TRUE to be called again, count 1 drops the
// temporaries and returns FALSE. An override that never returns FALSE keeps the thread spinning
// while its queue is empty.
BOOL CWinThread::OnIdle(LONG count) {
    if (count >= 1) {
        drop_temporaries();
        return FALSE;
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* msg) {
    CWnd* main = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, msg))
        return TRUE;
    // A message of a window outside the main window's tree (a modeless dialog) still passes
    // the main window.
    if (main && main->m_hWnd && msg->hwnd) {
        HWND top = msg->hwnd;
        // Climbs to the first window without WS_CHILD. For an edit control in a modeless dialog
        // that is the dialog, so the main window still gets its look. When the climb ends at the
        // main window, the tree walk has already asked it, and asking again would handle the
        // message twice.
        while (::GetWindowLongW(top, GWL_STYLE) & WS_CHILD) {
            HWND parent = ::GetParent(top);
            if (!parent)
                break;
            top = parent;
        }
        if (top != main->m_hWnd)
            return main->PreTranslateMessage(msg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    // GetMessageW gives 0 for WM_QUIT and -1 on failure, and both end the loop. WM_QUIT stays in
    // m_msgCur, where ExitInstance finds the exit code in wParam.
    if (GetMessageW(&m_msgCur, nullptr, 0, 0) <= 0)
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        TranslateMessage(&m_msgCur);
        DispatchMessageW(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idle_count = 0;
    MSG peek;
    for (;;) {
        // PM_NOREMOVE leaves the message for PumpMessage to take. Once OnIdle returns FALSE, the
        // thread blocks inside PumpMessage until something arrives.
        while (idle && !PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idle_count++))
                idle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idle_count = 0;
            }
        } while (PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinThread::ExitInstance() {
    drop_temporaries();
    return static_cast<int>(m_msgCur.wParam);
}

DWORD WINAPI CWinThread::ThreadEntry(LPVOID self) {
    auto* thread = static_cast<CWinThread*>(self);
    // Set before any thread code runs, because the procedure or InitInstance may call
    // AfxGetThread.
    this_thread = thread;
    UINT code = 0;
    if (thread->m_pfnThreadProc) {
        code = thread->m_pfnThreadProc(thread->m_pThreadParams);
        // A thread with a procedure never reaches ExitInstance, so its temporaries are dropped
        // here.
        drop_temporaries();
    } else if (thread->InitInstance()) {
        code = static_cast<UINT>(thread->Run());
    } else {
        code = static_cast<UINT>(thread->ExitInstance());
    }
    this_thread = nullptr;
    // The result is already in a local, since the object may be gone after this. Code that needs
    // the object after the thread ends has to clear m_bAutoDelete first.
    if (thread->m_bAutoDelete)
        delete thread;
    return code;
}

BOOL CWinThread::CreateThread(DWORD flags, UINT stack_size) {
    // The handle is kept after the thread ends, so one object can start only one thread.
    if (m_hThread)
        return FALSE;
    // Created suspended whatever the caller asked for, so that m_hThread and m_nThreadID are
    // stored before the thread's code can read them.
    m_hThread = ::CreateThread(nullptr, stack_size, &CWinThread::ThreadEntry, this,
                               flags | CREATE_SUSPENDED, &m_nThreadID);
    if (!m_hThread)
        return FALSE;
    if (!(flags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

DWORD CWinThread::ResumeThread() {
    return ::ResumeThread(m_hThread);
}

int CWinThread::GetThreadPriority() const {
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int priority) {
    return ::SetThreadPriority(m_hThread, priority);
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stack_size,
                           DWORD flags, void*) {
    if (!proc)
        return nullptr;
    auto* thread = new CWinThread(proc, param);
    // Suspended until the priority is set; a running thread could also finish and delete the
    // object while it is still used here. On failure there is no thread to delete it, so this
    // function does.
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stack_size)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    // A caller that passed CREATE_SUSPENDED can still change the object before resuming it.
    // Otherwise the returned pointer is good only until the thread ends, unless m_bAutoDelete is
    // cleared.
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

CWinThread* AfxBeginThread(CRuntimeClass* thread_class, int priority, UINT stack_size, DWORD flags,
                           void*) {
    // This check is what makes the downcast below valid. An object made without a thread procedure
    // takes the InitInstance and Run path in ThreadEntry.
    if (!thread_class || !thread_class->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    auto* thread = static_cast<CWinThread*>(thread_class->CreateObject());
    if (!thread)
        return nullptr;
    if (!thread->CreateThread(flags | CREATE_SUSPENDED, stack_size)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(priority);
    if (!(flags & CREATE_SUSPENDED))
        thread->ResumeThread();
    return thread;
}

// The application.
CWinApp::CWinApp(LPCTSTR app_name) {
    // The module is looked up from the object's own address, so where the object lives decides
    // which module state it registers with.
    HMODULE module = handheld::resources::module_of(this);
    m_pModuleState = handheld::classlib::module_state_of(module);
    m_pModuleState->m_pCurrentWinApp = this;
    m_hInstance = m_pModuleState->m_hCurrentInstanceHandle;
    if (app_name)
        m_pszAppName = KeepText(app_name);
    m_bAutoDelete = FALSE;
    m_nThreadID = GetCurrentThreadId();
    this_thread = this;
}

CWinApp::~CWinApp() {
    // Templates passed to AddDocTemplate belong to the application, so they must come from new and
    // not be deleted elsewhere. GetNext moves pos on before the delete.
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    m_templateList.RemoveAll();
    delete m_pRecentFileList;
    if (m_pModuleState && m_pModuleState->m_pCurrentWinApp == this)
        m_pModuleState->m_pCurrentWinApp = nullptr;
    if (this_thread == this)
        this_thread = nullptr;
}

// The name members are bare pointers into this list. Entries are not removed while the application
// lives, so setting a name again adds another copy and leaves older pointers valid.
LPCTSTR CWinApp::KeepText(const CString& text) {
    POSITION pos = m_keptTexts.AddTail(text);
    return m_keptTexts.GetAt(pos);
}

// A name given to the constructor wins. AfxWinMain calls this before InitInstance, so m_pszAppName
// is ready when InitInstance calls SetRegistryKey.
BOOL CWinApp::InitApplication() {
    if (!m_pszAppName) {
        CString title;
        wchar_t buffer[256] = {};
        // The application's title string (the class library's id), else the module's name.
        if (LoadStringW(m_hInstance, 0xE000, buffer, 256) > 0)
            title = buffer;
        else
            title = m_pModuleState->m_strAppName;
        m_pszAppName = KeepText(title);
    }
    return TRUE;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    if (!m_pMainWnd) {
        // Nothing to show: the loop would wait for ever.
        PostQuitMessage(0);
    }
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG count) {
    return CWinThread::OnIdle(count);
}

int CWinApp::ExitInstance() {
    // An override of ExitInstance that does not call this one loses the session's changes to the
    // recent-file list.
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

int CWinApp::DoMessageBox(LPCTSTR text, UINT type, UINT) {
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->m_hWnd : nullptr;
    // The thread's active window is preferred to the main window, so a box raised from a dialog is
    // owned by that dialog and disables it while open.
    if (HWND active = ::GetActiveWindow();
        active && ::GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId())
        owner = active;
    return ::MessageBoxW(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT help_id) {
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, help_id);
    return ::MessageBoxW(nullptr, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT string_id, UINT type, UINT help_id) {
    wchar_t buffer[1024] = {};
    // A missing string leaves the buffer zeroed, and the box shows empty text.
    LoadStringW(AfxGetResourceHandle(), string_id, buffer, 1024);
    return AfxMessageBox(buffer, type, help_id == UINT(-1) ? string_id : help_id);
}

// The profile.
void CWinApp::SetRegistryKey(LPCTSTR key) {
    if (!key || !*key)
        return;
    m_pszRegistryKey = KeepText(key);
    // The profile name is fixed at this call; a later change of m_pszAppName does not move the
    // settings.
    m_pszProfileName = m_pszAppName ? m_pszAppName : KeepText(m_pModuleState->m_strAppName);
}

void CWinApp::SetRegistryKey(UINT string_id) {
    wchar_t buffer[256] = {};
    if (LoadStringW(AfxGetResourceHandle(), string_id, buffer, 256) > 0)
        SetRegistryKey(buffer);
}

namespace {

// HKEY_CURRENT_USER\Software\<key>\<profile>\<section>, made when missing; null without a
// registry key.
HKEY open_section(LPCTSTR key, LPCTSTR profile, LPCTSTR section, bool create) {
    if (!key || !profile || !section)
        return nullptr;
    // Key "Vendor", profile "Notes" and section "View" give Software\Vendor\Notes\View. The caller
    // must close the returned key.
    CString path = CString(L"Software\\") + key + L"\\" + profile + L"\\" + section;
    HKEY result = nullptr;
    // Only writers ask for creation, so reading a setting leaves no empty keys behind.
    LONG status = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr,
                                           &result, nullptr)
                         : RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, 0, &result);
    return status == ERROR_SUCCESS ? result : nullptr;
}

} // namespace

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int default_value) {
    HKEY key = open_section(m_pszRegistryKey, m_pszProfileName, section, false);
    if (!key)
        return static_cast<UINT>(default_value);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    LONG status =
        RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    // A missing value and one of another type both give the default. The result is unsigned: a
    // stored -1 comes back as 4294967295 until the caller casts it.
    if (status != ERROR_SUCCESS || type != REG_DWORD)
        return static_cast<UINT>(default_value);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
    HKEY key = open_section(m_pszRegistryKey, m_pszProfileName, section, true);
    if (!key)
        return FALSE;
    DWORD data = static_cast<DWORD>(value);
    LONG status = RegSetValueExW(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                 sizeof(data));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR default_value) {
    CString fallback = default_value ? default_value : L"";
    HKEY key = open_section(m_pszRegistryKey, m_pszProfileName, section, false);
    if (!key)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    CString result = fallback;
    // The first query fetches only the type and the size in bytes, to size the buffer for the
    // second.
    if (RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
        DWORD units = size / sizeof(wchar_t);
        CString text;
        LPTSTR buffer = text.GetBuffer(static_cast<int>(units));
        if (RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) ==
            ERROR_SUCCESS) {
            // Registry text may lack its terminator, so one is added. With 4-byte characters, 16
            // bytes make units 4, and index 4 is the extra place GetBuffer keeps beyond the
            // requested length.
            buffer[std::min<DWORD>(units, size / sizeof(wchar_t))] = 0;
            text.ReleaseBuffer();
            result = text;
        } else {
            text.ReleaseBuffer(0);
        }
    }
    RegCloseKey(key);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
    HKEY key = open_section(m_pszRegistryKey, m_pszProfileName, section, true);
    if (!key)
        return FALSE;
    LONG status = ERROR_SUCCESS;
    if (!entry) {
        status = ERROR_INVALID_PARAMETER;
    } else if (!value) {
        // A null value deletes the entry; deleting one that does not exist returns FALSE.
        status = RegDeleteValueW(key, entry);
    } else {
        // The terminator is counted: "abc" is 4 characters, not 3.
        DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
        status = RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), bytes);
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT max_files) {
    // A second call replaces the list without saving it. With max_files 0 the pointer stays null,
    // and adding or saving then does nothing.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (max_files == 0)
        return;
    m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d",
                                            static_cast<int>(std::min<UINT>(max_files, 16)));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCTSTR path) {
    if (m_pRecentFileList && path)
        m_pRecentFileList->Add(path);
}

// Documents.
void CWinApp::AddDocTemplate(CDocTemplate* doc_template) {
    if (doc_template) {
        doc_template->LoadTemplate();
        // Order matters: OpenDocumentFile uses the first template added.
        m_templateList.AddTail(doc_template);
    }
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR path) {
    if (!path || m_templateList.IsEmpty())
        return nullptr;
    auto* first = static_cast<CDocTemplate*>(m_templateList.GetHead());
    return first->OpenDocumentFile(path, TRUE);
}

BOOL CWinApp::SaveAllModified() {
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        // Stops at the first refusal; later templates are not asked, and documents already saved
        // stay saved.
        if (!static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL end_session) {
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;)
        static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->CloseAllDocuments(end_session);
}

int CWinApp::GetOpenDocumentCount() const {
    int count = 0;
    for (POSITION pos = m_templateList.GetHeadPosition(); pos;) {
        auto* t = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        for (POSITION d = t->GetFirstDocPosition(); d;) {
            // Called only to move d on.
            t->GetNextDoc(d);
            ++count;
        }
    }
    return count;
}

// The recent-file list.
CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entry_format, int size)
    : m_nSize(std::max(size, 0)), m_nStart(start), m_strSectionName(section),
      m_strEntryFormat(entry_format) {
    m_files.SetSize(m_nSize);
}

void CRecentFileList::Add(LPCTSTR path) {
    if (!path || !*path || m_nSize == 0)
        return;
    // Starts at the last slot, so a new path pushes out the oldest. From A, B, C, D, adding C
    // gives C, A, B, D, while adding E gives E, A, B, C.
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i) {
        if (m_files[i].CompareNoCase(path) == 0) {
            found = i;
            break;
        }
    }
    for (int i = found; i > 0; --i)
        m_files[i] = m_files[i - 1];
    m_files[0] = path;
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= m_nSize)
        return;
    for (int i = index; i < m_nSize - 1; ++i)
        m_files[i] = m_files[i + 1];
    m_files[m_nSize - 1].Empty();
}

void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        // Index 0 is entry 1. A missing value reads as an empty string, which marks a free slot.
        m_files[i] = app->GetProfileString(m_strSectionName, entry, L"");
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszRegistryKey)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        // An empty slot is passed as null, which deletes its value, so a removed path does not
        // return at the next ReadList.
        app->WriteProfileString(m_strSectionName, entry,
                                m_files[i].IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_files[i]));
    }
}

// The main routine.
int AfxWinMain(HINSTANCE instance, HINSTANCE, LPTSTR command_line, int show) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // Binds the application to the calling thread, even if the object was constructed on another
    // one.
    this_thread = app;
    app->m_nThreadID = GetCurrentThreadId();
    if (instance)
        app->m_hInstance = instance;
    app->m_lpCmdLine = command_line;
    app->m_nCmdShow = show;
    int result = 0;
    if (!app->InitApplication()) {
        result = app->ExitInstance();
    } else if (!app->InitInstance()) {
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
            app->m_pMainWnd->DestroyWindow();
        result = app->ExitInstance();
    } else {
        // CWinThread::Run calls ExitInstance itself when the loop ends, so only the two failure
        // branches call it here.
        result = app->Run();
    }
    drop_temporaries();
    if (this_thread == app)
        this_thread = nullptr;
    return result;
}
