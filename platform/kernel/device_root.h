// The device root: the host folder that is the handheld's root folder "\", and the mapping of
// handheld paths onto it.
//
// Mapping rules: "\" and "/" both separate; repeated separators count as one; a path is always
// taken from the root (the handheld has no current folder); "." and ".." are resolved, and a path
// that would climb above the root fails like a missing folder (ERROR_PATH_NOT_FOUND). Names
// compare without regard to case: an existing host entry whose name matches is used, a new name
// is created as given. A symbolic link whose target lies outside the root is refused like a
// missing entry. Names holding characters the handheld's file system refuses (control
// characters, ':', '*', '?', '"', '<', '>', '|') or lone surrogates give ERROR_INVALID_NAME.
//
// The platform keeps its own state (registry, attribute records) in the hidden folder
// ".handheld" of the root; the program cannot open, list or change it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"

namespace handheld::device_root {

// Sets the host folder that is the handheld's "\" (created when missing). An empty path unsets it:
// every file call then fails with ERROR_PATH_NOT_FOUND.
void set(const std::filesystem::path& host_folder);
std::filesystem::path get();

// The host folder of the platform's own files inside the root (empty when no root is set).
std::filesystem::path state_folder();

// Maps a handheld path to a host path inside the root. On failure returns nothing and stores the
// handheld's error code in *error (when given): ERROR_PATH_NOT_FOUND (no root, a folder of the
// path that is missing or a file, climbing above the root, a link leading out of the root, the
// platform's own folder), ERROR_INVALID_NAME (a name the handheld refuses).
// A final name that does not exist is mapped as given (the host path then does not exist).
std::optional<std::filesystem::path> to_host(std::u16string_view handheld_path,
                                             DWORD* error = nullptr);
std::optional<std::filesystem::path> to_host(const wchar_t* handheld_path, DWORD* error = nullptr);

// The handheld form ("\Folder\File.txt") of a host path inside the root; nothing when the path lies
// outside the root.
std::optional<std::wstring> to_handheld(const std::filesystem::path& host_path);

// The program's own file, as GetModuleFileNameW reports it (a handheld path).
// Default: "\Program Files\ZirkRemote\ZirkRemote.exe".
void set_module_path(std::wstring_view handheld_path);
std::wstring module_path();
// Other modules (libraries) by their instance handle; a handle never registered (or null) is the
// program itself.
void set_module_path(HMODULE module, std::wstring_view handheld_path);
std::wstring module_path(HMODULE module);
void reset_module_paths();

} // namespace handheld::device_root
