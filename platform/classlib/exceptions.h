// The class library's exception objects. The platform layer throws none of them: CFile::Open
// fills a CFileException the caller hands in, and every other failure shows in a result (see
// file.h and archive.h). They exist so that the program can keep and pass them as it expects.
#pragma once

#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
  public:
    explicit CException(BOOL auto_delete = TRUE) : m_bAutoDelete(auto_delete) {}

    // Frees an exception that was allocated for throwing; one that lives on the stack or in
    // another object (not auto-deleting) is left alone.
    void Delete();

    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
  public:
    CMemoryException() = default;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
  public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, LONG os_error = -1, LPCTSTR file_name = nullptr)
        : CException(FALSE), m_cause(cause), m_lOsError(os_error), m_strFileName(file_name) {}

    // The cause that matches a last-error code of the handheld.
    static int OsErrorToException(LONG os_error);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
  public:
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, LPCTSTR file_name = nullptr)
        : CException(FALSE), m_cause(cause), m_strFileName(file_name) {}

    int m_cause;
    CString m_strFileName;
};
