/*
 * Decodes a run of zero-terminated 8-bit names into wide strings, noting where each one starts.
 * ReadFaceLibraryList locates the resource and passes its bytes on with their size, which bounds
 * every read in ParseNameList.
 */
#include "remote/dialogs/name_list.h"

#include "platform/classlib/code_page.h"
#include "platform/user/resources/resources.h"
#include "remote/views/face_library.h"

namespace {

constexpr size_t kMaxNameLength = 259;

} // namespace

std::vector<CListedName> ParseNameList(const BYTE* data, size_t size) {
    std::vector<CListedName> names;
    size_t at = 0;
    // The bytes "ab", 0, "c", 0, 0 give "ab" at 0 and "c" at 3; the zero at 5 ends the list. Null
    // data gives an empty list.
    while (data && at < size && data[at] != 0) {
        size_t end = at;
        while (end < size && data[end] != 0)
            ++end;
        if (end == size)
            break; // no terminator inside the resource
        std::wstring wide = handheld::classlib::widen_1252(
            std::string_view(reinterpret_cast<const char*>(data + at), end - at));
        names.push_back({CString(wide.c_str()).Left(kMaxNameLength), at});
        // The step goes by the stored length, so a name cut to 259 characters does not shift the
        // offsets after it.
        at = end + 1;
    }
    return names;
}

std::vector<CListedName> ReadFaceLibraryList(LPCTSTR resourceName) {
    HMODULE library = GetButtonFaceLibrary();
    if (!library)
        return {};
    HRSRC found = FindResourceW(library, resourceName, L"STRINGS");
    if (!found)
        return {};
    HGLOBAL loaded = LoadResource(library, found);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    return ParseNameList(data, SizeofResource(library, found));
}
