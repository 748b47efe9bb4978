// Closing a handle of any kernel object: files, devices, find searches excepted (FindClose),
// events, mutexes, threads and file mappings.
#pragma once

#include "platform/kernel/types.h"

// Releases the handle. The pseudo handle of the current thread closes as a no-op.
// An unknown handle gives FALSE and ERROR_INVALID_HANDLE.
BOOL CloseHandle(HANDLE handle);
