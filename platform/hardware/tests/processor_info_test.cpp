// The processor-information control fills the handheld's 576-byte record.
#include <array>
#include <cstring>

#include "platform/hardware/tests/hardware_fixture.h"
#include "platform/kernel/last_error.h"

namespace handheld::testing {
namespace {

using ProcessorInfo = HardwareTest;

// UTF-16LE text at a byte offset of the raw record, up to its terminator.
std::u16string text_at(const std::array<BYTE, 600>& raw, size_t offset) {
    std::u16string text;
    // Both bytes of a unit must be zero to end the text, since plain letters already have a zero
    // high byte: 'X' is 58 00. The loop has no bound of its own and relies on a terminator inside
    // the array.
    for (size_t i = offset; raw[i] || raw[i + 1]; i += 2)
        text += static_cast<char16_t>(raw[i] | (raw[i + 1] << 8));
    return text;
}

// Reads the record as raw bytes, so the offsets are checked without relying on how PROCESSOR_INFO
// is declared.
TEST_F(ProcessorInfo, FillsTheRecordAtTheHandheldsOffsets) {
    processor::Description d;
    d.core = u"XScale";
    d.name = u"PXA255";
    d.vendor = u"Intel";
    d.catalog_number = u"80200";
    d.clock_speed = 400'000'000;
    d.instruction_set = 5;
    processor::set(d);

    // The array is 24 bytes longer than the record and filled with a non-zero pattern, so a write
    // just past byte 576 shows.
    std::array<BYTE, 600> raw;
    raw.fill(0xCC);
    DWORD returned = 0;
    ASSERT_TRUE(
        KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, raw.data(), 576, &returned));
    EXPECT_EQ(returned, 576u);
    EXPECT_EQ(raw[0] | raw[1] << 8, 1); // wVersion
    EXPECT_EQ(text_at(raw, 2), u"XScale");
    EXPECT_EQ(text_at(raw, 84), u"PXA255");
    EXPECT_EQ(text_at(raw, 166), u"80200");
    EXPECT_EQ(text_at(raw, 366), u"Intel");
    DWORD set, speed;
    // The two numbers end the record: 568 + 4 = 572 and 572 + 4 = 576. Copying them out avoids
    // reading a DWORD through a byte pointer.
    std::memcpy(&set, raw.data() + 568, 4);
    std::memcpy(&speed, raw.data() + 572, 4);
    EXPECT_EQ(set, 5u);
    EXPECT_EQ(speed, 400'000'000u);
    EXPECT_EQ(raw[576], 0xCC) << "nothing written past the record";
}

// Sets no description, so the answer is the default one. The pointer for the returned size is
// null, which the call must accept.
TEST_F(ProcessorInfo, DefaultIsTheSamsungS3c2440) {
    PROCESSOR_INFO info;
    ASSERT_TRUE(
        KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, sizeof info, nullptr));
    EXPECT_EQ(std::u16string(info.szProcessCore), u"ARM920T");
    EXPECT_EQ(std::u16string(info.szProcessorName), u"Samsung S3C2440");
}

// The name field spans bytes 84 to 163, which is 40 units: 39 letters and the terminator. The
// revision follows directly, so it would stop being 0 if the 60 letters ran on.
TEST_F(ProcessorInfo, LongTextsAreCutToTheField) {
    processor::Description d;
    d.name = std::u16string(60, u'N');
    processor::set(d);
    PROCESSOR_INFO info;
    ASSERT_TRUE(
        KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, sizeof info, nullptr));
    EXPECT_EQ(std::u16string(info.szProcessorName), std::u16string(39, u'N'));
    EXPECT_EQ(info.wProcessorRevision, 0);
}

TEST_F(ProcessorInfo, Failures) {
    PROCESSOR_INFO info;
    // 575 is one byte less than the record needs.
    EXPECT_FALSE(KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, 575, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_FALSE(KernelIoControl(0x01010000, nullptr, 0, &info, sizeof info, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    processor::set_query_fails(true);
    EXPECT_FALSE(
        KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, sizeof info, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_GEN_FAILURE);
    // Clearing the switch must be enough for the next query to succeed; the failure leaves nothing
    // behind.
    processor::set_query_fails(false);
    EXPECT_TRUE(
        KernelIoControl(IOCTL_PROCESSOR_INFORMATION, nullptr, 0, &info, sizeof info, nullptr));
}

} // namespace
} // namespace handheld::testing
