// CFile: the class library's binary file over the handheld's file calls.
//
// Nothing here throws. Open reports failure with FALSE and fills the caller's CFileException.
// On an open file Read returns the bytes read (0 at the end of the file and after a failed read,
// so a loader sees a short read and stops), Write stops at the first failed write, Seek returns
// -1 when the position cannot be set, and the last error of the failed call stays readable through
// GetLastError. Calls on a closed file do nothing and report nothing read.
#pragma once

#include "platform/classlib/cstring.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/object.h"
#include "platform/kernel/types.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
  public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    // The handle of a CFile that has no open file.
    static const HANDLE hFileNull;

    CFile();
    // Wraps a handle that is already open; destroying the CFile leaves it open, Close closes it.
    explicit CFile(HANDLE file);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    // Opens `file_name` with modeXxx | shareXxx | modeCreate [| modeNoTruncate] flags.
    // modeCreate without modeNoTruncate creates the file or empties it; with it, an existing
    // file is kept. shareCompat is taken as shareExclusive. A CFile that is already open refuses.
    virtual BOOL Open(LPCTSTR file_name, UINT open_flags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual LONG Seek(LONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetLength() const;
    virtual void SetLength(DWORD new_length);
    virtual DWORD GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without reporting anything, whatever state the file is in.
    virtual void Abort();

    // The name as given to Open, and its last component.
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile;
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

  private:
    bool is_open() const { return m_hFile != hFileNull; }
};
