// Reserving, mapping and releasing register pages (VirtualAlloc / VirtualCopy / VirtualFree).
#include "platform/hardware/tests/hardware_fixture.h"
#include "platform/kernel/last_error.h"

namespace handheld::testing {
namespace {

using RegisterMapping = HardwareTest;

// Builds the source argument that VirtualCopy expects with PAGE_PHYSICAL, which is the physical
// address divided by 256. The shift drops 8 bits and the mask 4 more, so the result names the
// start of a 4096-byte page: 0x56000070 becomes 0x560000.
void* physical_source(DWORD physical) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>((physical >> 8) & 0xFFFFF0));
}

TEST_F(RegisterMapping, MapsAPhysicalPageAndReleasesIt) {
    // Counts relative to the regions already there, so the test does not depend on what else is
    // reserved.
    size_t before = reserved_regions();
    void* base = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 4096, 0u);
    EXPECT_EQ(reserved_regions(), before + 1);
    // Reserved but not mapped: no registers there yet.
    EXPECT_FALSE(mapped_registers(base));

    ASSERT_TRUE(VirtualCopy(base, physical_source(0x56000070), 4096,
                            PAGE_READWRITE | PAGE_NOCACHE | PAGE_PHYSICAL));
    // The copy mapped the whole page from 0x56000000, so the register keeps its offset 0x70 within
    // the page.
    RegisterPtr gphcon = mapped_registers(static_cast<BYTE*>(base) + 0x70);
    ASSERT_TRUE(gphcon);
    gphcon[2] = 0xA5; // GPHUP, eight bytes on
    // Peeking by physical address shows that the write reached the register behind the mapping:
    // 0x70 + 2 * 4 = 0x78.
    EXPECT_EQ(hardware::peek(0x56000078), 0xA5u);
    EXPECT_EQ(gphcon.address(), static_cast<BYTE*>(base) + 0x70);

    EXPECT_FALSE(VirtualFree(gphcon.address(), 0, MEM_RELEASE)) << "only the base releases";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Succeeds only because the refused release above left the region in place.
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
    EXPECT_EQ(reserved_regions(), before);
    EXPECT_FALSE(mapped_registers(static_cast<BYTE*>(base) + 0x70));
}

// Each row departs in one field from a copy that would work, so a refusal can be traced to that
// field.
struct BadCopy {
    const char* what;
    DWORD physical;
    DWORD size;
    DWORD protect;
    int base_offset;
};

class RegisterMappingRefusal : public HardwareTest,
                               public ::testing::WithParamInterface<BadCopy> {};

TEST_P(RegisterMappingRefusal, FailsWithInvalidParameter) {
    const BadCopy& c = GetParam();
    void* base = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(base, nullptr);
    // Clears the error first, so the code checked below must come from VirtualCopy.
    SetLastError(0);
    EXPECT_FALSE(VirtualCopy(static_cast<BYTE*>(base) + c.base_offset, physical_source(c.physical),
                             c.size, c.protect))
        << c.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
    // A refused copy must leave the reservation intact and releasable.
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

constexpr DWORD kPhysicalRw = PAGE_READWRITE | PAGE_NOCACHE | PAGE_PHYSICAL;
// An offset of 16 lies inside the reservation but off a page boundary, while 4096 is aligned but
// the first byte past its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterMappingRefusal,
    ::testing::Values(BadCopy{"nothing wired there", 0x12345000, 4096, kPhysicalRw, 0},
                      BadCopy{"not physical", 0x56000000, 4096, PAGE_READWRITE | PAGE_NOCACHE, 0},
                      BadCopy{"read-only", 0x56000000, 4096, PAGE_READONLY | PAGE_PHYSICAL, 0},
                      BadCopy{"longer than the page", 0x56000000, 8192, kPhysicalRw, 0},
                      BadCopy{"unaligned destination", 0x56000000, 4096, kPhysicalRw, 16},
                      BadCopy{"outside the reservation", 0x56000000, 4096, kPhysicalRw, 4096}));

// Presence is checked when the page is mapped, not when it is reserved. The second copy uses the
// same base, so the failed one must not use up the reservation.
TEST_F(RegisterMapping, PageTakenOffTheBusCannotBeMapped) {
    hardware::set_page_present(0x51000000, false);
    void* base = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    EXPECT_FALSE(VirtualCopy(base, physical_source(0x51000000), 4096, kPhysicalRw));
    hardware::set_page_present(0x51000000, true);
    EXPECT_TRUE(VirtualCopy(base, physical_source(0x51000000), 4096, kPhysicalRw));
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST_F(RegisterMapping, OnlyReservationIsOffered) {
    EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_RESERVE, PAGE_NOACCESS), nullptr);
    EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
    // Belongs to the MEM_COMMIT call just above; the error of the zero-size request is not
    // checked.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(VirtualFree(nullptr, 0, MEM_RELEASE));
}

TEST_F(RegisterMapping, LeavingThePageFaults) {
    RegisterPtr tcfg0 = map(0x51000000);
    // Registers are four bytes wide, so index 1024 is byte 4096, the first one past the page. The
    // death check runs the read in a child process, so this test carries on to the unmapped
    // pointer.
    EXPECT_DEATH((void)static_cast<DWORD>(tcfg0[1024]), "register access fault");
    EXPECT_DEATH((void)static_cast<DWORD>(*RegisterPtr()), "register access fault");
}

} // namespace
} // namespace handheld::testing
