// The face library's name lists ("BTNLIST" of the faces, "LABELLIST" of the labels): 8-bit
// names, each ended by a zero, the list ended by an empty name.
#pragma once

#include <vector>

#include "platform/classlib/cstring.h"

struct CListedName {
    CString name;
    size_t offset; // of the name's first byte in the resource
};

// The names of the list resource (type "STRINGS") in the face library; empty without the
// library or the resource. Reading stops at the empty name or at the resource's end, so a list
// without its ending name gives what lies within the resource, and a name cut short by the end
// is left out.
std::vector<CListedName> ReadFaceLibraryList(LPCTSTR resourceName);
// The same for list bytes already in memory.
std::vector<CListedName> ParseNameList(const BYTE* data, size_t size);
