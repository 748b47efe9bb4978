// The memory of one CCF tree. Every object of the tree, its texts and arrays, and the indices of
// its decoded icons are carved out of a few large blocks that are released together with the
// tree: opening a file with thousands of buttons costs a handful of allocations instead of one
// per record, and closing it costs no walk over the tree at all.
//
// Objects placed here are never destroyed one by one; their storage is simply released. Only
// objects whose destruction does nothing beyond freeing memory may live here: the classes of the
// tree keep plain numbers and pointers (into the mapping or into this arena), never containers or
// owning pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

class CCFArena {
  public:
    // `firstBlock`: the size of the first block; later blocks grow, so a good first guess only
    // saves a few allocations.
    explicit CCFArena(size_t firstBlock = kMinBlock);
    CCFArena(const CCFArena&) = delete;
    CCFArena& operator=(const CCFArena&) = delete;

    // `size` bytes aligned to `align` (a power of two). Throws std::bad_alloc.
    void* Allocate(size_t size, size_t align) {
        const size_t pad = (0 - reinterpret_cast<uintptr_t>(next_)) & (align - 1);
        if (!next_ || pad > left_ || size > left_ - pad)
            return AllocateInNewBlock(size, align);
        std::byte* result = next_ + pad;
        next_ = result + size;
        left_ -= pad + size;
        used_ += size;
        return result;
    }

    template <class T, class... Args> T* New(Args&&... args) {
        return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    // `count` value-initialised (zeroed) elements.
    template <class T> std::span<T> NewArray(size_t count) {
        static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>);
        if (count == 0)
            return {};
        if (count > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        T* first = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
        for (size_t i = 0; i < count; ++i)
            ::new (first + i) T();
        return {first, count};
    }

    // `count` bytes left as they are, for the caller to fill (null when `count` is 0).
    uint8_t* NewBytes(size_t count) {
        return count ? static_cast<uint8_t*>(Allocate(count, 1)) : nullptr;
    }

    // Bytes handed out so far (for tests and measurements).
    size_t BytesUsed() const { return used_; }

  private:
    static constexpr size_t kMinBlock = 4096;
    static constexpr size_t kMaxBlock = size_t{4} << 20;

    void* AllocateInNewBlock(size_t size, size_t align);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    size_t nextBlock_;
    size_t used_ = 0;
};
