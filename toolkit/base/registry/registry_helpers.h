// Registry access by one key string: a root name ("HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
// "HKEY_LOCAL_MACHINE" or "HKEY_USERS", exact case), one separator, then the sub-key path.
// Any other root fails every operation. Reading a value creates a missing key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

// out changes only when the value is a REG_DWORD; true whenever the key could be opened.
bool registry_get_dword(const std::wstring& key, const std::wstring& name, DWORD& out);
bool registry_set_dword(const std::wstring& key, const std::wstring& name, DWORD value);
bool registry_get_string(const std::wstring& key, const std::wstring& name, std::wstring& out);
bool registry_set_string(const std::wstring& key, const std::wstring& name,
                         const std::wstring& text);
bool registry_get_binary(const std::wstring& key, const std::wstring& name,
                         std::vector<uint8_t>& out);
bool registry_set_binary(const std::wstring& key, const std::wstring& name,
                         const std::vector<uint8_t>& bytes);
bool registry_delete_key(const std::wstring& key);
// True when the value was deleted or the key does not exist.
bool registry_delete_value(const std::wstring& key, const std::wstring& name);
std::vector<std::wstring> registry_list_subkeys(const std::wstring& key);
std::vector<std::wstring> registry_list_values(const std::wstring& key);
