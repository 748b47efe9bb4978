/*
 * Builds the local heap on malloc and free, with one locked table recording the sizes of the live
 * blocks. LocalAlloc adds an entry, LocalReAlloc updates or replaces it, LocalFree removes it, and
 * LocalSize reads it.
 */
#include "platform/kernel/memory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

namespace {

struct Block {
    SIZE_T size;     // what the caller asked for
    // Stays the same when a block shrinks: 100 bytes cut to 40 can grow back to 100 in place.
    SIZE_T capacity; // what was allocated
};

// The live blocks, so that a pointer that is not one of them is refused without touching it.
struct Heap {
    handheld::KernelMutex lock;
    std::unordered_map<void*, Block> blocks;
};

Heap& heap() {
    // Never deleted, so static destructors can still free blocks at exit.
    static Heap* instance = new Heap;
    return *instance;
}

HLOCAL no_memory() {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

} // namespace

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    // malloc(0) may return null, which would look like a failure; one byte gives an empty block an
    // address of its own.
    void* data = std::malloc(bytes ? bytes : 1);
    if (!data)
        return no_memory();
    if (flags & LMEM_ZEROINIT)
        std::memset(data, 0, bytes);
    auto& h = heap();
    std::lock_guard guard(h.lock);
    h.blocks[data] = Block{bytes, bytes};
    return data;
}

HLOCAL LocalFree(HLOCAL block) {
    if (!block)
        return nullptr;
    auto& h = heap();
    {
        std::lock_guard guard(h.lock);
        // The entry goes before the memory does. Once freed, the address may be handed to another
        // thread, whose new entry would then be the one erased.
        if (h.blocks.erase(block) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return block;
        }
    }
    std::free(block);
    return nullptr;
}

SIZE_T LocalSize(HLOCAL block) {
    auto& h = heap();
    std::lock_guard guard(h.lock);
    auto it = h.blocks.find(block);
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return it->second.size;
}

HLOCAL LocalReAlloc(HLOCAL block, SIZE_T bytes, UINT flags) {
    auto& h = heap();
    std::unique_lock guard(h.lock);
    auto it = h.blocks.find(block);
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block& info = it->second;
    SIZE_T old_size = info.size;
    // Within the capacity the block stays put whatever the flags say.
    if (bytes <= info.capacity) {
        if ((flags & LMEM_ZEROINIT) && bytes > old_size)
            std::memset(static_cast<char*>(block) + old_size, 0, bytes - old_size);
        info.size = bytes;
        return block;
    }
    if (!(flags & LMEM_MOVEABLE))
        return no_memory();
    // The old block and its entry are untouched until this succeeds, so a failure loses nothing.
    void* moved = std::malloc(bytes);
    if (!moved)
        return no_memory();
    std::memcpy(moved, block, old_size);
    if (flags & LMEM_ZEROINIT)
        std::memset(static_cast<char*>(moved) + old_size, 0, bytes - old_size);
    // `it` and `info` are invalid from here on.
    h.blocks.erase(it);
    h.blocks[moved] = Block{bytes, bytes};
    guard.unlock();
    std::free(block);
    return moved;
}
