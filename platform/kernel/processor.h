// Processor information through the kernel I/O control, and the emulated handheld's processor
// setting. The record crosses a byte boundary, so its texts are UTF-16 units of 2 bytes
// (char16_t) and it has the handheld's size of 576 bytes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/kernel/types.h"

constexpr DWORD IOCTL_PROCESSOR_INFORMATION = 0x01010064;

struct PROCESSOR_INFO {
    WORD wVersion;
    char16_t szProcessCore[40];
    WORD wCoreRevision;
    char16_t szProcessorName[40];
    WORD wProcessorRevision;
    char16_t szCatalogNumber[100];
    char16_t szVendor[100];
    DWORD dwInstructionSet;
    DWORD dwClockSpeed;
};
static_assert(sizeof(PROCESSOR_INFO) == 576);
static_assert(offsetof(PROCESSOR_INFO, szProcessCore) == 2);
static_assert(offsetof(PROCESSOR_INFO, wCoreRevision) == 82);
static_assert(offsetof(PROCESSOR_INFO, szProcessorName) == 84);
static_assert(offsetof(PROCESSOR_INFO, wProcessorRevision) == 164);
static_assert(offsetof(PROCESSOR_INFO, szCatalogNumber) == 166);
static_assert(offsetof(PROCESSOR_INFO, szVendor) == 366);
static_assert(offsetof(PROCESSOR_INFO, dwInstructionSet) == 568);
static_assert(offsetof(PROCESSOR_INFO, dwClockSpeed) == 572);

// IOCTL_PROCESSOR_INFORMATION fills a PROCESSOR_INFO (output of at least 576 bytes; *returned,
// when given, receives 576). FALSE with ERROR_INSUFFICIENT_BUFFER for a smaller or missing
// output, ERROR_NOT_SUPPORTED for other codes and ERROR_GEN_FAILURE while a test makes the
// query fail.
BOOL KernelIoControl(DWORD code, LPVOID input, DWORD input_size, LPVOID output, DWORD output_size,
                     LPDWORD returned);

namespace handheld::processor {

// The processor the emulated handheld reports. Texts longer than the record's fields are cut
// (the last unit stays the terminator).
struct Description {
    std::u16string core = u"ARM920T";
    std::u16string name = u"Samsung S3C2440";
    std::u16string vendor = u"Samsung";
    std::u16string catalog_number;
    WORD core_revision = 0;
    WORD processor_revision = 0;
    DWORD instruction_set = 0;
    DWORD clock_speed = 400'000'000;
};

void set(const Description& description);
Description get();
// Tests: makes IOCTL_PROCESSOR_INFORMATION fail (or work again).
void set_query_fails(bool fails);
// The default description, the query working.
void reset();

} // namespace handheld::processor
