// One device of the device set: its name (its file in "Devices\" is named after it) and its
// display settings.
//
// Stored form: 16-bit flags (bit 0 picture on, bit 1 transparent buttons, bit 2 sounds on), name,
// background picture path, click-sound path (archive strings), 32-bit background colour. A stored
// colour 0 reads as 0x00C8C8C8, the colour of a new entry.
#pragma once

#include "platform/classlib/cstring.h"
#include "remote/model/persistent_object.h"

constexpr COLORREF kDefaultBackgroundColor = 0x00C8C8C8;

class CDeviceEntry : public CPersistentObject {
    DECLARE_DYNAMIC(CDeviceEntry)
  public:
    // Flags off, empty strings, colour 0.
    CDeviceEntry() = default;
    // Flags off, empty paths, the default background colour.
    explicit CDeviceEntry(const CString& name);
    CDeviceEntry(const CDeviceEntry&) = default;
    CDeviceEntry& operator=(const CDeviceEntry&) = default;
    ~CDeviceEntry() override = default;

    // Entries are the same device when their names are equal (case-sensitive).
    friend bool operator==(const CDeviceEntry& a, const CDeviceEntry& b) {
        return a.m_name == b.m_name;
    }

    BOOL Load(CArchive& ar) override;
    BOOL Save(CArchive& ar) override;

    BOOL m_pictureOn = FALSE;
    BOOL m_transparentButtons = FALSE;
    BOOL m_soundsOn = FALSE;
    CString m_name;
    CString m_picturePath;
    CString m_soundPath;
    COLORREF m_backgroundColor = 0;
};

// Hands each entry of the set, one after the other, to a screen that lists them.
class CDeviceEntryVisitor {
  public:
    virtual void VisitDevice(const CDeviceEntry& entry) = 0;

  protected:
    ~CDeviceEntryVisitor() = default;
};
