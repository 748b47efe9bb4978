// Modules by name: the program, the libraries linked with it and resource libraries opened from
// the device root.
#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/device_root.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/unicode.h"
#include "platform/user/resources/module_registry.h"
#include "platform/user/resources/resources.h"

namespace handheld::resources {
namespace {

// Libraries opened by LoadLibraryW: their dlopen handles (one per successful call).
struct Opened {
    // One entry for each successful LoadLibraryW of this module; FreeLibrary takes one off the
    // back, and the whole record goes with the last one.
    std::vector<void*> handles;
    std::wstring handheld_path;
};

// The lock guards the map. A module is in it only while at least one dlopen handle is outstanding,
// so finding it there means there is a handle to close.
struct Loader {
    handheld::KernelMutex lock;
    std::map<HMODULE, Opened> opened;
};

Loader& loader() {
    // Never deleted, so a FreeLibrary call that runs during static destruction at exit still finds
    // a live lock and map.
    static Loader* instance = new Loader;
    return *instance;
}

std::wstring file_part(std::wstring_view path) {
    size_t cut = path.find_last_of(L"\\/");
    return std::wstring(cut == std::wstring_view::npos ? path : path.substr(cut + 1));
}

// The handheld name of a loaded host file (see resources.h).
std::wstring handheld_name_of_host(const std::string& host_path, bool program) {
    std::wstring name = wide_from_utf8(std::filesystem::path(host_path).filename().string());
    if (program)
        return name + L".exe";
    // Cuts at ".so" only when the name ends there or a version follows: "libfoo.so.2" becomes
    // "libfoo", then "foo", then "foo.dll". A library built as "libfoo.dll.so" keeps its own
    // extension and also ends as "foo.dll".
    size_t so = name.find(L".so");
    if (so != std::wstring::npos && (so + 3 == name.size() || name[so + 3] == L'.'))
        name.erase(so);
    if (name.size() > 3 && name.compare(0, 3, L"lib") == 0)
        name.erase(0, 3);
    if (name.find(L'.') == std::wstring::npos)
        name += L".dll";
    return name;
}

// Only the file part counts, so a request with a folder matches a loaded module from any folder.
// "\Windows\foo" becomes "FOO.DLL"; the program answers only when its ".exe" is spelled out.
std::wstring wanted_name(std::wstring_view requested) {
    std::wstring name = file_part(requested);
    if (name.find(L'.') == std::wstring::npos)
        name += L".dll";
    return to_upper_units(name);
}

struct Search {
    std::wstring wanted;
    const void* found = nullptr;
};

// The first address of a loaded object whose handheld name matches.
HMODULE loaded_by_name(std::wstring_view requested) {
    Search search{wanted_name(requested)};
    // The loader reports the program itself with an empty name, so its file name is read once from
    // the /proc link.
    static const std::string program_path = [] {
        std::error_code ec;
        auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string("program") : p.string();
    }();
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            bool program = !info->dlpi_name || !*info->dlpi_name;
            std::string host = program ? program_path : std::string(info->dlpi_name);
            if (to_upper_units(handheld_name_of_host(host, program)) != s->wanted)
                return 0;
            // Any address inside the object will do, since module_of turns it into the base
            // address. Returning 1 ends the walk at the first match.
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type == PT_LOAD) {
                    s->found =
                        reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                    return 1;
                }
            }
            return 0;
        },
        &search);
    return search.found ? module_of(search.found) : nullptr;
}

HMODULE module_of_handle(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    // l_ld points at the library's dynamic section, which is mapped inside it, so module_of gives
    // the same base address under which the library's Registration objects enter their tables.
    return module_of(map->l_ld);
}

