// The devices the user works with, the current one among them, and the program-wide settings
// kept with them in "ZirkRemote.cfg".
//
// File: "QvC", version byte 1, 16-bit flags (bit 0 show hints, bit 2 un-map buttons when
// minimised), 16-bit device count, current device name, the device entries, infrared port name
// (empty: automatic), 32-bit button rotation (0 to 3 quarter turns).
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "remote/app/device_entry.h"
#include "remote/model/persistent_object.h"

class CDeviceSet : public CPersistentObject {
    DECLARE_DYNAMIC(CDeviceSet)
  public:
    // The only version of the file this program reads and writes.
    static constexpr BYTE kVersion = 1;

    CDeviceSet() = default;
    CDeviceSet(const CDeviceSet&) = delete;
    CDeviceSet& operator=(const CDeviceSet&) = delete;
    ~CDeviceSet() override = default;

    // Loading reads up to the first incomplete field: the header, then the entries (the whole
    // ones are kept, a name met again is dropped), then the port and the rotation; a file that
    // ends early or holds more is read in part. Storing writes everything.
    void Serialize(CArchive& ar) override;
    BOOL Load(CArchive& ar) override;
    BOOL Save(CArchive& ar) override;

    // The current name, first repaired to the first entry's (or empty) when no entry has it.
    CString GetCurrentName();
    // Only a name of the set becomes current.
    void SetCurrentName(const CString& name);
    // The entry of the current name, or a shared default entry when the set is empty.
    CDeviceEntry& GetCurrentEntry();
    BOOL Contains(const CString& name) const;
    void ForEach(CDeviceEntryVisitor* visitor) const;
    void RemoveAll() { m_devices.RemoveAll(); }
    // Appends a fresh entry; a name already in the set is not added twice, since next and
    // previous could never get past the second one.
    void Add(const CString& name);
    // The set becomes these names in this order: a name already in the set keeps its entry
    // with its settings, a new name gets a fresh entry, a repeated name counts once.
    void Retain(const CStringArray& names);
    // Moves the current name one entry on or back, wrapping around; false (nothing changed)
    // when the stored current name is not in the set.
    BOOL SelectNext();
    BOOL SelectPrevious();

    // Whether the last loading stopped before the file's end or found bytes after its last
    // field: the file is damaged.
    BOOL IsReadInPart() const { return m_readInPart; }
    BYTE GetVersion() const { return m_version; }
    BOOL GetShowHints() const { return m_showHints; }
    void SetShowHints(BOOL on) { m_showHints = on; }
    BOOL GetUnmapButtons() const { return m_unmapButtons; }
    void SetUnmapButtons(BOOL on) { m_unmapButtons = on; }
    const CString& GetIrPort() const { return m_irPort; }
    void SetIrPort(const CString& name) { m_irPort = name; }
    DWORD GetButtonRotation() const { return m_buttonRotation; }
    void SetButtonRotation(DWORD rotation) { m_buttonRotation = rotation; }
    const CList<CDeviceEntry>& GetDevices() const { return m_devices; }

  private:
    POSITION FindStoredCurrent() const;
    // Every field in order; FALSE at the first incomplete one.
    BOOL LoadAll(CArchive& ar);

    BYTE m_version = kVersion;
    BOOL m_showHints = TRUE;
    BOOL m_unmapButtons = TRUE;
    CString m_currentName;
    WORD m_deviceCount = 0;
    CList<CDeviceEntry> m_devices;
    CString m_irPort;
    DWORD m_buttonRotation = 0;
    BOOL m_readInPart = FALSE;
};
