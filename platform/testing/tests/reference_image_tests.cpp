// Reference pictures: a match passes quietly; a difference reports its count and first pixel and
// leaves the actual and difference pictures; ZIRK_UPDATE_REFERENCES writes the reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/reference_image.h"
#include "platform/testing/temp_device.h"

namespace handheld::testing {
namespace {

// The colour follows the parity of x + y, so the pixel at (1, 2), with sum 3, is the dark RGB(10,
// 20, 30), which the report below spells #0a141e.
ScreenShot checkerboard() {
    ScreenShot s{4, 3, {}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            s.pixels.push_back((x + y) % 2 ? RGB(10, 20, 30) : RGB(250, 240, 230));
    return s;
}

TEST(ReferenceImages, MatchDifferenceAndRefresh) {
    TempDevice device;
    auto reference = device.root() / "refs" / "board.png";
    auto out = device.root() / "out";
    ScreenShot shot = checkerboard();

    ::setenv("ZIRK_UPDATE_REFERENCES", "1", 1);
    EXPECT_EQ(compare_with_reference(shot, reference, out), "");
    ::unsetenv("ZIRK_UPDATE_REFERENCES");
    auto back = load_png(reference);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, shot.pixels);
    // The variable is cleared by now, so this call compares instead of writing. A match returns an
    // empty string and leaves no actual picture behind.
    EXPECT_EQ(compare_with_reference(shot, reference, out), "");
    EXPECT_FALSE(std::filesystem::exists(out / "board.actual.png"));

    ScreenShot changed = shot;
    // Pixels are stored row by row, so y * width + x gives index 9 for (1, 2) and 11 for (3, 2).
    // The report has to name the first of them in that order.
    changed.pixels[2 * 4 + 1] = RGB(255, 0, 0);
    changed.pixels[2 * 4 + 3] = RGB(0, 0, 255);
    std::string report = compare_with_reference(changed, reference, out);
    EXPECT_NE(report.find("2 pixels differ"), std::string::npos) << report;
    EXPECT_NE(report.find("(1, 2) is #ff0000 instead of #0a141e"), std::string::npos) << report;
    auto actual = load_png(out / "board.actual.png");
    auto diff = load_png(out / "board.diff.png");
    // A fatal check, because both optionals are dereferenced below.
    ASSERT_TRUE(actual && diff);
    EXPECT_EQ(actual->pixels, changed.pixels);
    EXPECT_EQ(diff->at(1, 2), RGB(255, 0, 0));
    EXPECT_NE(diff->at(0, 0), RGB(255, 0, 0));

    // Five by three needs 15 pixels. A picture of another size is reported by its size.
    ScreenShot wider{5, 3, std::vector<COLORREF>(15, 0)};
    EXPECT_NE(compare_with_reference(wider, reference, out).find("size 5x3 differs"),
              std::string::npos);
    EXPECT_NE(compare_with_reference(shot, device.root() / "missing.png", out)
                  .find("cannot read the reference"),
              std::string::npos);
}

} // namespace
} // namespace handheld::testing
