// The application object: it owns the device set and is the one road through which the screens
// read and change the configuration. Changes stay in memory; the configuration file is read at
// start-up and written once, at shutdown.
//
// The window layer's part of the object (start-up, opening a device, hints) joins it with the
// class library's application class.
#pragma once

#include "platform/classlib/cstring.h"
#include "remote/app/device_set.h"

class CQuilApp {
  public:
    CQuilApp();
    ~CQuilApp();
    CQuilApp(const CQuilApp&) = delete;
    CQuilApp& operator=(const CQuilApp&) = delete;

    // Writes the configuration, releases the language table and reports the end to the trace
    // sink. Returns the exit code.
    int ExitInstance();

    // Reads "ZirkRemote.cfg" from the program folder into the device set; without the file the
    // set keeps what it holds.
    void LoadConfiguration();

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

  private:
    // Writes the whole device set to the configuration file; a file that cannot be written
    // leaves the previous one in place.
    void SaveConfiguration();
    CString ConfigurationPath() const;

    CString m_configFileName;
    CDeviceSet m_devices;
};

// The process's application object (the one constructed last that still lives), or null.
CQuilApp* GetQuilApp();
