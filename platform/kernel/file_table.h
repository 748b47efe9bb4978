// The files this process has open, by host identity, so that share modes hold between handles
// and open or mapped files refuse deletion, moving and truncation.
#pragma once

#include <compare>
#include <filesystem>
#include <optional>
#include <sys/types.h>

#include "platform/kernel/types.h"

namespace handheld::file_table {

struct FileId {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileId&) const = default;
};

std::optional<FileId> id_of(const std::filesystem::path& host);
std::optional<FileId> id_of(int fd);

// Access bits here are GENERIC_READ and GENERIC_WRITE only (callers normalise).
// False when the share modes of this open and of those already registered conflict.
bool register_open(FileId id, DWORD access, DWORD share, const void* owner);
void unregister_open(FileId id, const void* owner);

void add_mapping(FileId id);
void remove_mapping(FileId id);
bool is_mapped(FileId id);

// Open through a handle or mapped.
bool in_use(FileId id);

} // namespace handheld::file_table
