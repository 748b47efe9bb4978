// The shell's own icons of file types, drawn here, and the system image lists that hold them
// (16 by 16 and 32 by 32). Their indexes never change, so a program may keep them.
#pragma once

#include <string_view>

#include "platform/kernel/types.h"

namespace handheld::shell {

enum class FileKind : int { file = 0, folder, remote_device, ccf_file, picture, sound, count };

// The kind by the file's extension (without regard to case), or folder.
FileKind kind_of(std::wstring_view path, bool is_folder);

// The system image lists (made on first use, kept for the life of the process); the image of a
// kind is at index static_cast<int>(kind).
HIMAGELIST system_image_list(bool small);

// The rows of an icon's picture: kIconGrid strings of kIconGrid palette letters ('.' is
// transparent), drawn at 16 pixels and doubled at 32.
constexpr int kIconGrid = 16;
const char* const* icon_art(FileKind kind);
COLORREF icon_palette(char letter);

} // namespace handheld::shell
