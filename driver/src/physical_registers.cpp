/*
 * Reserves one page of address space, lays it over a page of physical registers and returns the
 * address of the wanted register inside it. Releasing works back from that address to the start of
 * the page.
 */
#include "driver/src/physical_registers.h"

namespace {
constexpr DWORD kPageSize = 4096;
}

handheld::RegisterPtr MapPhysicalRegisters(DWORD physical) {
    void* page = VirtualAlloc(nullptr, kPageSize, MEM_RESERVE, PAGE_NOACCESS);
    if (!page)
        return nullptr;
    // The physical page number as the mapping call takes it: the address shifted right by 8.
    auto* source = reinterpret_cast<void*>(static_cast<uintptr_t>((physical >> 8) & 0xFFFFF0));
    if (!VirtualCopy(page, source, kPageSize, PAGE_READWRITE | PAGE_NOCACHE | PAGE_PHYSICAL)) {
        VirtualFree(page, 0, MEM_RELEASE);
        return nullptr;
    }
    // For 0x40E00004 the source above is 0x40E000, and the result is the page start plus 4.
    return handheld::mapped_registers(static_cast<BYTE*>(page) + (physical & (kPageSize - 1)));
}

void ReleasePhysicalRegisters(handheld::RegisterPtr registers) {
    if (!registers)
        return;
    // MEM_RELEASE accepts only the start of the reservation, so the offset within the page is
    // taken off first.
    auto address = reinterpret_cast<uintptr_t>(registers.address());
    VirtualFree(reinterpret_cast<void*>(address - address % kPageSize), 0, MEM_RELEASE);
}
