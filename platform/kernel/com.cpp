/*
 * Keeps a nesting depth per thread; an unpaired CoUninitialize leaves it at zero.
 */
#include "platform/kernel/com.h"

namespace {
thread_local int initialisations = 0;
}

HRESULT CoInitializeEx(LPVOID, DWORD) {
    return initialisations++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (initialisations > 0)
        --initialisations;
}
