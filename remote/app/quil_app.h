// The application object: it owns the device set and is the one road through which the screens
// read and change the configuration. Changes stay in memory; the configuration file is read at
// start-up and written once, at shutdown.
//
// It is the class library's application: InitInstance loads the language file and the
// configuration, registers the single-document template and opens the current device; every
// device switch goes through OpenCurrentDevice. The program's main source holds the one global
// object; tests make their own.
#pragma once

#include "platform/classlib/app.h"
#include "platform/classlib/cstring.h"
#include "remote/app/device_set.h"
#include "remote/app/owned_threads.h"

class CMainFrame;

class CQuilApp : public CWinApp {
  public:
    CQuilApp();
    ~CQuilApp() override;
    CQuilApp(const CQuilApp&) = delete;
    CQuilApp& operator=(const CQuilApp&) = delete;

    // Start-up: language file, full screen, profile, template, configuration, infrared port,
    // then the current device (without one, the device-selection step). FALSE ends the program.
    BOOL InitInstance() override;
    // Writes the configuration, releases the language table and reports the end to the trace
    // sink. Returns the exit code.
    int ExitInstance() override;

    // Reads "ZirkRemote.cfg" from the program folder into the device set; without the file the
    // set keeps what it holds. A file read only in part keeps its bytes beside it (as
    // "ZirkRemote.cfg.damaged", or a new name beside earlier copies) and the user is told; when
    // no copy can be made, the file is never written over. A file that is there but cannot be
    // opened, or a folder in its place, is told once and never written over; the set keeps what
    // it holds.
    void LoadConfiguration();

    // Opens the current device's file ("Devices\<name>.qdv", else ".ccf"); when neither file
    // is there, every document is saved and closed. A name that would reach outside "Devices\"
    // opens nothing. TRUE when the device is now shown.
    BOOL OpenCurrentDevice();
    // Whether the main frame shows a device whose file the user has not deleted.
    BOOL IsDeviceShown() const;
    // After "Manage devices": when the user deleted the shown device's file, the current device
    // of the set is shown instead, or "Select device" runs until one is; cancelling it ends the
    // program as a device without a file does.
    void LeaveDeletedDevice();
    // Makes the named device current (only when it is in the set) and opens the current device.
    // A file that is there but cannot be shown is named to the user, and the device shown so
    // far stays shown and current.
    void SelectDevice(const CString& name);
    // Make the next or previous device of the set current and show it. When it has no file,
    // the user is told and "Select device" runs, as at start-up; a file that cannot be shown is
    // named, and the device shown so far stays shown and current.
    void OpenNextDevice();
    void OpenPreviousDevice();
    // Shows the language text of the key in a hint window on a thread of its own, when hints
    // are on and the program is not ending. Returns the hint's thread (0: none started). The hint
    // belongs to `owner` (a top-level window of this thread, shown or still opening): it lies
    // above it, and gives the front back to it when closed.
    DWORD ShowHint(const CString& key, CWnd* owner = nullptr);

    CString GetCurrentDeviceName() { return m_devices.GetCurrentName(); }
    CDeviceEntry& GetCurrentDeviceEntry() { return m_devices.GetCurrentEntry(); }
    BOOL HasDevice(const CString& name) const { return m_devices.Contains(name); }
    void EnumerateDevices(CDeviceEntryVisitor* visitor) const { m_devices.ForEach(visitor); }
    void ClearDevices() { m_devices.RemoveAll(); }
    void AddDevice(const CString& name) { m_devices.Add(name); }
    BOOL GetShowHints() const { return m_devices.GetShowHints(); }
    void SetShowHints(BOOL on) { m_devices.SetShowHints(on); }
    BOOL GetUnmapButtons() const { return m_devices.GetUnmapButtons(); }
    void SetUnmapButtons(BOOL on) { m_devices.SetUnmapButtons(on); }
    CString GetIrPort() const { return m_devices.GetIrPort(); }
    // Stores the port name and hands it to the driver (empty: automatic choice).
    void SetIrPort(const CString& name);
    DWORD GetButtonRotation() const { return m_devices.GetButtonRotation(); }
    void SetButtonRotation(DWORD rotation) { m_devices.SetButtonRotation(rotation); }

