// Helpers of the window-base tests: a fresh handheld per test, turning the screen with the
// orientation registry told, and bitmaps read and written as plain pixel tables.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/classlib/gdi_objects.h"
#include "platform/testing/temp_device.h"
#include "platform/user/window_manager.h"

namespace views_test {

// Pixels from the top row, each 0x00RRGGBB as COLORREF (0x00BBGGRR).
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> at; // row by row
    COLORREF pixel(int x, int y) const { return at[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Pixels&) const = default;
};

// A 24-bit bitmap with these pixels.
void MakeBitmap(CBitmap& bitmap, const Pixels& pixels);
// The pixels of a bitmap (through a 24-bit copy); empty for a bitmap that cannot be read.
Pixels ReadBitmap(CBitmap& bitmap);
// A table of distinct colours, width by height.
Pixels Numbered(int width, int height);

// Turns the screen and tells the registry, as the main frame does on the setting change.
void TurnScreen(handheld::screen::Orientation orientation);

class WindowBaseTest : public ::testing::Test {
  protected:
    WindowBaseTest();
    ~WindowBaseTest() override;

    handheld::testing::TempDevice device_;
};

} // namespace views_test
