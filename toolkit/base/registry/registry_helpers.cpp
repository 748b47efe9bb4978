/*
 * Reads, writes, deletes and lists registry data addressed by one key string. parse_key turns the
 * string into a root handle and a sub-key path, and OpenKey opens that and holds the handle for
 * the length of one call. The typed getters go through query and check type and size themselves,
 * while the typed setters turn their data into bytes for set. No state is kept between calls, and
 * failures are reported as false or an empty list, without the system's error code.
 */
#include "toolkit/base/registry/registry_helpers.h"

#include <cstring>

#include "platform/kernel/registry.h"

namespace {

struct KeyName {
    HKEY root = nullptr;
    std::wstring sub_key;
};

// Splits the key string; root null for an unknown root.
KeyName parse_key(const std::wstring& key) {
    struct Root {
        const wchar_t* name;
        HKEY handle;
    };
    const Root roots[] = {
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_USERS", HKEY_USERS},
    };
    for (const Root& root : roots) {
        std::wstring name = root.name;
        // A key shorter than the root name does not match. In "HKEY_USERS\A" the name takes 10
        // characters, the separator is dropped and "A" remains.
        if (key.compare(0, name.size(), name) == 0) {
            // A key string that ends at its root names the root itself.
            return {root.handle, key.size() > name.size() ? key.substr(name.size() + 1) : L""};
        }
    }
    return {};
}

// An open key, closed on every path.
class OpenKey {
  public:
    enum class How { create, open };
    // A failed open leaves the handle null, so test the object before using get(). With create a
    // missing key is made; with open it counts as a failure.
    OpenKey(const std::wstring& key, How how, REGSAM access) {
        KeyName name = parse_key(key);
        if (!name.root) {
            return;
        }
        HKEY result = nullptr;
        LONG status = how == How::create
                          ? RegCreateKeyExW(name.root, name.sub_key.c_str(), 0, nullptr, 0, access,
                                            nullptr, &result, nullptr)
                          : RegOpenKeyExW(name.root, name.sub_key.c_str(), 0, access, &result);
        if (status == ERROR_SUCCESS) {
            handle_ = result;
        }
    }
    ~OpenKey() {
        if (handle_) {
            RegCloseKey(handle_);
        }
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    explicit operator bool() const { return handle_ != nullptr; }
    HKEY get() const { return handle_; }

  private:
    HKEY handle_ = nullptr;
};

// exists is set only after both calls in query succeed; type and bytes may be filled before that,
// so check it first. A value of zero length still exists.
struct Value {
    bool exists = false;
    DWORD type = REG_NONE;
    std::vector<uint8_t> bytes;
};

// The first call asks for the size and the second fetches the data. A value that grows in between
// fails the second call and counts as missing; one that shrinks is cut to its new size.
Value query(HKEY key, const std::wstring& name) {
    Value value;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size) !=
        ERROR_SUCCESS) {
        return value;
    }
    value.bytes.resize(size);
    if (RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.bytes.data(), &size) !=
        ERROR_SUCCESS) {
        return value;
    }
    value.bytes.resize(size);
    value.exists = true;
    return value;
}