std::wstring folder_of(const std::wstring& path) {
    size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

// The handheld path of the file LoadLibraryW opens, or empty when there is none.
std::wstring locate(std::wstring_view requested) {
    auto exists = [](const std::wstring& path) {
        auto host = device_root::to_host(path.c_str());
        std::error_code ec;
        return host && std::filesystem::is_regular_file(*host, ec);
    };
    // A request with a folder is tried exactly as given, with no ".dll" added and no search. A
    // bare "foo" becomes "foo.dll" and is tried beside module_path() first, then in \Windows.
    std::wstring name(requested);
    if (name.find_first_of(L"\\/") != std::wstring::npos)
        return exists(name) ? name : std::wstring();
    if (name.find(L'.') == std::wstring::npos)
        name += L".dll";
    for (const std::wstring& folder :
         {folder_of(device_root::module_path()), std::wstring(L"\\Windows")}) {
        std::wstring candidate = folder + L"\\" + name;
        if (exists(candidate))
            return candidate;
    }
    return {};
}

} // namespace
} // namespace handheld::resources

using namespace handheld::resources;

HMODULE GetModuleHandleW(LPCWSTR module_name) {
    if (!module_name)
        return program_module();
    // Takes no dlopen reference, so the returned handle does not keep a library loaded.
    HMODULE found = loaded_by_name(module_name);
    if (!found)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return found;
}

HMODULE LoadLibraryW(LPCWSTR file_name) {
    if (!file_name || !*file_name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::wstring requested(file_name);
    std::wstring path = locate(requested);
    if (path.empty()) {
        // A library the process already holds (linked with the program) answers to its name.
        if (requested.find_first_of(L"\\/") == std::wstring::npos) {
            // Nothing is recorded for a library linked with the program, and FreeLibrary then
            // succeeds without unloading it.
            if (HMODULE module = loaded_by_name(requested))
                return module;
        }
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto host = handheld::device_root::to_host(path.c_str());
    // RTLD_NOW makes an unresolved symbol fail here instead of at its first call. The loader lock
    // is not held yet, because dlopen runs the library's static constructors, which may call back
    // into these functions.
    void* handle = host ? dlopen(host->c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!handle) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    HMODULE module = module_of_handle(handle);
    if (!module) {
        dlclose(handle);
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    auto& l = loader();
    std::lock_guard guard(l.lock);
    // Loading the same library twice gives the same module, so its record then holds two handles
    // and it takes two FreeLibrary calls to close both.
    Opened& o = l.opened[module];
    o.handles.push_back(handle);
    o.handheld_path = path;
    handheld::device_root::set_module_path(module, path);
    return module;
}

BOOL FreeLibrary(HMODULE module) {
    void* handle = nullptr;
    {
        auto& l = loader();
        std::lock_guard guard(l.lock);
        auto it = l.opened.find(module);
        // module_of(module) == module holds only for the exact base address of a loaded object; an
        // address further inside one is refused.
        if (it == l.opened.end()) {
            // The program and the libraries linked with it stay; anything else is no module.
            if (module && (module == program_module() || module_of(module) == module))
                return TRUE;
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        handle = it->second.handles.back();
        it->second.handles.pop_back();
        if (it->second.handles.empty())
            l.opened.erase(it);
    }
    // Outside the lock: unloading runs the library's static destructors, which unregister its
    // resources.
    dlclose(handle);
    return TRUE;
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR proc_name) {
    if (!proc_name || IS_INTRESOURCE(proc_name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    Dl_info info{};
    // The module handle is an address inside the file's mapping, so dladdr can give the path that
    // dlopen needs below.
    if (dladdr(resolve(module), &info) == 0 || !info.dli_fname) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    bool program = resolve(module) == program_module();
    // RTLD_NOLOAD finds only what is already loaded, but success still adds a reference, which the
    // dlclose below gives back. A null path stands for the program.
    void* handle = dlopen(program ? nullptr : info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    void* symbol = handle ? dlsym(handle, handheld::to_utf8(proc_name).c_str()) : nullptr;
    if (handle)
        dlclose(handle);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}
