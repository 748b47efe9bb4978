// The application and its threads. The program declares exactly one object of a class derived
// from CWinApp; AfxWinMain runs it on the calling thread: InitInstance, then (when that
// succeeds) the message loop until WM_QUIT, then ExitInstance, whose result is the program's
// exit code. A failed InitInstance destroys any main window and ends with ExitInstance at once.
//
// Each thread has its own main window (m_pMainWnd of its CWinThread); AfxGetMainWnd answers
// for the calling thread, and threads the class library did not start have none. When a
// thread's main window is destroyed the thread's loop ends.
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/module_state.h"
#include "platform/classlib/wnd.h"
#include "platform/kernel/threads.h"

class CDocTemplate;
class CDocument;
class CRecentFileList;

using AFX_THREADPROC = UINT (*)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
  public:
    CWinThread() = default;
    CWinThread(AFX_THREADPROC proc, LPVOID param);
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    // Deletes the object when the thread ends (threads made by AfxBeginThread).
    BOOL m_bAutoDelete = TRUE;
    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL PumpMessage();
    // Idle work between messages; `count` counts calls since the last message. TRUE asks for
    // more idle calls.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL IsIdleMessage(MSG* msg);
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd();

    // Starts the thread (CREATE_SUSPENDED leaves it waiting for ResumeThread).
    BOOL CreateThread(DWORD flags = 0, UINT stack_size = 0);
    DWORD ResumeThread();
    int GetThreadPriority() const;
    BOOL SetThreadPriority(int priority);
    operator HANDLE() const { return m_hThread; }

  protected:
    MSG m_msgCur{};
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

  private:
    static DWORD WINAPI ThreadEntry(LPVOID self);
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
  public:
    // Becomes the application of the module that holds it (the program, for a global object).
    explicit CWinApp(LPCTSTR app_name = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG count) override;

    // The registry key of the profile: HKEY_CURRENT_USER\Software\<key>\<application name>.
    void SetRegistryKey(LPCTSTR key);
    void SetRegistryKey(UINT string_id);
    // Reads the recent-file list (at most `max_files` entries, at most 16) from the profile.
    void LoadStdProfileSettings(UINT max_files = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCTSTR path);

    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int default_value);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR default_value = nullptr);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);

    // Documents.
    void AddDocTemplate(CDocTemplate* doc_template);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // Opens the file as a document of the first template; the document, or null on failure.
    // A path already open is read again.
    virtual CDocument* OpenDocumentFile(LPCTSTR path);
    // Asks every document to save its changes; FALSE when one refused (the user cancelled).
    virtual BOOL SaveAllModified();
    // Closes every document with its frames.
    void CloseAllDocuments(BOOL end_session);
    int GetOpenDocumentCount() const;

    virtual int DoMessageBox(LPCTSTR text, UINT type, UINT help_id);

    // Stores a copy of a text the application keeps for its whole life.
    LPCTSTR KeepText(const CString& text);

  protected:
    CPtrList m_templateList;
    CStringList m_keptTexts;

  private:
    AFX_MODULE_STATE* m_pModuleState = nullptr;
};

// The recent-file list kept in the profile under `section`, one value per file named by
// `entry_format` ("File%d", counting from 1).
class CRecentFileList {
  public:
    CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entry_format, int size);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    const CString& operator[](int index) const { return m_files[index]; }
    // Puts the path first (removing an equal entry, compared without regard to case).
    virtual void Add(LPCTSTR path);
    virtual void Remove(int index);
    virtual void ReadList();
    virtual void WriteList();

  protected:
    int m_nSize;
    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    CStringArray m_files;
};

// The thread's own CWinThread (the application on the thread that runs it), or null.
CWinThread* AfxGetThread();
// The calling thread's main window, or null.
CWnd* AfxGetMainWnd();
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT help_id = 0);
int AfxMessageBox(UINT string_id, UINT type = MB_OK, UINT help_id = UINT(-1));
// Starts a worker thread running `proc` (a CWinThread that deletes itself when done).
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stack_size = 0, DWORD flags = 0, void* security = nullptr);
// Starts a user-interface thread of a class derived from CWinThread (its InitInstance, its
// message loop, its ExitInstance).
CWinThread* AfxBeginThread(CRuntimeClass* thread_class, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stack_size = 0, DWORD flags = 0, void* security = nullptr);
// The program's main routine (the application object must exist).
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPTSTR command_line, int show);
