// The device files of the program folder's "Devices\": their names, what a new name may be, and
// the list of files a dialog shows.
#pragma once

#include "platform/classlib/cstring.h"

// "Devices\", relative to the program folder.
extern const LPCTSTR kDevicesFolder;

// The program folder followed by "Devices\".
CString GetDevicesFolder();
// The device's file of that extension (".qdv" or ".ccf") in the devices folder.
CString GetDeviceFilePath(const CString& name, LPCTSTR extension);
// True when the name can be a file name of its own in the devices folder: not empty, no
// separator, no "..", none of the characters a file name cannot hold, and no dot or blank at
// its end (the file system drops those, so such a name would not find its own file again).
BOOL IsValidDeviceName(const CString& name);
// The name of a device file without its extension (up to its last ".").
CString DeviceNameOfFile(const CString& fileName);

// Puts back every device file of the folder whose save stopped between moving the old file
// away and moving the new one in, so that it is listed and opens again.
void RestoreInterruptedDeviceSaves(const CString& folder);

// Calls callback(target, folder, file name) for every entry of folder + "\*" that is no folder.
using FolderFileCallback = void (*)(void* target, const CString& folder, const CString& fileName);
void EnumerateFolderFiles(const CString& folder, void* target, FolderFileCallback callback);
