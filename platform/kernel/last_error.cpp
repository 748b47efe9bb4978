/*
 * Keeps one error code per thread, so threads never overwrite each other's.
 */
#include "platform/kernel/last_error.h"

namespace {
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD GetLastError() { return last_error; }
void SetLastError(DWORD code) { last_error = code; }
