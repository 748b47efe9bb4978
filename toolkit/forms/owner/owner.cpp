/*
 * Reads one binary registry value and cuts it into the owner's five texts, each at a fixed byte
 * offset. The constructor does all the work; a failed read or a short record is logged and leaves
 * every field empty.
 */
#include "toolkit/forms/owner/owner.h"

#include "toolkit/base/log/inserters.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/registry/registry_helpers.h"

namespace {

const wchar_t* const kOwnerKey = L"HKEY_CURRENT_USER\\ControlPanel\\Owner";
constexpr size_t kRecordSize = 640;
// Offsets count bytes, not characters: the name's 72 bytes hold 36 UTF-16 units.
constexpr size_t kNameOffset = 0;
constexpr size_t kCompanyOffset = 72;
constexpr size_t kAddressOffset = 144;
constexpr size_t kTelephoneOffset = 516;
constexpr size_t kEmailOffset = 566;

// The whole record as UTF-16 units (an odd last byte is left out).
std::wstring record_text(const std::vector<uint8_t>& record) {
    std::wstring text;
    for (size_t i = 0; i + 1 < record.size(); i += 2)
        text.push_back(static_cast<wchar_t>(record[i] | (record[i + 1] << 8)));
    return text;
}

} // namespace

std::wstring Owner::field_at(const std::vector<uint8_t>& record, size_t offset) {
    std::wstring text;
    // Testing i + 1 keeps both bytes of a unit inside the record, and an offset past the end gives
    // an empty text.
    for (size_t i = offset; i + 1 < record.size(); i += 2) {
        // The low byte comes first: 0x41 0x00 is L'A'.
        auto unit = static_cast<wchar_t>(record[i] | (record[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

Owner::Owner() {
    std::vector<uint8_t> record;
    if (!registry_get_binary(kOwnerKey, L"Owner", record)) {
        log_stream() << "Owner::Owner() Read failed\n";
        return;
    }
    log_stream() << "{" << record_text(record) << "}\n";
    // A short record is refused as a whole, so the fields are either all read or all empty.
    if (record.size() < kRecordSize) {
        log_stream() << "Owner::Owner() Size too small" << static_cast<int>(record.size()) << "\n";
        return;
    }
    name_ = field_at(record, kNameOffset);
    company_ = field_at(record, kCompanyOffset);
    address_ = field_at(record, kAddressOffset);
    telephone_ = field_at(record, kTelephoneOffset);
    email_ = field_at(record, kEmailOffset);
    log_stream() << "Owner::Owner()\n"
                 << "Name: " << name_ << "\n"
                 << "Company: " << company_ << "\n"
                 << "Address: " << address_ << "\n"
                 << "Telephone: " << telephone_ << "\n"
                 << "Email: " << email_ << "\n";
}
