// The per-thread last-error value that failing calls set.
#pragma once

#include "platform/kernel/types.h"

DWORD GetLastError();
void SetLastError(DWORD code);
