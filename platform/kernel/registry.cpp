// The registry calls and the registry's persistence in the device root.
#include "platform/kernel/registry.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/device_root.h"
#include "platform/kernel/kept_copy_name.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/lock_probe.h"
#include "platform/kernel/registry_tree.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/unicode.h"

namespace fs = std::filesystem;

namespace handheld {
namespace {

using registry_tree::Key;
using registry_tree::Tree;
using registry_tree::Value;

constexpr char kFileName[] = "registry.txt";

// `lock` guards both other members, and save_locked and resolve expect it to be held.
struct Registry {
    KernelMutex lock;
    Tree tree;
    // An unreadable registry file that could not be kept aside: the registry lives in memory
    // until the next load, so that no save writes over what may still be rescued from it.
    fs::path unsaved_file;
};

Registry& the_registry() {
    // Never destroyed: keys may be closed by static destructors at exit.
    static Registry* instance = new Registry;
    return *instance;
}

// What a key handle refers to. It shares ownership of the key, so a key taken out of the tree
// stays valid memory while a handle to it is open.
class KeyObject : public KernelObject {
  public:
    explicit KeyObject(std::shared_ptr<Key> key) : key_(std::move(key)) {}
    const std::shared_ptr<Key>& key() const { return key_; }

  private:
    std::shared_ptr<Key> key_;
};

// Empty when there is no state folder, which callers must test before using the path.
fs::path registry_file() {
    fs::path folder = device_root::state_folder();
    return folder.empty() ? folder : folder / kFileName;
}

// Called with the registry lock held.
bool save_locked(const Registry& r) {
    // Comes before the tests below, so the probe is reached even when nothing is written.
    lock_probe::inside(lock_probe::Table::registry);
    fs::path file = registry_file();
    // `unsaved_file` is empty in normal running and then matches no real path. While it is set,
    // changes stay in memory and each save reports false.
    if (file.empty() || file == r.unsaved_file)
        return false;
    return write_file_atomically(file, registry_tree::write_text(r.tree));
}

// The key behind a handle (called with the registry lock held).
LONG resolve(const Registry& r, HKEY handle, std::shared_ptr<Key>& out) {
    auto value = reinterpret_cast<ULONG_PTR>(handle);
    // The four predefined keys are fixed values, not entries in the handle table: 0x80000002
    // selects roots[2].
    if (value >= 0x80000000u && value <= 0x80000003u) {
        out = r.tree.roots[value - 0x80000000u];
        return ERROR_SUCCESS;
    }
    // A handle to another kind of object gives null here and is refused like an unknown one.
    auto object = lookup_handle_as<KeyObject>(reinterpret_cast<HANDLE>(handle));
    if (!object)
        return ERROR_INVALID_HANDLE;
    // A handle can outlive its key. Without this test, changes would go to a key no longer in the
    // tree and be lost without an error.
    if (object->key()->deleted)
        return ERROR_KEY_DELETED;
    out = object->key();
    return ERROR_SUCCESS;
}

// Empty parts are skipped, so "\Software\\App\" gives "Software" and "App". A null or empty path
// gives no names, which callers read as the key itself.
std::vector<std::u16string> split_path(LPCWSTR sub_key) {
    std::vector<std::u16string> names;
    if (!sub_key)
        return names;
    std::u16string path = to_u16(sub_key);
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos)
            end = path.size();
        if (end > start)
            names.push_back(path.substr(start, end - start));
        // After the last part `end` is path.size(), so `start` passes it and the loop ends.
        start = end + 1;
    }
    return names;
}

// A null name means the key's unnamed value, stored under the empty name.
std::u16string value_name(LPCWSTR name) {
    return name ? to_u16(name) : std::u16string();
}

HKEY new_key_handle(std::shared_ptr<Key> key) {
    return reinterpret_cast<HKEY>(insert_handle(std::make_shared<KeyObject>(std::move(key))));
}

