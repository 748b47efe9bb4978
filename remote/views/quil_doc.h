// The one document: it holds the device shown, as a device file that made its own view. Opening
// a device saves the one being left when a save was requested or its layout changed; the
// program never asks the user whether to save, but tells when a save failed.
#pragma once

#include "platform/classlib/document.h"
#include "remote/views/device_file.h"

class CQuilDoc : public CDocument {
    DECLARE_DYNCREATE(CQuilDoc)
  public:
    CQuilDoc() = default;
    ~CQuilDoc() override;
    CQuilDoc(const CQuilDoc&) = delete;
    CQuilDoc& operator=(const CQuilDoc&) = delete;

    // Stores the flag as the save request; the class library's own flag stays clear, so it
    // never asks to save.
    void SetModifiedFlag(BOOL modified = TRUE) override { m_saveRequested = modified; }
    BOOL IsSaveRequested() const { return m_saveRequested; }
    void Serialize(CArchive& ar) override;
    // Saves the device being left, reads the new one and switches to its view. On failure the
    // previous device, its path and its view stay, and nothing is told: the caller names the
    // device. A file that could be read only in part keeps its bytes beside itself (as
    // "<file>.damaged", or a new name beside earlier copies) before anything can be written over
    // it; the user is told the name, and the device is written whole when it is left.
    BOOL OnOpenDocument(LPCTSTR path) override;
    // Saves the device shown while the main frame still lives, so that a failed save can be
    // told, then closes the frames.
    void OnCloseDocument() override;

    // Writes a remote device back to the document's path when a save was requested or it
    // changed; a failed write keeps the old file and tells the user. A device whose file the
    // user deleted or replaced is not written back.
    void SaveDevice(CDeviceFile* deviceFile);
    // The user deleted the file at this path: when it is the shown device's, that device is
    // never saved again. TRUE when it was the shown device.
    BOOL ForgetDeletedFile(const CString& path);
    // The user wrote another device to this path: when it is the shown device's file, the
    // device in memory is never saved over it. TRUE when it was the shown device.
    BOOL ForgetReplacedFile(const CString& path) { return ForgetDeletedFile(path); }
    // Whether the file of the device shown was deleted or replaced by the user.
    BOOL IsDeviceDeleted() const { return m_deviceDeleted; }

    const CString& GetPath() const { return m_path; }
    CDeviceFile* GetDeviceFile() const { return m_deviceFile; }

  private:
    BOOL OpenFailed(CDeviceFile* failed, CDeviceFile* previous, const CString& previousPath);
    // Keeps the bytes of a file read only in part and tells the user.
    void KeepDamagedDevice(CDeviceFile* deviceFile);

    BOOL m_saveRequested = FALSE;
    BOOL m_deviceDeleted = FALSE;
    // The shown device's file was read only in part and no copy of its bytes could be made: it
    // is never written over.
    BOOL m_damagedFileUnkept = FALSE;
    // The device was saved as the document closed.
    BOOL m_closed = FALSE;
    CString m_path;
    CDeviceFile* m_deviceFile = nullptr;
};