// Creates the key when it is missing, so writing needs no earlier call.
bool set(const std::wstring& key, const std::wstring& name, DWORD type,
         const std::vector<uint8_t>& bytes) {
    OpenKey open(key, OpenKey::How::create, KEY_ALL_ACCESS);
    return open && RegSetValueExW(open.get(), name.c_str(), 0, type, bytes.data(),
                                  static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

// String values cross the registry calls as arrays of wchar_t (one UTF-16 unit each), their
// sizes counting sizeof(wchar_t) bytes a unit.
std::vector<uint8_t> units_with_terminator(const std::wstring& text) {
    // The terminator is stored as part of the value: with 2-byte units, "ab" takes 6 bytes.
    std::vector<uint8_t> bytes((text.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

// Stored text may lack a terminator, so the end of the bytes also ends it. An incomplete last unit
// is ignored: 5 bytes hold two 2-byte units.
std::wstring text_to_first_nul(const std::vector<uint8_t>& bytes) {
    std::wstring text;
    for (size_t i = 0; i + sizeof(wchar_t) <= bytes.size(); i += sizeof(wchar_t)) {
        wchar_t unit = 0;
        std::memcpy(&unit, bytes.data() + i, sizeof unit);
        if (unit == 0) {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

template <class Enumerate> std::vector<std::wstring> list_names(HKEY key, Enumerate enumerate) {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Goes in as the buffer size and comes out as the name's length, so it must be set again
        // on each pass.
        DWORD length = 256;
        LONG status = enumerate(key, index, name, &length);
        if (status == ERROR_MORE_DATA) {
            continue; // longer than a registry name may be: not listed
        }
        // The end of the enumeration and a real error both stop here, returning the names gathered
        // so far.
        if (status != ERROR_SUCCESS) {
            return names;
        }
        names.emplace_back(name, length);
    }
}

} // namespace

// A missing value or one of another type still gives true, so set out to a default before the
// call.
bool registry_get_dword(const std::wstring& key, const std::wstring& name, DWORD& out) {
    OpenKey open(key, OpenKey::How::create, KEY_READ);
    if (!open) {
        return false;
    }
    Value value = query(open.get(), name);
    if (value.exists && value.type == REG_DWORD && value.bytes.size() == 4) {
        // Lowest byte first: 78 56 34 12 (hex) gives 0x12345678. The top byte is widened before
        // its shift because it could overflow an int.
        out = value.bytes[0] | (value.bytes[1] << 8) | (value.bytes[2] << 16) |
              (static_cast<DWORD>(value.bytes[3]) << 24);
    }
    return true;
}

bool registry_set_dword(const std::wstring& key, const std::wstring& name, DWORD value) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16),
                                  static_cast<uint8_t>(value >> 24)};
    return set(key, name, REG_DWORD, bytes);
}

bool registry_get_string(const std::wstring& key, const std::wstring& name, std::wstring& out) {
    OpenKey open(key, OpenKey::How::create, KEY_READ);
    if (!open) {
        return false;
    }
    Value value = query(open.get(), name);
    if (!value.exists) {
        return false;
    }
    // Tested before the type, so a value of at most one byte reads as empty text whatever its
    // type.
    if (value.bytes.size() <= 1) {
        out.clear();
        return true;
    }
    // REG_EXPAND_SZ is refused too; out is left as it was.
    if (value.type != REG_SZ) {
        return false;
    }
    out = text_to_first_nul(value.bytes);
    return true;
}

bool registry_set_string(const std::wstring& key, const std::wstring& name,
                         const std::wstring& text) {
    return set(key, name, REG_SZ, units_with_terminator(text));
}

bool registry_get_binary(const std::wstring& key, const std::wstring& name,
                         std::vector<uint8_t>& out) {
    OpenKey open(key, OpenKey::How::create, KEY_READ);
    if (!open) {
        return false;
    }
    Value value = query(open.get(), name);
    // A zero-length value is accepted with any type and empties out; otherwise only REG_BINARY is.
    if (!value.exists || (!value.bytes.empty() && value.type != REG_BINARY)) {
        return false;
    }
    out = value.bytes;
    return true;
}

bool registry_set_binary(const std::wstring& key, const std::wstring& name,
                         const std::vector<uint8_t>& bytes) {
    return set(key, name, REG_BINARY, bytes);
}

// RegDeleteKeyW does not remove a key that still has sub-keys. A missing key gives false here,
// unlike in registry_delete_value.
bool registry_delete_key(const std::wstring& key) {
    KeyName name = parse_key(key);
    return name.root && RegDeleteKeyW(name.root, name.sub_key.c_str()) == ERROR_SUCCESS;
}

bool registry_delete_value(const std::wstring& key, const std::wstring& name) {
    // OpenKey looks the same for an unknown root and a missing key, so the root is checked first
    // to return false for it.
    if (!parse_key(key).root) {
        return false;
    }
    // Opened without creating, so that deleting from a missing key does not make one. A missing
    // value in an existing key gives false.
    OpenKey open(key, OpenKey::How::open, KEY_SET_VALUE);
    if (!open) {
        return true;
    }
    return RegDeleteValueW(open.get(), name.c_str()) == ERROR_SUCCESS;
}

// Gives names relative to the key, one level deep. A missing key gives an empty list and is not
// created.
std::vector<std::wstring> registry_list_subkeys(const std::wstring& key) {
    OpenKey open(key, OpenKey::How::open, KEY_ENUMERATE_SUB_KEYS);
    if (!open) {
        return {};
    }
    return list_names(open.get(), [](HKEY k, DWORD i, wchar_t* name, DWORD* length) {
        return RegEnumKeyExW(k, i, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

// The key's default value, if set, appears as an empty name.
std::vector<std::wstring> registry_list_values(const std::wstring& key) {
    OpenKey open(key, OpenKey::How::open, KEY_QUERY_VALUE);
    if (!open) {
        return {};
    }
    return list_names(open.get(), [](HKEY k, DWORD i, wchar_t* name, DWORD* length) {
        return RegEnumValueW(k, i, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}
