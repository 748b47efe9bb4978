// Keeping the bytes of a file that could be read only in part beside it, before the part that
// was read is written over it.
#pragma once

#include "platform/classlib/cstring.h"

// Copies the file to "<path>.damaged", written whole under a temporary name first as every file
// the program writes, so that an interrupted copy leaves no half copy under that name. A copy
// there that holds other bytes (an earlier damaged file of that name, or what an interrupted copy
// of an older program left) is kept, and this one goes beside it as "<path>.damaged-2" and on; a
// copy that already holds these very bytes is enough. Returns the path of the copy holding the
// bytes, or empty when none could be made.
CString KeepDamagedCopy(const CString& path);
