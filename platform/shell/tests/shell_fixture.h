// A fresh handheld for each shell test: a temporary device root, no shell records, no scripted
// answers, and a test driver that can run a small program on a thread of its own.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/user.h"

namespace handheld::shell::test {

class ShellTest : public ::testing::Test {
  protected:
    ShellTest();
    ~ShellTest() override;

    // Runs `setup` on the program thread, then its message loop until the test stops it.
    void run_program(std::function<void()> setup);
    // A top-level window of the test class, with `proc` answering its messages (others go to
    // DefWindowProcW).
    static HWND
    make_window(const wchar_t* title, DWORD style, int x, int y, int w, int h,
                HWND parent = nullptr,
                std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> proc = nullptr);

    testing::TempDevice device_;
    std::unique_ptr<testing::Driver> driver_;
};

} // namespace handheld::shell::test
