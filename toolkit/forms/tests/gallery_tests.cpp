// The test gallery: the skin made for the toolkit's further controls, its form opened in both
// orientations with controls in several states and compared with the reference screens.
#include <filesystem>

#include "platform/testing/reference_image.h"
#include "toolkit/forms/controls/progress.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/tests/test_grids.h"

namespace forms_test {
namespace {

namespace fs = std::filesystem;
using Orientation = handheld::screen::Orientation;

class GalleryTest : public FormsTest {
  protected:
    // The compiled gallery skin and its pictures in \skins, loaded for the screen's size.
    void open(Point screen) {
        load_gallery_skin(screen);
        ui->run([&] {
            form = std::make_unique<Form>(nullptr, skin.get(), L"Gallery", &listener);
            for (const wchar_t* id : {L"barDown", L"barUp", L"barRight", L"barLeft", L"barOff"})
                bars.push_back(std::make_unique<ControlProgress>(form.get(), id, SCOPE_SECTION));
            double positions[] = {0.25, 0.75, 0.5, 0.3, 0.6};
            for (size_t i = 0; i < bars.size(); ++i)
                bars[i]->set_position(positions[i]);
            // A grid of twenty rows with its bar, the third row selected.
            grid = std::make_unique<TestGrid<SelectionRow>>(form.get(), L"grid");
            grid->row_total = 20;
            grid->refresh_layout();
            grid->select(2);
            form->set_active(true);
        });
    }
    void TearDown() override {
        ui->run([&] {
            bars.clear();
            grid.reset();
            form.reset();
        });
    }
    void compare(const char* name) {
        auto out = fs::path(ZIRK_BINARY_DIR) / "test-output";
        fs::create_directories(out);
        std::string diff = handheld::testing::compare_with_reference(
            driver.screen(), fs::path(ZIRK_REFERENCE_DIR) / name, out);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    Listener listener;
    std::unique_ptr<Form> form;
    std::vector<std::unique_ptr<ControlProgress>> bars;
    std::unique_ptr<TestGrid<SelectionRow>> grid;
};

TEST_F(GalleryTest, PortraitScreenShowsTheControlsInTheirStates) {
    open({240, 320});
    compare("gallery_portrait.png");
}

TEST_F(GalleryTest, LandscapeScreenUsesItsOwnVariant) {
    driver.rotate(Orientation::landscape);
    open({320, 240});
    EXPECT_EQ(bars[2]->size(), (Point{220, 20}));
    compare("gallery_landscape.png");
}

} // namespace
} // namespace forms_test
