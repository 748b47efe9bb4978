// Where the program's files are and what kind of device file a path names.
#pragma once

#include "platform/classlib/cstring.h"

// The program's folder, ending with a backslash (empty when the module name cannot be had).
CString GetModuleFolder();
// The path up to its last backslash, followed by one backslash.
CString GetPathFolder(const CString& path);
// Whether the file can be opened for reading.
BOOL FileExists(const CString& path);

// Device file types: the kind byte of a ".qdv" file (0 receiver, 1 player, 100 custom; a byte of
// 128 or more is negative), 2 for a ".ccf" file, -1 for anything else or a file that cannot be
// read.
constexpr int kCcfFileType = 2;
int GetDeviceFileType(const CString& path);
