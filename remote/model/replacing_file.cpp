/*
 * Saves in three stages: OpenForReplace creates the new file, writes only record a failure in
 * m_failed, and Commit checks that flag before renaming anything. Callers therefore learn of a
 * failed write from Commit, not from Write. StoreToFile runs the whole sequence for one object.
 */
#include "remote/model/replacing_file.h"

#include "platform/classlib/archive.h"
#include "platform/kernel/files.h"

namespace {

CString NewPath(LPCTSTR target) {
    return CString(target) + L".new";
}
CString OldPath(LPCTSTR target) {
    return CString(target) + L".old";
}

bool Exists(LPCTSTR path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

CReplacingFile::~CReplacingFile() {
    Discard();
}

BOOL CReplacingFile::OpenForReplace(LPCTSTR target) {
    Discard();
    m_target = target;
    m_newPath = NewPath(target);
    m_failed = false;
    // A read-only file is not to be written, not even by taking its place.
    DWORD attributes = GetFileAttributesW(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return FALSE;
    if (!Open(m_newPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    // Set only once the new file exists, so Discard after a refused open deletes nothing.
    m_pending = true;
    return TRUE;
}

void CReplacingFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    DWORD done = 0;
    if (m_hFile == hFileNull || !buffer || !WriteFile(m_hFile, buffer, count, &done, nullptr) ||
        done != count)
        m_failed = true;
}

void CReplacingFile::Flush() {
    if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile))
        m_failed = true;
}

BOOL CReplacingFile::Commit() {
    if (!m_pending)
        return FALSE;
    Flush();
    Close();
    if (m_failed) {
        Discard();
        return FALSE;
    }
    CString old_path = OldPath(m_target);
    DeleteFileW(old_path); // a leftover of a replacement that ended before its last step
    bool had_target = Exists(m_target);
    // MoveFileW does not overwrite an existing name, so the target must step aside before the new
    // file can take its place.
    if (had_target && !MoveFileW(m_target, old_path)) {
        Discard();
        return FALSE;
    }
    if (!MoveFileW(m_newPath, m_target)) {
        if (had_target)
            MoveFileW(old_path, m_target);
        Discard();
        return FALSE;
    }
    // From here Discard, which the destructor also runs, has nothing left to delete.
    m_pending = false;
    DeleteFileW(old_path);
    return TRUE;
}

void CReplacingFile::Discard() {
    if (m_hFile != hFileNull)
        Abort();
    if (m_pending)
        DeleteFileW(m_newPath);
    m_pending = false;
}

// Acts only when the target is missing, so an old copy never displaces a present file.
void RestoreInterruptedReplace(LPCTSTR target) {
    if (!target || Exists(target))
        return;
    CString old_path = OldPath(target);
    if (Exists(old_path))
        MoveFileW(old_path, target);
}

BOOL StoreToFile(CObject& object, LPCTSTR path) {
    CReplacingFile file;
    if (!file.OpenForReplace(path))
        return FALSE;
    {
        CArchive ar(&file, CArchive::store, 4096);
        object.Serialize(ar);
        // Closing hands the bytes still in the archive's buffer to Write, which must happen before
        // Commit closes the file.
        ar.Close();
    }
    return file.Commit();
}
