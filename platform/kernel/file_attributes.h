// The side record of the attributes a Linux file system cannot hold (read-only, hidden, system,
// archive, temporary), kept in the device root's state folder and keyed by host path.
#pragma once

#include <filesystem>

#include "platform/kernel/types.h"

namespace handheld::file_attributes {

// The attributes the handheld reports for an existing entry (directory bit included; a file
// without any attribute reports FILE_ATTRIBUTE_NORMAL).
DWORD report(const std::filesystem::path& host, bool is_directory);
bool is_read_only(const std::filesystem::path& host);
// Stores the settable bits of `attributes` for the entry.
void store(const std::filesystem::path& host, DWORD attributes);
// Drops the record of a deleted entry and of everything below it.
void forget(const std::filesystem::path& host);
// Carries the records of a moved entry (and of everything below it) to its new place.
void move(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives a copy the record of its source.
void copy(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace handheld::file_attributes
