/*
 * Closes a handle by removing it from the handle table, after answering for the current thread's
 * pseudo handle without a lookup.
 */
#include "platform/kernel/handles.h"

#include "platform/kernel/kernel_object.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"

BOOL CloseHandle(HANDLE handle) {
    if (handle == GetCurrentThread())
        return TRUE;
    if (!handheld::remove_handle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