// Copies a name into a caller's buffer the way the enumeration calls do.
LONG copy_name(std::u16string_view name, LPWSTR buffer, LPDWORD size) {
    if (!buffer || !size)
        return ERROR_INVALID_PARAMETER;
    // On entry `*size` counts the terminator, on return it does not: a name of 5 units needs 6 and
    // reports 5. Callers that enumerate must therefore set it again before each call. When the
    // buffer is too small `*size` is left as it was.
    if (*size < name.size() + 1)
        return ERROR_MORE_DATA;
    for (size_t i = 0; i < name.size(); ++i)
        buffer[i] = static_cast<wchar_t>(name[i]);
    buffer[name.size()] = L'\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

bool is_string_type(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// String values are kept as UTF-16LE units (2 bytes each, as the text file holds them); callers
// hand them over and get them back as wchar_t arrays, sizes counting sizeof(wchar_t) per unit.
std::vector<BYTE> stored_from_caller(DWORD type, const BYTE* data, DWORD size) {
    if (!is_string_type(type))
        return std::vector<BYTE>(data, data + size);
    std::vector<BYTE> out;
    // Bytes at the end that do not fill a whole wchar_t are left out. Where wchar_t has 4 bytes,
    // "AB" with its terminator arrives as 12 bytes, makes 3 units and is stored as 6 bytes. The
    // terminator is stored only if the caller counted it.
    size_t units = size / sizeof(wchar_t);
    out.reserve(units * 2);
    for (size_t i = 0; i < units; ++i) {
        wchar_t unit;
        // The caller's bytes may not be aligned for wchar_t, so each unit is copied out rather
        // than read through a cast pointer.
        std::memcpy(&unit, data + i * sizeof(wchar_t), sizeof unit);
        out.push_back(static_cast<BYTE>(unit & 0xFF));
        out.push_back(static_cast<BYTE>((unit >> 8) & 0xFF));
    }
    return out;
}

DWORD caller_size(const Value& value) {
    if (!is_string_type(value.type))
        return static_cast<DWORD>(value.data.size());
    // Reverses the arithmetic of stored_from_caller: 6 stored bytes are 3 units, or 12 bytes with
    // a 4-byte wchar_t.
    return static_cast<DWORD>(value.data.size() / 2 * sizeof(wchar_t));
}

void copy_to_caller(const Value& value, LPBYTE data) {
    if (!is_string_type(value.type)) {
        // An empty vector may have a null data pointer, which memcpy must not be given even for 0
        // bytes.
        if (!value.data.empty())
            std::memcpy(data, value.data.data(), value.data.size());
        return;
    }
    // The bound skips an odd last byte, in step with the division in caller_size, so no more is
    // written than that size promises.
    for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
        auto unit = static_cast<wchar_t>(value.data[i] | (value.data[i + 1] << 8));
        std::memcpy(data + i / 2 * sizeof(wchar_t), &unit, sizeof unit);
    }
}

// Hands out a value's type and data with the size query rules of RegQueryValueExW.
LONG copy_data(const Value& value, LPDWORD type, LPBYTE data, LPDWORD size) {
    // Set before the size is checked, so the caller learns the type from a size query and from
    // ERROR_MORE_DATA too.
    if (type)
        *type = value.type;
    DWORD needed = caller_size(value);
    // No buffer makes this a size query, which succeeds.
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (!size)
        return ERROR_INVALID_PARAMETER;
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    copy_to_caller(value, data);
    *size = needed;
    return ERROR_SUCCESS;
}

} // namespace
} // namespace handheld

using namespace handheld;

