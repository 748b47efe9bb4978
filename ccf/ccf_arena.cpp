#include "ccf/ccf_arena.h"

#include <algorithm>

CCFArena::CCFArena(size_t firstBlock) : nextBlock_(std::clamp(firstBlock, kMinBlock, kMaxBlock)) {}

void* CCFArena::AllocateInNewBlock(size_t size, size_t align) {
    if (size > SIZE_MAX - align)
        throw std::bad_alloc();
    const size_t wanted = size + align;
    // A request larger than half a block gets a block of its own; the current block stays in
    // use for the small requests that follow.
    if (wanted > nextBlock_ / 2) {
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(wanted));
        std::byte* start = blocks_.back().get();
        used_ += size;
        return start + ((0 - reinterpret_cast<uintptr_t>(start)) & (align - 1));
    }
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(nextBlock_));
    next_ = blocks_.back().get();
    left_ = nextBlock_;
    nextBlock_ = std::min(nextBlock_ * 2, kMaxBlock);
    return Allocate(size, align);
}
