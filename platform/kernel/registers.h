// Mapping the simulated processor's register pages into the program's address space:
// reserve address space with VirtualAlloc, map a physical page onto it with VirtualCopy
// (PAGE_PHYSICAL: the source is the physical address shifted right by 8 bits), release it with
// VirtualFree. The program then reaches the registers through handheld::mapped_registers, a
// pointer-like object whose reads and writes go to the simulator (platform/hardware/).
#pragma once

#include "platform/hardware/register.h"
#include "platform/kernel/types.h"

constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_RESERVE = 0x2000;
constexpr DWORD MEM_DECOMMIT = 0x4000;
constexpr DWORD MEM_RELEASE = 0x8000;
constexpr DWORD PAGE_PHYSICAL = 0x400;

// Reserves `size` bytes (rounded up to whole 4096-byte pages) of address space; only
// MEM_RESERVE is offered (no memory is committed here). Null with ERROR_INVALID_PARAMETER for
// anything else or a zero size, ERROR_NOT_ENOUGH_MEMORY when no address space is left.
LPVOID VirtualAlloc(LPVOID address, DWORD size, DWORD allocation_type, DWORD protect);

// Maps one physical register page onto reserved address space. `destination` must be the
// page-aligned start of a reserved page, `size` at most one page, and `protect` must hold
// PAGE_PHYSICAL and PAGE_READWRITE; `source` is the physical address >> 8. FALSE with
// ERROR_INVALID_PARAMETER otherwise, or when no register page is wired at that address.
BOOL VirtualCopy(LPVOID destination, LPVOID source, DWORD size, DWORD protect);

// MEM_RELEASE with size 0 and the address VirtualAlloc returned frees the reservation with its
// mappings. FALSE with ERROR_INVALID_PARAMETER otherwise.
BOOL VirtualFree(LPVOID address, DWORD size, DWORD free_type);

namespace handheld {

// The registers at a virtual address inside a page mapped by VirtualCopy; null when the address
// is not in such a page.
RegisterPtr mapped_registers(LPVOID address);

// Reservations still held (tests check that everything mapped was released).
size_t reserved_regions();

} // namespace handheld
