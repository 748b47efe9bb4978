// The handheld owner's identification, as the control panel keeps it in the registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Owner {
  public:
    // Reads the record; the fields stay empty when it is missing or too short.
    Owner();

    const std::wstring& name() const { return name_; }
    const std::wstring& company() const { return company_; }
    const std::wstring& address() const { return address_; }
    const std::wstring& telephone() const { return telephone_; }
    const std::wstring& email() const { return email_; }

    // The NUL-terminated UTF-16 text at a byte offset of a record, never past its end.
    static std::wstring field_at(const std::vector<uint8_t>& record, size_t offset);

  private:
    std::wstring name_;
    std::wstring company_;
    std::wstring address_;
    std::wstring telephone_;
    std::wstring email_;
};
