// A fresh simulated board on the virtual clock, and register mapping as the driver does it.
#pragma once

#include <gtest/gtest.h>

#include "platform/hardware/infrared.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/comm.h"
#include "platform/kernel/processor.h"
#include "platform/kernel/registers.h"

namespace handheld::testing {

class HardwareTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock::set_mode(clock::Mode::virtual_time);
        hardware::reset();
        comm::reset();
        processor::reset();
        regions_before_ = reserved_regions();
    }
    void TearDown() override {
        for (void* base : mappings_)
            VirtualFree(base, 0, MEM_RELEASE);
        EXPECT_EQ(reserved_regions(), regions_before_);
        hardware::reset();
    }

    // The register at a physical address, through a fresh reservation and mapping.
    RegisterPtr map(DWORD physical) {
        void* base = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
        EXPECT_NE(base, nullptr);
        mappings_.push_back(base);
        auto* source = reinterpret_cast<void*>(static_cast<uintptr_t>((physical >> 8) & 0xFFFFF0));
        EXPECT_TRUE(VirtualCopy(base, source, 4096, PAGE_READWRITE | PAGE_NOCACHE | PAGE_PHYSICAL));
        return mapped_registers(static_cast<BYTE*>(base) + (physical & 0xFFF));
    }

    static int64_t now() { return clock::now_ns(); }

  private:
    std::vector<void*> mappings_;
    size_t regions_before_ = 0;
};

} // namespace handheld::testing
