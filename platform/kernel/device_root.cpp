/*
 * Maps handheld paths to files under one host folder, the root, and back. to_host splits a path
 * into names, settles "." and "..", then walks down from the root one name at a time, matching
 * case loosely and checking each step for bad names and for links that lead outside. to_handheld
 * reverses this by text alone. The root and the module paths share one locked state, and until set
 * has been given a folder no path can be translated.
 */
#include "platform/kernel/device_root.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/kernel/suspension.h"
#include "platform/kernel/unicode.h"

namespace fs = std::filesystem;

namespace handheld::device_root {
namespace {

constexpr char16_t kStateFolderName[] = u".handheld";
constexpr wchar_t kDefaultModulePath[] = L"\\Program Files\\ZirkRemote\\ZirkRemote.exe";

// canonical_root is the root with links resolved. Link targets are compared with it, since they
// are resolved too and might not match the plain root.
struct RootState {
    handheld::KernelMutex lock;
    fs::path root;
    fs::path canonical_root;
    std::wstring module_path = kDefaultModulePath;
    std::map<HMODULE, std::wstring> modules;
};

RootState& state() {
    // Never destroyed: file calls may run from static destructors at exit.
    static RootState* instance = new RootState;
    return *instance;
}

bool is_separator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// Refuses control characters, the characters reserved in Windows names, and unpaired surrogates,
// which have no valid UTF-8 form for the host name.
bool is_valid_name(std::u16string_view name) {
    for (char16_t c : name) {
        if (c < 0x20)
            return false;
        switch (c) {
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
    }
    return !has_lone_surrogate(name);
}

// Splits the path into names, resolving "." and "..". False when ".." climbs above the root.
bool split_names(std::u16string_view path, std::vector<std::u16string>& names) {
    size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && is_separator(path[pos]))
            ++pos;
        size_t end = pos;
        while (end < path.size() && !is_separator(path[end]))
            ++end;
        std::u16string_view name = path.substr(pos, end - pos);
        pos = end;
        if (name.empty() || name == u".")
            continue;
        // Worked out on the text before the disk is read: "\a\..\b" becomes "b" even if "a" does
        // not exist, while "\..\a" fails.
        if (name == u"..") {
            if (names.empty())
                return false;
            names.pop_back();
            continue;
        }
        names.emplace_back(name);
    }
    return true;
}

// Compares whole path parts, not characters: "/a/bc" relative to "/a/b" is "../bc", so it is
// outside. A path equal to the root counts as inside.
bool within(const fs::path& path, const fs::path& root) {
    auto rel = path.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// The host entry of `folder` that carries `name`, compared without regard to case; the name as
// given when there is none.
std::string host_entry_name(const fs::path& folder, std::u16string_view name) {
    // An exact match wins, which settles the choice when a case-sensitive host holds both "App"
    // and "app". Returning the given name when nothing matches lets a caller create a new file
    // under it.
    std::string given = to_utf8(name);
    std::error_code ec;
    if (fs::symlink_status(folder / given, ec).type() != fs::file_type::not_found && !ec)
        return given;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (equal_ignoring_case(utf16_from_utf8(candidate), name))
            return candidate;
    }
    return given;
}

// A link is followed only when it ends inside the root.
bool link_stays_inside(const fs::path& path, const fs::path& canonical_root) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec)))
        return true;
    // canonical follows the whole chain of links and fails on a dangling one, which is therefore
    // refused.
    fs::path target = fs::canonical(path, ec);
    return !ec && (target == canonical_root || within(target, canonical_root));
}

std::optional<fs::path> refuse(DWORD* error, DWORD code) {
    if (error)
        *error = code;
    return std::nullopt;
}

} // namespace

