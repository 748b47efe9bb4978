// Mapping one page of processor registers, read-write and uncached.
#pragma once

#include "platform/kernel/registers.h"

// The registers at a physical address (the page that holds it, plus the address's offset within
// it), or null when the page cannot be reserved or mapped.
handheld::RegisterPtr MapPhysicalRegisters(DWORD physical);
// Releases the page a mapping lies in; nothing for null.
void ReleasePhysicalRegisters(handheld::RegisterPtr registers);
