// The handheld's local heap. Blocks are fixed (LMEM_MOVEABLE only lets LocalReAlloc move one).
#pragma once

#include "platform/kernel/types.h"

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null on success (and for null); the block itself with ERROR_INVALID_HANDLE when it is not one
// of LocalAlloc's.
HLOCAL LocalFree(HLOCAL block);
// The size asked for; 0 with ERROR_INVALID_HANDLE for something that is not a block.
SIZE_T LocalSize(HLOCAL block);
// Grows or shrinks a block, keeping its bytes (new bytes zeroed with LMEM_ZEROINIT). Growing may
// move the block only with LMEM_MOVEABLE; without it growth fails with ERROR_NOT_ENOUGH_MEMORY
// and the block stays as it was.
HLOCAL LocalReAlloc(HLOCAL block, SIZE_T bytes, UINT flags);
