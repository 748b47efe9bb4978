// Memory-mapped registers of the simulated processors. The program reaches a register page
// through a RegisterPtr (handed out by VirtualCopy onto a physical page) and reads and writes
// 32-bit registers through it as it would through a `volatile DWORD*`: `*p = v`, `DWORD v = p[2]`,
// `p[1] |= 0x40`. Every access goes to the simulator, which may let virtual time pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

namespace handheld {

// One 4096-byte page of registers, addressed by byte offset (a multiple of 4).
class RegisterPage {
  public:
    static constexpr DWORD page_size = 4096;
    virtual ~RegisterPage() = default;
    virtual DWORD read(DWORD offset) = 0;
    virtual void write(DWORD offset, DWORD value) = 0;
};

// A reference to one register: reading converts, writing assigns.
class Register {
  public:
    Register(RegisterPage* page, DWORD offset) : page_(page), offset_(offset) {}
    Register(const Register&) = default;

    operator DWORD() const { return page_->read(offset_); }
    Register& operator=(DWORD value) {
        page_->write(offset_, value);
        return *this;
    }
    // Assigning one register to another copies the value, as with volatile pointers.
    Register& operator=(const Register& other) { return *this = static_cast<DWORD>(other); }
    Register& operator|=(DWORD bits) { return *this = static_cast<DWORD>(*this) | bits; }
    Register& operator&=(DWORD bits) { return *this = static_cast<DWORD>(*this) & bits; }
    Register& operator^=(DWORD bits) { return *this = static_cast<DWORD>(*this) ^ bits; }

  private:
    RegisterPage* page_;
    DWORD offset_;
};

// A pointer into a mapped register page. Arithmetic counts 32-bit words, like a DWORD pointer.
class RegisterPtr {
  public:
    RegisterPtr() = default;
    RegisterPtr(std::nullptr_t) {}
    // `address` is the virtual address the program sees; its low 12 bits are the page offset.
    RegisterPtr(RegisterPage* page, uintptr_t address) : page_(page), address_(address) {}

    // Dereferencing a null pointer or leaving the page is a fault, as on the handheld.
    Register operator*() const;
    Register operator[](std::ptrdiff_t words) const { return *(*this + words); }
    RegisterPtr operator+(std::ptrdiff_t words) const;
    RegisterPtr operator-(std::ptrdiff_t words) const { return *this + (-words); }

    explicit operator bool() const { return page_ != nullptr; }
    bool operator==(std::nullptr_t) const { return page_ == nullptr; }
    bool operator==(const RegisterPtr& other) const = default;

    // The virtual address, for VirtualFree and for comparing mappings.
    void* address() const { return reinterpret_cast<void*>(address_); }
    RegisterPage* page() const { return page_; }

  private:
    RegisterPage* page_ = nullptr;
    uintptr_t address_ = 0;
};

} // namespace handheld
