/*
 * Keeps the resource tables of loaded modules and finds entries in them by type and name. A module
 * is identified by the base address dladdr reports, so the address of a table is enough to tell
 * its owner. Registration objects add their table when constructed and remove it when destroyed,
 * under the same lock the lookups take. Lookups return pointers into the tables without copying,
 * so an entry can be used only while its module stays loaded.
 */
#include "platform/user/resources/module_registry.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/unicode.h"
#include "platform/user/resources/resources.h"

namespace handheld::resources {
namespace {

struct Table {
    const Entry* entries;
    size_t count;
};

struct Registry {
    handheld::KernelMutex lock;
    std::map<HMODULE, std::vector<Table>> modules;
};

Registry& registry() {
    static Registry* instance = new Registry; // outlives every module's static destructors
    return *instance;
}

bool same_text(std::wstring_view a, std::wstring_view b) {
    return to_upper_units(a) == to_upper_units(b);
}

} // namespace

std::wstring to_upper_units(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out) {
        // fold_case takes a 16-bit unit; larger values stay as they are because the cast would cut
        // them.
        if (c >= 0 && c < 0x10000)
            c = static_cast<wchar_t>(fold_case(static_cast<char16_t>(c)));
    }
    return out;
}

Registration::Registration(const Entry* entries, size_t count)
    : module_(module_of(entries)), entries_(entries) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    // A module may hold several tables, one for each Registration object in it, and they are
    // searched in the order they were entered.
    r.modules[module_].push_back(Table{entries, count});
}

Registration::~Registration() {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.modules.find(module_);
    if (it == r.modules.end())
        return;
    // Removes by table address, so other tables of the same module stay.
    std::erase_if(it->second, [this](const Table& t) { return t.entries == entries_; });
    if (it->second.empty())
        r.modules.erase(it);
}

HMODULE module_of(const void* address) {
    Dl_info info{};
    if (!address || dladdr(address, &info) == 0)
        return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE program_module() {
    static HMODULE program = [] {
        const void* first = nullptr;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* out) {
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                        *static_cast<const void**>(out) = reinterpret_cast<const void*>(
                            info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                        break;
                    }
                }
                return 1; // the first object is the program
            },
            &first);
        return module_of(first);
    }();
    return program;
}

HMODULE resolve(HMODULE module) {
    return module ? module : program_module();
}

ResourceKey ResourceKey::from(LPCWSTR value) {
    ResourceKey key;
    if (IS_INTRESOURCE(value)) {
        key.id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value));
        return key;
    }
    std::wstring_view text(value);
    if (text.size() > 1 && text[0] == L'#') {
        unsigned long n = 0;
        bool digits = true;
        for (wchar_t c : text.substr(1)) {
            // Testing n before it grows stops long digit strings from overflowing: n never passes
            // 65535 * 10 + 9. "#123" gives id 123, while "#12a" and "#70000" remain texts.
            if (c < L'0' || c > L'9' || n > 0xFFFF) {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<unsigned long>(c - L'0');
        }
        if (digits && n <= 0xFFFF) {
            key.id = static_cast<WORD>(n);
            return key;
        }
    }
    key.text = to_upper_units(text);
    // Left empty, the key would count as id 0 in matches().
    if (key.text.empty())
        key.text = L"\x1"; // an empty name matches nothing
    return key;
}

bool ResourceKey::matches(const wchar_t* entry_text, WORD entry_id) const {
    // An id never matches an entry that has a text, nor a text an entry that has only an id.
    if (text.empty())
        return !entry_text && entry_id == id;
    return entry_text && same_text(entry_text, text);
}

const Entry* find_entry(HMODULE module, LPCWSTR name, LPCWSTR type) {
    if (!name || !type) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    ResourceKey type_key = ResourceKey::from(type);
    ResourceKey name_key = ResourceKey::from(name);
    auto& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.modules.find(resolve(module));
    // Separates the two errors: once an entry of the type has been met, only the name is missing.
    // A module without tables reports the type as missing.
    bool type_seen = false;
    if (it != r.modules.end()) {
        for (const Table& t : it->second) {
            for (size_t i = 0; i < t.count; ++i) {
                const Entry& e = t.entries[i];
                if (!type_key.matches(e.type_name, e.type_id))
                    continue;
                type_seen = true;
                if (name_key.matches(e.name, e.name_id))
                    return &e;
            }
        }
    }
    SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

bool is_entry(const Entry* entry) {
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (auto& [module, tables] : r.modules) {
        for (const Table& t : tables) {
            // Compares addresses only and never reads through the pointer, so a stale or made-up
            // value can be tested.
            if (entry >= t.entries && entry < t.entries + t.count)
                return true;
        }
    }
    return false;
}

} // namespace handheld::resources
