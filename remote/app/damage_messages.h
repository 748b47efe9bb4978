// What the user is told when a file could be read only in part: what could not be read, and
// where the file's bytes are kept or, when no copy could be made, what was done instead.
#pragma once

#include "platform/classlib/cstring.h"

// The language text of `key` (else `fallback`), the file's name or device, then the name of
// the kept copy `kept` (empty: none could be made).
CString DamagedFileMessage(LPCTSTR key, LPCTSTR fallback, const CString& name, const CString& kept);
