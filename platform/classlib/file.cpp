/*
 * Carries out file operations through Win32 calls on a single handle, where hFileNull means that
 * no file is open. Open translates the class library's flags into Win32 access, sharing and
 * creation values, and makes the object the owner of the new handle by setting m_bCloseOnDelete.
 * Close puts the object back into its closed state, after which Open can be called again.
 */
#include "platform/classlib/file.h"

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

DWORD access_of(UINT flags) {
    // The mode is a number in the low two bits, not a set of flags: modeRead is 0 and cannot be
    // tested for with &. The value 3 has no name and is opened for reading.
    switch (flags & 0x3) {
    case CFile::modeWrite:
        return GENERIC_WRITE;
    case CFile::modeReadWrite:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

DWORD share_of(UINT flags) {
    // The share mode is compared as a whole field, because shareDenyRead (0x30) contains the bits
    // of both shareExclusive (0x10) and shareDenyWrite (0x20). The flags name what others may not
    // do, while Win32 takes what they may do, so denying writes becomes FILE_SHARE_READ.
    switch (flags & 0x70) {
    case CFile::shareDenyWrite:
        return FILE_SHARE_READ;
    case CFile::shareDenyRead:
        return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: // shareCompat and shareExclusive
        return 0;
    }
}

DWORD creation_of(UINT flags) {
    // modeNoTruncate has no effect without modeCreate: the file must then exist already.
    if (!(flags & CFile::modeCreate))
        return OPEN_EXISTING;
    return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

void report(CFileException* error, DWORD os_error, LPCTSTR file_name) {
    if (!error)
        return;
    error->m_lOsError = static_cast<LONG>(os_error);
    error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(os_error));
    error->m_strFileName = file_name;
}

} // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(FALSE) {}

CFile::~CFile() {
    if (is_open() && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCTSTR file_name, UINT open_flags, CFileException* error) {
    if (is_open()) {
        report(error, ERROR_INVALID_FUNCTION, file_name);
        if (error)
            error->m_cause = CFileException::genericException;
        return FALSE;
    }
    if (!file_name || !*file_name) {
        report(error, ERROR_INVALID_NAME, file_name);
        // CreateFileW is not reached here, so the last error is set by hand to agree with the
        // reported one.
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    HANDLE handle = CreateFileW(file_name, access_of(open_flags), share_of(open_flags), nullptr,
                                creation_of(open_flags), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        report(error, GetLastError(), file_name);
        return FALSE;
    }
    // The members change only after success, so a failed Open leaves the object closed and ready
    // for another try.
    m_hFile = handle;
    m_bCloseOnDelete = TRUE;
    m_strFileName = file_name;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!is_open() || count == 0 || !buffer)
        return 0;
    DWORD done = 0;
    if (!ReadFile(m_hFile, buffer, count, &done, nullptr))
        return 0;
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (!is_open() || count == 0 || !buffer)
        return;
    DWORD done = 0;
    WriteFile(m_hFile, buffer, count, &done, nullptr);
}

LONG CFile::Seek(LONG offset, UINT from) {
    // SeekPosition has the same values as FILE_BEGIN, FILE_CURRENT and FILE_END (0, 1, 2), so an
    // accepted value is passed on unchanged.
    if (!is_open() || from > end) {
        SetLastError(is_open() ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return -1;
    }
    SetLastError(ERROR_SUCCESS);
    DWORD position = SetFilePointer(m_hFile, offset, nullptr, from);
    if (position == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return -1;
    return static_cast<LONG>(position);
}

DWORD CFile::GetLength() const {
    if (!is_open())
        return 0;
    DWORD size = GetFileSize(m_hFile, nullptr);
    return size == INVALID_FILE_SIZE ? 0 : size;
}

void CFile::SetLength(DWORD new_length) {
    if (!is_open())
        return;
    // SetEndOfFile cuts or extends the file at the current position, so the pointer has to move to
    // new_length first and be put back later. From position 100, a new length of 40 leaves it at
    // 40, and one of 300 returns it to 100.
    DWORD position = GetPosition();
    // INVALID_SET_FILE_POINTER can also be a real low position, so only the last error tells
    // failure from success; a stale one must be cleared first.
    SetLastError(ERROR_SUCCESS);
    if (SetFilePointer(m_hFile, static_cast<LONG>(new_length), nullptr, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != ERROR_SUCCESS)
        return;
    SetEndOfFile(m_hFile);
    // The position stays where it was unless the file became shorter than it.
    SetFilePointer(m_hFile, static_cast<LONG>(position < new_length ? position : new_length),
                   nullptr, FILE_BEGIN);
}

DWORD CFile::GetPosition() const {
    if (!is_open())
        return 0;
    DWORD position = SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT);
    return position == INVALID_SET_FILE_POINTER ? 0 : position;
}

void CFile::Flush() {
    if (is_open())
        FlushFileBuffers(m_hFile);
}

void CFile::Close() {
    if (is_open())
        CloseHandle(m_hFile);
    // With the handle reset, a second Close or the destructor cannot close a handle value that the
    // system has since given to something else.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::Abort() {
    // Closing may change the last error, and the caller may still want the one from the call that
    // failed.
    DWORD saved = GetLastError();
    Close();
    SetLastError(saved);
}

CString CFile::GetFileName() const {
    int last = -1;
    for (int i = 0; i < m_strFileName.GetLength(); ++i) {
        wchar_t unit = m_strFileName[i];
        if (unit == L'\\' || unit == L'/')
            last = i;
    }
    return m_strFileName.Mid(last + 1);
}
