/*
 * Registers the exception types' run-time classes, frees auto-deleting exceptions and maps
 * last-error codes to CFileException causes.
 */
#include "platform/classlib/exceptions.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

// Several codes may share a cause, as read and write faults do with hardIO, and unlisted ones
// become genericException. The exact code therefore survives only in m_lOsError, which CFile fills
// alongside the cause.
int CFileException::OsErrorToException(LONG os_error) {
    switch (static_cast<DWORD>(os_error)) {
    case ERROR_SUCCESS:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return hardIO;
    default:
        return genericException;
    }
}
