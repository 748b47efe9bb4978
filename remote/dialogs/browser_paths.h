// Folder texts of the file browser: handheld paths with "\" or "/" as separators, the empty text
// standing for the root.
#pragma once

#include "platform/classlib/cstring.h"

// The last component of the folder; "My Device" for the root or a folder ending in a separator.
CString GetFolderTitle(const CString& folder);
// The folder one level up: cut at the last separator, one at the very end not counting.
CString GetParentFolder(const CString& folder);
// The folder, a separator unless it ends with one, and the name.
CString JoinFolderAndName(const CString& folder, const CString& name);
