/*
 * Checks behind RegisterPtr: a null, misaligned or out-of-page access prints the address and
 * aborts.
 */
#include "platform/hardware/register.h"

#include <cstdio>
#include <cstdlib>

namespace handheld {
namespace {

[[noreturn]] void access_fault(uintptr_t address) {
    std::fprintf(stderr, "handheld: register access fault at %#llx\n",
                 static_cast<unsigned long long>(address));
    std::abort();
}

} // namespace

Register RegisterPtr::operator*() const {
    if (!page_ || address_ % 4 != 0)
        access_fault(address_);
    return Register(page_, static_cast<DWORD>(address_ % RegisterPage::page_size));
}

RegisterPtr RegisterPtr::operator+(std::ptrdiff_t words) const {
    if (!page_)
        access_fault(address_);
    // The bounds come from the current address, not from where the pointer began. From the page's
    // start, 1023 words ahead is valid; 1024 faults even if never dereferenced.
    uintptr_t page_base = address_ - address_ % RegisterPage::page_size;
    uintptr_t moved = address_ + static_cast<uintptr_t>(words * 4);
    if (moved < page_base || moved >= page_base + RegisterPage::page_size)
        access_fault(moved);
    return RegisterPtr(page_, moved);
}

} // namespace handheld
