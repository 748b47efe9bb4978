/*
 * Looks up button faces and label centres by name in a library loaded at first use. A missing
 * library or resource gives an empty bitmap or a zero centre instead of an error.
 */
#include "remote/views/face_library.h"

#include "remote/app/module_paths.h"

namespace {

HMODULE g_faceLibrary = nullptr;

constexpr DWORD kPointsBytes = 4;

} // namespace

HMODULE GetButtonFaceLibrary() {
    if (!g_faceLibrary)
        g_faceLibrary = LoadLibraryW(GetModuleFolder() + L"\\RoZurOdo.dll");
    return g_faceLibrary;
}

void LoadFaceBitmap(CBitmap& bitmap, const CString& name) {
    // Emptied before the checks, so a failed lookup does not leave the previous face behind.
    bitmap.DeleteObject();
    HMODULE library = GetButtonFaceLibrary();
    if (!library || name.IsEmpty())
        return;
    bitmap.Attach(LoadBitmapW(library, name));
}

bool FindLabelCentre(const CString& face, bool landscape, int& dx, int& dy) {
    dx = 0;
    dy = 0;
    HMODULE library = GetButtonFaceLibrary();
    if (!library || face.IsEmpty())
        return false;
    CString name = face.Left(5) == L"FLAT_" ? face.Mid(5) : face;
    HRSRC found = FindResourceW(library, name, L"POINTS");
    if (!found)
        return false;
    // A shorter resource has no landscape centre, or none at all: it counts as missing.
    if (SizeofResource(library, found) < kPointsBytes)
        return false;
    // Read as signed, so a centre may lie left of or above the face's corner: the byte 0xF6 is
    // -10.
    const auto* bytes = static_cast<const signed char*>(LockResource(LoadResource(library, found)));
    if (!bytes)
        return false;
    dx = bytes[landscape ? 2 : 0];
    dy = bytes[landscape ? 3 : 1];
    return true;
}