// An empty folder unsets the root; otherwise the folder is created when missing.
void set(const fs::path& host_folder) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.root.clear();
    s.canonical_root.clear();
    if (host_folder.empty())
        return;
    std::error_code ec;
    fs::create_directories(host_folder, ec);
    fs::path absolute = fs::absolute(host_folder, ec).lexically_normal();
    // "/tmp/dev/" has an empty last part after normalising, so its parent, "/tmp/dev", is taken.
    if (absolute.filename().empty() && absolute.has_parent_path())
        absolute = absolute.parent_path(); // no trailing separator: roots compare equal
    s.root = absolute;
    s.canonical_root = fs::weakly_canonical(s.root, ec);
    if (ec)
        s.canonical_root = s.root;
}

fs::path get() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.root;
}

fs::path state_folder() {
    fs::path root = get();
    return root.empty() ? root : root / to_utf8(std::u16string_view(kStateFolderName));
}

// The last name may be missing on the host, but each one before it must be a folder. With
// "Windows" on disk, "\windows\new.txt" gives "Windows/new.txt" under the root. An empty path or a
// lone separator gives the root itself.
std::optional<fs::path> to_host(std::u16string_view handheld_path, DWORD* error) {
    fs::path root;
    fs::path canonical_root;
    {
        // Only the copies are made under the lock; the disk is searched without it.
        auto& s = state();
        std::lock_guard guard(s.lock);
        root = s.root;
        canonical_root = s.canonical_root;
    }
    if (root.empty())
        return refuse(error, ERROR_PATH_NOT_FOUND);
    std::vector<std::u16string> names;
    if (!split_names(handheld_path, names))
        return refuse(error, ERROR_PATH_NOT_FOUND);
    fs::path current = root;
    for (size_t i = 0; i < names.size(); ++i) {
        if (!is_valid_name(names[i]))
            return refuse(error, ERROR_INVALID_NAME);
        // The state folder is hidden only at the top level, in any case; deeper down the name is
        // ordinary.
        if (i == 0 && equal_ignoring_case(names[i], kStateFolderName))
            return refuse(error, ERROR_PATH_NOT_FOUND);
        current /= host_entry_name(current, names[i]);
        // Checked at each step, because a link in the middle of the path could lead outside just
        // as well as one at the end.
        if (!link_stays_inside(current, canonical_root))
            return refuse(error, ERROR_PATH_NOT_FOUND);
        std::error_code ec;
        if (i + 1 < names.size() && !fs::is_directory(current, ec))
            return refuse(error, ERROR_PATH_NOT_FOUND);
    }
    return current;
}

std::optional<fs::path> to_host(const wchar_t* handheld_path, DWORD* error) {
    if (!handheld_path)
        return refuse(error, ERROR_INVALID_PARAMETER);
    return to_host(to_u16(handheld_path), error);
}

// Links are not resolved and case is not adjusted, so the path must be spelt as the root is.
std::optional<std::wstring> to_handheld(const fs::path& host_path) {
    fs::path root = get();
    if (root.empty())
        return std::nullopt;
    fs::path normal = host_path.lexically_normal();
    if (normal == root)
        return std::wstring(L"\\");
    if (!within(normal, root))
        return std::nullopt;
    std::wstring out;
    for (const auto& part : normal.lexically_relative(root)) {
        if (part.empty() || part == ".")
            continue;
        out += L'\\';
        out += wide_from_utf8(part.string());
    }
    return out;
}

void set_module_path(std::wstring_view handheld_path) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.module_path = handheld_path;
}

std::wstring module_path() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.module_path;
}

void set_module_path(HMODULE module, std::wstring_view handheld_path) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    if (module)
        s.modules[module] = handheld_path;
    else
        s.module_path = handheld_path;
}

std::wstring module_path(HMODULE module) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    // A null module means the program itself, and a module that was never registered gets the
    // program's path too.
    auto it = module ? s.modules.find(module) : s.modules.end();
    return it == s.modules.end() ? s.module_path : it->second;
}

// Leaves the root folder alone.
void reset_module_paths() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.module_path = kDefaultModulePath;
    s.modules.clear();
}

} // namespace handheld::device_root
