// Keeping the bytes of a file beside it before anything is written over it: a file that could be
// read only in part, or one the program replaces with its own.
#pragma once

#include "platform/classlib/cstring.h"

// Copies the file to "<path><ending>", written whole under a temporary name first as every file
// the program writes, so that an interrupted copy leaves no half copy under that name. A copy
// there that holds other bytes (an earlier copy of that name, or what an interrupted copy of an
// older program left) is kept, and this one goes beside it as "<path><ending>-2" and on; a copy
// that already holds these very bytes is enough. Returns the path of the copy holding the bytes,
// or empty when none could be made.
CString KeepCopyBeside(const CString& path, LPCTSTR ending);

// The copy of a file that could be read only in part: "<path>.damaged", "<path>.damaged-2", ...
CString KeepDamagedCopy(const CString& path);
