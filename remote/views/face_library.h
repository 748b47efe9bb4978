// The face library: a resource-only module "RoZurOdo.dll" in the program folder that holds the
// button faces, labels and their masks, the label centres ("POINTS") and the name lists. The
// program runs without it (empty buttons).
#pragma once

#include "platform/classlib/gdi_objects.h"
#include "platform/user/resources/resources.h"

// The loaded library, or null; a failed load is tried again at the next call, a loaded one stays.
HMODULE GetButtonFaceLibrary();
// Replaces the bitmap by the library's bitmap of that name (empty when there is none).
void LoadFaceBitmap(CBitmap& bitmap, const CString& name);
// The label centre of a face (the name without a leading "FLAT_"): portrait in (dx, dy) of the
// first two bytes, landscape in the last two. False (0, 0) without a complete resource.
bool FindLabelCentre(const CString& face, bool landscape, int& dx, int& dy);
