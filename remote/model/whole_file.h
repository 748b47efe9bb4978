// A file read or written in one piece: the device files' copies, the language file and the
// skin the program installs.
#pragma once

#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/kernel/types.h"

// The file's bytes; false when it cannot be opened or read to its end.
bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes);
// Replaces the file with these bytes, written under a temporary name first, so that a failed or
// interrupted write leaves the file as it was.
bool WriteWholeFile(const CString& path, const void* bytes, UINT size);
