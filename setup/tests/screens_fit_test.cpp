// The language dialog of the installation, on a screen turned to portrait or landscape before the
// installer starts: its labels fit their controls in the font each draws with, and a tap at the
// middle of each control reaches it.
#include <filesystem>

#include "platform/testing/driver.h"
#include "setup/setup_ids.h"
#include "setup/tests/prepko_fixture.h"
#include "tests/screen_fit.h"

namespace prepko_test {
namespace {

using handheld::screen::Orientation;

class ScreensFit : public PrepkoFixture, public ::testing::WithParamInterface<Orientation> {};

TEST_P(ScreensFit, TheLanguageDialogFitsAndEveryControlCanBeTapped) {
    const bool portrait = GetParam() == Orientation::portrait;
    if (!portrait)
        driver.rotate(Orientation::landscape);
    ASSERT_TRUE(start_install());
    driver.run_until_idle();
    const std::filesystem::path pictures = std::filesystem::path(ZIRK_BINARY_DIR) / "screens_fit";
    std::filesystem::create_directories(pictures);
    driver.save_screen(pictures / (std::string("LanguageDialog") +
                                   (portrait ? "_portrait" : "_landscape") + ".png"));
    std::string faults;
    for (const std::string& fault : screen_fit::Faults(dialog()))
        faults += "\n  " + fault;
    EXPECT_EQ(faults, "");
    tap_item(IDC_OK);
    finish_install();
}

INSTANTIATE_TEST_SUITE_P(Setup, ScreensFit,
                         ::testing::Values(Orientation::portrait, Orientation::landscape),
                         [](const ::testing::TestParamInfo<Orientation>& info) {
                             return info.param == Orientation::portrait ? "Portrait" : "Landscape";
                         });

} // namespace
} // namespace prepko_test
