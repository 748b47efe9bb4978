// The one document: it holds the device shown, as a device file that made its own view. Opening
// a device saves the one being left when a save was requested or its layout changed; the
// program never asks the user whether to save.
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
    // previous device, its path and its view stay.
    BOOL OnOpenDocument(LPCTSTR path) override;

    // Writes a remote device back to the document's path when a save was requested or it
    // changed; a failed write keeps the old file. A device whose file the user deleted is not
    // written back.
    void SaveDevice(CDeviceFile* deviceFile);
    // The user deleted the file at this path: when it is the shown device's, that device is
    // never saved again. TRUE when it was the shown device.
    BOOL ForgetDeletedFile(const CString& path);
    // Whether the user deleted the file of the device shown.
    BOOL IsDeviceDeleted() const { return m_deviceDeleted; }

    const CString& GetPath() const { return m_path; }
    CDeviceFile* GetDeviceFile() const { return m_deviceFile; }

  private:
    BOOL OpenFailed(CDeviceFile* failed, CDeviceFile* previous, const CString& previousPath);

    BOOL m_saveRequested = FALSE;
    BOOL m_deviceDeleted = FALSE;
    CString m_path;
    CDeviceFile* m_deviceFile = nullptr;
};