LONG RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    // ERROR_SUCCESS is 0, so a nonzero status is a failure to pass on.
    if (LONG status = resolve(r, key, current))
        return status;
    bool created_any = false;
    for (const auto& name : split_path(sub_key)) {
        bool created = false;
        current = current->ensure_child(name, &created);
        // One new level anywhere in the path makes the whole call count as a creation.
        created_any |= created;
    }
    // One save covers all the levels made. Its result is not passed on: the keys exist in memory
    // even when no file can be written.
    if (created_any)
        save_locked(r);
    if (disposition)
        *disposition = created_any ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = new_key_handle(std::move(current));
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD, REGSAM, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    if (LONG status = resolve(r, key, current))
        return status;
    // With an empty path the loop does not run, and the caller gets a second handle to the same
    // key, to be closed separately.
    for (const auto& name : split_path(sub_key)) {
        current = current->find_child(name);
        if (!current)
            return ERROR_FILE_NOT_FOUND;
    }
    *result = new_key_handle(std::move(current));
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    auto value = reinterpret_cast<ULONG_PTR>(key);
    // Predefined keys have no entry to remove, so closing one succeeds and it stays usable.
    if (value >= 0x80000000u && value <= 0x80000003u)
        return ERROR_SUCCESS;
    auto handle = reinterpret_cast<HANDLE>(key);
    // The type is checked before removal, so a handle to some other kind of object is not closed
    // by mistake.
    if (!lookup_handle_as<KeyObject>(handle) || !remove_handle(handle))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    // The handle is only validated; the save writes the whole tree, not just this key.
    if (LONG status = resolve(r, key, current))
        return status;
    save_locked(r);
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR sub_key) {
    auto names = split_path(sub_key);
    // A path without names would mean the key itself, which cannot be removed here because its
    // parent is not known.
    if (names.empty())
        return ERROR_INVALID_PARAMETER;
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> parent;
    if (LONG status = resolve(r, key, parent))
        return status;
    // Stops one name short, since deleting edits the parent's list: for "A\B\C" it walks A and B,
    // then looks for C among B's children.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        parent = parent->find_child(names[i]);
        if (!parent)
            return ERROR_FILE_NOT_FOUND;
    }
    auto& siblings = parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (equal_ignoring_case((*it)->name, names.back())) {
            // Marked before the erase, which may drop the last reference to the key. Handles still
            // open on it then get ERROR_KEY_DELETED.
            registry_tree::mark_deleted(**it);
            // Erasing invalidates the iterator, so the loop must be left at once.
            siblings.erase(it);
            save_locked(r);
            return ERROR_SUCCESS;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    if (LONG status = resolve(r, key, current))
        return status;
    std::u16string wanted = value_name(name);
    auto& values = current->values;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (equal_ignoring_case(it->name, wanted)) {
            values.erase(it);
            save_locked(r);
            return ERROR_SUCCESS;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD, LPWSTR key_class,
                   LPDWORD class_size, LPFILETIME last_write) {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    if (LONG status = resolve(r, key, current))
        return status;
    // The index is a position in the current list, so deleting a key moves the later ones down. A
    // caller that deletes while counting up would skip keys.
    if (index >= current->children.size())
        return ERROR_NO_MORE_ITEMS;
    if (LONG status = copy_name(current->children[index]->name, name, name_size))
        return status;
    // No class is reported for a key: the text comes back empty and its length 0, and the write
    // time below is zero.
    if (key_class && class_size && *class_size > 0)
        key_class[0] = L'\0';
    if (class_size)
        *class_size = 0;
    if (last_write)
        *last_write = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_size, LPDWORD, LPDWORD type,
                   LPBYTE data, LPDWORD data_size) {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    if (LONG status = resolve(r, key, current))
        return status;
    if (index >= current->values.size())
        return ERROR_NO_MORE_ITEMS;
    const Value& value = current->values[index];
    // The name goes out before the data is checked, so with ERROR_MORE_DATA for the data the name
    // and its length are already written.
    if (LONG status = copy_name(value.name, name, name_size))
        return status;
    return copy_data(value, type, data, data_size);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                      LPDWORD data_size) {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    if (LONG status = resolve(r, key, current))
        return status;
    // Points into the tree, so it may be used only while the lock is held.
    const Value* value = current->find_value(value_name(name));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return copy_data(*value, type, data, data_size);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    // Null data with size 0 is allowed and stores an empty value.
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    std::shared_ptr<Key> current;
    if (LONG status = resolve(r, key, current))
        return status;
    if (current->set_value(value_name(name), type, stored_from_caller(type, data, size)))
        save_locked(r);
    return ERROR_SUCCESS;
}

namespace handheld::registry {

bool load_text(std::string_view text, std::string* error) {
    // Parsing goes into a separate tree, without the lock: faulty text leaves the registry
    // unchanged, and other threads are not held up meanwhile.
    Tree parsed;
    if (!registry_tree::parse_text(text, parsed, error))
        return false;
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    if (registry_tree::merge(r.tree, parsed))
        save_locked(r);
    return true;
}

std::string to_text() {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    return registry_tree::write_text(r.tree);
}

namespace {

// Renames an unreadable registry file out of the way, so that the next save cannot write over
// what may still be rescued from it. The name it is kept under, or empty when it stays.
fs::path keep_aside(const fs::path& file) {
    std::error_code ec;
    // Tries numbered names until one is free, so that earlier kept copies are not overwritten.
    for (int n = 1; n <= kMostKeptCopies; ++n) {
        fs::path aside = file;
        aside += kept_copy_ending(L".unreadable", n);
        if (!fs::exists(aside, ec)) {
            fs::rename(file, aside, ec);
            return ec ? fs::path() : aside;
        }
    }
    // With every name taken the file stays where it is, and the caller sees the same empty result
    // as for a failed rename.
    return {};
}

} // namespace

bool load(std::string* error, std::string* kept_as) {
    // The old content goes first, so a failed load leaves an empty registry, not the previous one.
    reset();
    fs::path file = registry_file();
    if (file.empty()) {
        if (error)
            *error = "no device root";
        return false;
    }
    std::error_code ec;
    // No file yet is a normal start with an empty registry, not an error.
    if (!fs::exists(file, ec))
        return true;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    Tree parsed;
    std::vector<std::string> skipped;
    size_t read = 0;
    // The file type is tested as well, because on some systems a directory can be opened as a
    // stream.
    bool readable = fs::is_regular_file(file, ec) && in.is_open() && !in.bad();
    if (readable) {
        read = registry_tree::parse_text_skipping(content.str(), parsed, skipped);
        // Nothing but damaged lines: not a registry file at all.
        readable = read > 0 || skipped.empty();
    }
    if (!readable) {
        // Closed before the rename, which some systems refuse for an open file.
        in.close();
        fs::path aside = keep_aside(file);
        if (kept_as)
            *kept_as = aside.string();
        if (error) {
            *error = "cannot read " + file.string();
            *error += aside.empty() ? "; it cannot be kept aside and is left as it is"
                                    : "; kept as " + aside.string();
        }
        if (aside.empty()) {
            auto& r = the_registry();
            std::lock_guard guard(r.lock);
            // From here save_locked refuses to write this path until reset clears the entry.
            r.unsaved_file = file;
        }
        return false;
    }
    // A damaged line costs that line alone; the next save writes the file without it.
    for (const std::string& line : skipped)
        std::cerr << "registry: left out damaged " << line << "\n";
    // Only the first damaged line is reported this way, and the load still returns true, so a
    // filled `error` alone does not mean failure.
    if (error && !skipped.empty())
        *error = skipped.front();
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    // Merged without a save, since the content has just come from the file.
    registry_tree::merge(r.tree, parsed);
    return true;
}

bool save() {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    return save_locked(r);
}

void reset() {
    auto& r = the_registry();
    std::lock_guard guard(r.lock);
    // Done while the old keys can still be reached from the roots. A marked key that an open
    // handle keeps alive then answers ERROR_KEY_DELETED instead of taking changes outside the new
    // tree.
    for (auto& root : r.tree.roots)
        registry_tree::mark_deleted(*root);
    r.tree = Tree();
    // Lets saves write the file again. The file itself is not touched by a reset.
    r.unsaved_file.clear();
}

} // namespace handheld::registry
