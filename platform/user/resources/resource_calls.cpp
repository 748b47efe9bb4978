// Raw resources and string tables.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/user/resources/module_registry.h"
#include "platform/user/resources/resources.h"

using namespace handheld::resources;

namespace {

// An HRSRC is the address of an Entry, so it is checked against the registered tables before
// anything is read through it.
const Entry* entry_of(HRSRC resource) {
    auto* e = reinterpret_cast<const Entry*>(resource);
    if (!e || !is_entry(e)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return e;
}

WORD read_word(const unsigned char* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

} // namespace

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
    return reinterpret_cast<HRSRC>(const_cast<Entry*>(find_entry(module, name, type)));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    const Entry* e = entry_of(resource);
    // Hands out the module's own bytes, not a copy; they last as long as the module is loaded, and
    // FreeResource has nothing to release.
    return e ? const_cast<unsigned char*>(e->data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const Entry* e = entry_of(resource);
    return e ? static_cast<DWORD>(e->size) : 0;
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
} // resources live as long as their module

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int count) {
    if (!buffer || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Strings come in blocks of sixteen: block (id / 16) + 1 holds them as a length in units
    // and that many UTF-16 units each.
    const Entry* block = find_entry(instance, MAKEINTRESOURCEW((id >> 4) + 1), RT_STRING);
    if (!block)
        return 0;
    const unsigned char* p = block->data;
    const unsigned char* end = p + block->size;
    // Strings have no index, so the earlier ones are stepped over by their lengths: id 37 is in
    // block 3, after 37 & 15 = 5 others.
    for (UINT i = 0; i < (id & 15); ++i) {
        if (end - p < 2)
            return 0;
        size_t units = read_word(p);
        // Compares with what is left before moving, so p never passes the end of a truncated
        // block.
        if (static_cast<size_t>(end - p - 2) < units * 2)
            return 0;
        p += 2 + units * 2;
    }
    if (end - p < 2)
        return 0;
    size_t units = read_word(p);
    p += 2;
    if (static_cast<size_t>(end - p) < units * 2)
        return 0;
    // A length of 0 marks an id without a string, which is reported as a missing name.
    if (units == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        if (count > 0)
            buffer[0] = 0;
        return 0;
    }
    // Here buffer is really the address of a pointer, which receives the text; the full length is
    // returned.
    if (count == 0) {
        // The handheld hands out the resource's own text; here it is kept widened, one
        // wchar_t per unit, for the module's lifetime.
        static handheld::KernelMutex lock;
        static std::map<const unsigned char*, std::wstring>* kept =
            new std::map<const unsigned char*, std::wstring>;
        std::lock_guard guard(lock);
        std::wstring fresh(units, L'\0');
        for (size_t i = 0; i < units; ++i)
            fresh[i] = static_cast<wchar_t>(read_word(p + 2 * i));
        auto& text = (*kept)[p];
        // Rewritten only when the content differs, so pointers from earlier calls stay valid. It
        // can differ when another module was loaded at the same address.
        if (text != fresh)
            text = std::move(fresh);
        *reinterpret_cast<const wchar_t**>(buffer) = text.c_str();
        return static_cast<int>(units);
    }
    // count includes the terminating zero: with 10 units and a count of 5, 4 are copied and 4 is
    // returned.
    size_t n = std::min(units, static_cast<size_t>(count - 1));
    for (size_t i = 0; i < n; ++i)
        buffer[i] = static_cast<wchar_t>(read_word(p + 2 * i));
    buffer[n] = 0;
    return static_cast<int>(n);
}