    CDeviceSet& GetDeviceSet() { return m_devices; }
    // Whether the last start-up succeeded (the program then showed its main window).
    BOOL HasStarted() const { return m_started; }
    // Whether the last start-up ended in "Select device": cancelled, or left without a device.
    BOOL WasNoDeviceChosen() const { return m_noDeviceChosen; }
    // Whether the application has begun to end (its threads are being ended).
    BOOL IsEnding() const { return m_ending; }

  private:
    // Brings the language file up to date (see UpdateLanguageFile) and loads it into the language
    // table; a file replaced is told once, naming the copy its bytes are kept in.
    void LoadLanguageFile();
    // Ends and waits for every thread the program started that still runs (the hints, the
    // voice listener), so that none outlives the program, and closes a main window a quit left
    // standing; no hint starts after it.
    void EndThreads();
    // Writes the whole device set to the configuration file; a file that cannot be written
    // leaves the previous one in place, and the user is told. A configuration that must not be
    // written over (told at start-up) is left alone.
    void SaveConfiguration();
    // After the configuration could not be opened: when something stands at its path, tells the
    // user and keeps it from being written over.
    void RefuseUnopenableConfiguration(const CString& path);
    CString ConfigurationPath() const;
    // Runs "Select device"; TRUE when the user confirmed it.
    BOOL RunSelectDevice();
    // Opens the current device's file, if it has one; TRUE when it is shown.
    BOOL OpenDeviceFile();
    // While no device is shown, names the current device (which could not be opened) and runs
    // "Select device". FALSE when the user cancels it, or when at start-up it is confirmed
    // without a device.
    BOOL ChooseUntilShown();
    // Names the current device, which could not be opened (nothing without a name).
    void TellCurrentCannotBeOpened();
    // Whether the main frame shows the current device's own file.
    BOOL IsCurrentDeviceShown();
    // The current device's file path without its ending, in the program's "Devices" folder.
    CString CurrentDeviceBase();
    // Whether the current device has a .qdv or a .ccf file there.
    BOOL CurrentDeviceHasFile();
    // The name of the device whose file is shown (empty when none is).
    CString ShownDeviceName() const;
    // After a device that could not be opened although its file is there, while another is
    // shown: names it to the user and makes the shown device current again. FALSE (nothing done)
    // otherwise.
    BOOL RefuseUnshowableDevice();
    // After a switch away from `left`: shows the current device; when it has no file, runs
    // "Select device" until one is shown or the user cancels.
    void OpenSwitchedDevice(const CString& left);

    CString m_configFileName;
    CDeviceSet m_devices;
    // The configuration must not be written over: it was read only in part and no copy of it
    // could be made, or it could not be opened at all.
    BOOL m_configurationUnkept = FALSE;
    BOOL m_started = FALSE;
    BOOL m_noDeviceChosen = FALSE;
    BOOL m_ending = FALSE;
    COwnedThreads m_hints;
};

// The process's application object (the one constructed last that still lives), or null.
CQuilApp* GetQuilApp();

// Whether the program's end has begun: its front end was asked to end it, the application has
// begun to end, or a quit waits in the calling thread's queue, where a modal step that the end cut
// short leaves it. The end answers
// nothing for the user: once it has begun, no learn, new code or other change starts.
BOOL HasProgramEndBegun();

// The calling thread's main window when it is the program's main frame, else null.
CMainFrame* GetMainFrame();
// The calling thread's main window without the type test.
CWnd* GetMainWindow();

// Whether a device name can name a file in "Devices\": no separators, no drive colon, and not
// "." or "..".
BOOL IsSafeDeviceName(const CString& name);
