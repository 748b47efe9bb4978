// Writing a file so that a failed or interrupted save never destroys the one it replaces: the
// bytes go to "<target>.new", and only when every write succeeded does that file take the
// target's place. While the two trade places the old file is kept as "<target>.old", which
// RestoreInterruptedReplace puts back if the program stopped in between.
#pragma once

#include "platform/classlib/file.h"

class CReplacingFile : public CFile {
  public:
    CReplacingFile() = default;
    // Drops the new file unless Commit put it in place.
    ~CReplacingFile() override;

    // Creates "<target>.new" for writing.
    BOOL OpenForReplace(LPCTSTR target);
    void Write(const void* buffer, UINT count) override;
    void Flush() override;
    // Closes the new file and puts it in place of the target. False, with the target as it
    // was, when a write failed or the files could not trade places.
    BOOL Commit();

  private:
    void Discard();

    CString m_target;
    CString m_newPath;
    bool m_failed = false;
    bool m_pending = false;
};

// Puts "<target>.old" back when a replacement stopped after moving the target away.
void RestoreInterruptedReplace(LPCTSTR target);

class CObject;
// Writes `object` through a storing archive (4096-byte buffer) into a new file that then
// replaces `path`. False when nothing was replaced.
BOOL StoreToFile(CObject& object, LPCTSTR path);
