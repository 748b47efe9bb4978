/*
 * Reads and writes one device entry as a fixed row of fields, with its three switches packed into
 * one word. Load tells the fields apart only by their position, so Save must write them in the
 * same order.
 */
#include "remote/app/device_entry.h"

#include "remote/model/archive_string.h"

IMPLEMENT_DYNAMIC(CDeviceEntry, CPersistentObject)

namespace {

constexpr WORD kPictureOn = 1;
constexpr WORD kTransparentButtons = 2;
constexpr WORD kSoundsOn = 4;

} // namespace

CDeviceEntry::CDeviceEntry(const CString& name)
    : m_name(name), m_backgroundColor(kDefaultBackgroundColor) {}

BOOL CDeviceEntry::Load(CArchive& ar) {
    WORD flags = 0;
    DWORD color = 0;
    // The strings go straight into the members, so a failed read can leave a new name beside the
    // old switches and colour.
    if (!ReadArchiveWord(ar, flags) || !ReadArchiveString(ar, m_name) ||
        !ReadArchiveString(ar, m_picturePath) || !ReadArchiveString(ar, m_soundPath) ||
        !ReadArchiveDword(ar, color))
        return FALSE;
    m_pictureOn = (flags & kPictureOn) != 0;
    m_transparentButtons = (flags & kTransparentButtons) != 0;
    m_soundsOn = (flags & kSoundsOn) != 0;
    m_backgroundColor = color == 0 ? kDefaultBackgroundColor : color;
    return TRUE;
}

BOOL CDeviceEntry::Save(CArchive& ar) {
    // Picture and sounds on without transparent buttons gives 1 | 4 = 5.
    WORD flags = static_cast<WORD>((m_soundsOn ? kSoundsOn : 0) |
                                   (m_transparentButtons ? kTransparentButtons : 0) |
                                   (m_pictureOn ? kPictureOn : 0));
    ar << flags;
    WriteArchiveString(ar, m_name);
    WriteArchiveString(ar, m_picturePath);
    WriteArchiveString(ar, m_soundPath);
    ar << static_cast<DWORD>(m_backgroundColor);
    return TRUE;
}
