/*
 * Keeps a table of reserved address ranges and the register pages mapped onto them. VirtualAlloc
 * reserves a range, VirtualCopy attaches a simulator page to one page of it, mapped_registers
 * turns an address inside such a page into a register pointer, and VirtualFree drops the range
 * with its mappings. The addresses serve as keys into the table, which one lock guards.
 */
#include "platform/kernel/registers.h"

#include <sys/mman.h>

#include <map>
#include <mutex>

#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

namespace handheld {
namespace {

constexpr uintptr_t page_size = RegisterPage::page_size;

struct Region {
    size_t size = 0;
    // The register page mapped at each page of the region, by page index.
    std::map<size_t, RegisterPage*> pages;
};

struct Regions {
    handheld::KernelMutex lock;
    // Keyed by start address. Live ranges come from mmap and do not overlap, so an address lies in
    // one at most.
    std::map<uintptr_t, Region> by_base;

    // The region holding `address`, or end().
    std::map<uintptr_t, Region>::iterator find(uintptr_t address) {
        // upper_bound gives the first region starting after the address, so only the one before it
        // can hold it. With a region at 0x10000 of size 0x2000, 0x11004 is found and 0x12000, just
        // past the end, is not.
        auto it = by_base.upper_bound(address);
        if (it == by_base.begin())
            return by_base.end();
        --it;
        return address < it->first + it->second.size ? it : by_base.end();
    }
};

Regions& regions() {
    static Regions* instance = new Regions;
    return *instance;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

RegisterPtr mapped_registers(LPVOID address) {
    auto value = reinterpret_cast<uintptr_t>(address);
    auto& r = regions();
    std::lock_guard guard(r.lock);
    auto it = r.find(value);
    if (it == r.by_base.end())
        return nullptr;
    // The offset into the region picks the page: with 4096-byte pages, offset 0x1004 is in page 1.
    auto page = it->second.pages.find((value - it->first) / page_size);
    if (page == it->second.pages.end())
        return nullptr;
    return RegisterPtr(page->second, value);
}

size_t reserved_regions() {
    auto& r = regions();
    std::lock_guard guard(r.lock);
    return r.by_base.size();
}

} // namespace handheld

using handheld::regions;

LPVOID VirtualAlloc(LPVOID address, DWORD size, DWORD allocation_type, DWORD protect) {
    if (address || size == 0 || allocation_type != MEM_RESERVE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Rounds up to whole pages: 1 becomes 4096 and 5000 becomes 8192.
    size_t rounded = (size + handheld::page_size - 1) / handheld::page_size * handheld::page_size;
    // Real address space that faults on any direct access: registers are reached only through
    // handheld::mapped_registers.
    void* base = mmap(nullptr, rounded, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto& r = regions();
    std::lock_guard guard(r.lock);
    r.by_base[reinterpret_cast<uintptr_t>(base)].size = rounded;
    return base;
}

BOOL VirtualCopy(LPVOID destination, LPVOID source, DWORD size, DWORD protect) {
    auto dest = reinterpret_cast<uintptr_t>(destination);
    // Undoes the caller's shift: 0x560000 stands for 0x56000000. The 64-bit type keeps a result
    // beyond 32 bits visible to the UINT32_MAX check.
    uint64_t physical = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source)) << 8;
    if (!(protect & PAGE_PHYSICAL) || !(protect & PAGE_READWRITE) || size == 0 ||
        size > handheld::page_size || dest % handheld::page_size != 0 ||
        physical % handheld::page_size != 0 || physical > UINT32_MAX)
        return handheld::fail(ERROR_INVALID_PARAMETER);
    handheld::RegisterPage* page = handheld::hardware::page_at(static_cast<DWORD>(physical));
    if (!page)
        return handheld::fail(ERROR_INVALID_PARAMETER);
    auto& r = regions();
    std::lock_guard guard(r.lock);
    auto it = r.find(dest);
    if (it == r.by_base.end())
        return handheld::fail(ERROR_INVALID_PARAMETER);
    // Mapping onto the same page again replaces the earlier page. `size` is only checked; the
    // whole page is mapped in any case.
    it->second.pages[(dest - it->first) / handheld::page_size] = page;
    return TRUE;
}

BOOL VirtualFree(LPVOID address, DWORD size, DWORD free_type) {
    auto base = reinterpret_cast<uintptr_t>(address);
    if (free_type != MEM_RELEASE || size != 0)
        return handheld::fail(ERROR_INVALID_PARAMETER);
    auto& r = regions();
    std::lock_guard guard(r.lock);
    // An exact lookup rather than find(), so an address inside a region does not release it.
    auto it = r.by_base.find(base);
    if (it == r.by_base.end())
        return handheld::fail(ERROR_INVALID_PARAMETER);
    // Unmapping and erasing happen under one lock. Otherwise a new reservation could be given the
    // same base and enter it before the old entry was erased.
    munmap(address, it->second.size);
    r.by_base.erase(it);
    return TRUE;
}
