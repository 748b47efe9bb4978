// Track and progress controls: the geometry of the four orientations, painting, the pen that
// only reports, setting the position, disabled thumbs and hostile bars.
#include <cmath>
#include <limits>

#include "toolkit/forms/controls/progress.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// Added to a form's y to get the screen's y. Pen calls and pixel() need it, while rectangles read
// from the control do not.
constexpr int kTop = 26;

// Most bars share one place, since only one exists at a time. Just bar0 has a TrackDisabled
// picture, bar3 leaves out Orientation, and plain leaves out both Orientation and TrackSize, so
// that the defaults and the missing picture can be tested.
constexpr const char* progress_skin = R"(
skin Test
size 240 320
form Bars
  point Size 240 268
  int StartPosition 3
  control bar0
    point Position 10 20
    point Size 110 110
    int Orientation 0
    int TrackSize 10
    picture Background blue 0 0 0 0 4 4 4 4 stretch
    picture Progress green 0 0 0 0 4 4 4 4 stretch
    picture Track red 0 0 0 0 4 4 4 4 stretch
    picture TrackDisabled grey 0 0 0 0 4 4 4 4 stretch
  control bar1
    point Position 10 20
    point Size 110 110
    int Orientation 1
    int TrackSize 10
    picture Background blue 0 0 0 0 4 4 4 4 stretch
    picture Progress green 0 0 0 0 4 4 4 4 stretch
    picture Track red 0 0 0 0 4 4 4 4 stretch
  control bar2
    point Position 10 20
    point Size 110 110
    int Orientation 2
    int TrackSize 10
  control bar3
    point Position 10 20
    point Size 110 110
    int TrackSize 10
    picture Background blue 0 0 0 0 4 4 4 4 stretch
    picture Progress green 0 0 0 0 4 4 4 4 stretch
    picture Track red 0 0 0 0 4 4 4 4 stretch
  control plain
    point Position 10 140
    point Size 50 10
  control full
    point Position 10 20
    point Size 110 20
    int TrackSize 110
    picture Background blue 0 0 0 0 4 4 4 4 stretch
    picture Progress green 0 0 0 0 4 4 4 4 stretch
    picture Track red 0 0 0 0 4 4 4 4 stretch
  control wide
    point Position 10 20
    point Size 110 20
    int TrackSize 2000000000
    picture Background blue 0 0 0 0 4 4 4 4 stretch
    picture Progress green 0 0 0 0 4 4 4 4 stretch
    picture Track red 0 0 0 0 4 4 4 4 stretch
  control crooked
    point Position 10 20
    point Size 110 20
    int Orientation 9
    int TrackSize 10
    picture Background blue 0 0 0 0 4 4 4 4 stretch
    picture Progress green 0 0 0 0 4 4 4 4 stretch
    picture Track red 0 0 0 0 4 4 4 4 stretch
)";

// Each picture is one flat colour, so a single pixel tells which layer is on top: red for the
// thumb, green for the progress, blue for the background, grey for the disabled thumb.
constexpr COLORREF kRedPixel = RGB(255, 0, 0), kGreenPixel = RGB(0, 255, 0),
                   kBluePixel = RGB(0, 0, 255), kGreyPixel = RGB(128, 128, 128);

class ProgressTest : public FormsTest {
  protected:
    void SetUp() override {
        write_colour_pictures();
        load_skin(progress_skin);
        form = open_form(L"Bars", &listener);
    }
    // The bar was built on the form, so it goes first, and both are destroyed inside ui->run()
    // just as the bar was made there.
    void TearDown() override {
        ui->run([&] {
            bar.reset();
            form.reset();
        });
    }
    // Destroys the previous bar before building the next, so two bars never share the form. A
    // reference returned by an earlier call is dead after this one.
    ControlProgress& make(const std::wstring& id) {
        ui->run([&] {
            bar.reset();
            bar = std::make_unique<ControlProgress>(form.get(), id, SCOPE_SECTION);
        });
        return *bar;
    }
    void set(double position) {
        ui->run([&] { bar->set_position(position); });
    }
    // Takes form coordinates, the same ones the skin and the rectangles use, and adds the offset
    // itself.
    COLORREF pixel(int x, int y) { return driver.screen().at(x, y + kTop); }

    Listener listener;
    std::unique_ptr<Form> form;
    std::unique_ptr<ControlProgress> bar;
};

TEST_F(ProgressTest, FilledPartAndThumbFollowOrientationAndPosition) {
    // A 110 by 110 bar at (10, 20) with a thumb 10 long: 100 pixels to fill.
    struct Case {
        const wchar_t* id;
        double position;
        BarRect filled;
        BarRect thumb;
    };
    // With orientations 0 and 3 the thumb comes after the filled part; with 1 and 2 it lies over
    // the start of it. For bar1 at 0.5, 50 of the 100 pixels are filled, from x 60 to 109, and the
    // thumb covers 60 to 69.
    const Case cases[] = {
        {L"bar0", 0, {{10, 20}, {110, 0}}, {{10, 20}, {110, 10}}},
        {L"bar0", 0.5, {{10, 20}, {110, 50}}, {{10, 70}, {110, 10}}},
        {L"bar0", 1, {{10, 20}, {110, 100}}, {{10, 120}, {110, 10}}},
        {L"bar1", 0, {{110, 20}, {0, 110}}, {{110, 20}, {10, 110}}},
        {L"bar1", 0.5, {{60, 20}, {50, 110}}, {{60, 20}, {10, 110}}},
        {L"bar1", 1, {{10, 20}, {100, 110}}, {{10, 20}, {10, 110}}},
        {L"bar2", 0, {{10, 120}, {110, 0}}, {{10, 120}, {110, 10}}},
        {L"bar2", 0.5, {{10, 70}, {110, 50}}, {{10, 70}, {110, 10}}},
        {L"bar2", 1, {{10, 20}, {110, 100}}, {{10, 20}, {110, 10}}},
        {L"bar3", 0, {{10, 20}, {0, 110}}, {{10, 20}, {10, 110}}},
        {L"bar3", 0.5, {{10, 20}, {50, 110}}, {{60, 20}, {10, 110}}},
        {L"bar3", 1, {{10, 20}, {100, 110}}, {{110, 20}, {10, 110}}},
    };
    for (const Case& c : cases) {
        ControlProgress& b = make(c.id);
        set(c.position);
        SCOPED_TRACE(testing::Message() << std::string(c.id, c.id + 4) << " at " << c.position);
        EXPECT_EQ(b.filled_rect(c.position, b.orientation()), c.filled);
        EXPECT_EQ(b.thumb_rect(), c.thumb);
        // The thumb's centre follows the pen.
        Point centre{c.thumb.position.x + c.thumb.size.x / 2,
                     c.thumb.position.y + c.thumb.size.y / 2};
        // Checks the way back from a point to a position. For bar3 at 0.5 the thumb starts at 60,
        // its centre is 65, and (65 - 10 - 5) / 100 gives 0.5 again.
        EXPECT_DOUBLE_EQ(b.value_from_point(centre), c.position);
    }
}

TEST_F(ProgressTest, RightwardHalfFillsFiftyPixelsWithTheThumbAfterThem) {
    make(L"bar3");
    set(0.5);
    // Both end pixels of each band are read, so a border that is off by one shows up: green 10 to
    // 59, red 60 to 69, blue 70 to 119.
    EXPECT_EQ(pixel(10, 60), kGreenPixel);
    EXPECT_EQ(pixel(59, 60), kGreenPixel);
    EXPECT_EQ(pixel(60, 60), kRedPixel);
    EXPECT_EQ(pixel(69, 60), kRedPixel);
    EXPECT_EQ(pixel(70, 60), kBluePixel);
    EXPECT_EQ(pixel(119, 60), kBluePixel);
}

TEST_F(ProgressTest, LeftwardBarShowsBackgroundThenProgressOverTheWholeBar) {
    make(L"bar1");
    // Position 0 is reached from 0.5: the background covers all but the thumb on the right.
    set(0.5);
    set(0);
    EXPECT_EQ(pixel(10, 60), kBluePixel);
    EXPECT_EQ(pixel(109, 60), kBluePixel);
    EXPECT_EQ(pixel(110, 60), kRedPixel);
    EXPECT_EQ(pixel(119, 60), kRedPixel);
    set(1);
    // At 1 the thumb covers x 10 to 19. The filled rectangle ends at 109, yet 119 must be green as
    // well, because the progress picture spans the whole bar here.
    EXPECT_EQ(pixel(10, 60), kRedPixel);
    EXPECT_EQ(pixel(19, 60), kRedPixel);
    EXPECT_EQ(pixel(20, 60), kGreenPixel);
    EXPECT_EQ(pixel(119, 60), kGreenPixel);
}

// The vector has the bar's full length along its axis, with a minus sign for leftward and upward.
// An orientation outside 0 to 3 gives (0, 0), which is the case the crooked bar relies on.
TEST_F(ProgressTest, FillDirectionPerOrientation) {
    Point size{30, 40};
    EXPECT_EQ(ControlProgress::fill_direction(size, 0), (Point{0, 40}));
    EXPECT_EQ(ControlProgress::fill_direction(size, 1), (Point{-30, 0}));
    EXPECT_EQ(ControlProgress::fill_direction(size, 2), (Point{0, -40}));
    EXPECT_EQ(ControlProgress::fill_direction(size, 3), (Point{30, 0}));
    EXPECT_EQ(ControlProgress::fill_direction(size, 4), (Point{0, 0}));
}

TEST_F(ProgressTest, DraggingReportsEveryMoveAndMovesNothingUntilTheOwnerSets) {
    ControlProgress& b = make(L"bar3");
    EXPECT_EQ(pixel(15, 60), kRedPixel) << "the thumb at 0";
    // The thumb's centre is put under the pen: x 65 gives (65 - 15) / 100 = 0.5, x 35 gives 0.2,
    // and 500 lies past the end and is held at 1.0. The press reports as well as the moves, but
    // lifting the pen adds nothing.
    driver.stylus_down(65, 60 + kTop);
    driver.stylus_move(35, 60 + kTop);
    driver.stylus_move(500, 60 + kTop);
    driver.stylus_up(500, 60 + kTop);
    EXPECT_EQ(listener.tracks, (std::vector<double>{0.5, 0.2, 1.0}));
    EXPECT_EQ(listener.track_sets, 0);
    EXPECT_EQ(pixel(15, 60), kRedPixel) << "nothing moved";
    EXPECT_EQ(pixel(65, 60), kBluePixel);
    // After the pen is up, moves report nothing more.
    driver.stylus_move(40, 60 + kTop);
    EXPECT_EQ(listener.tracks.size(), 3u);
    set(listener.tracks.front());
    // Setting the position, unlike dragging, raises on_track_set. The thumb now covers x 60 to 69,
    // so the pixel at 65 turns red.
    EXPECT_EQ(listener.track_sets, 1);
    EXPECT_EQ(pixel(65, 60), kRedPixel);
    // The second tap of a double tap reports nothing.
    ui->run([&] { b.on_pen_down({65, 60}, 1); });
    EXPECT_EQ(listener.tracks.size(), 3u);
}

TEST_F(ProgressTest, SettingThePositionClampsAndReportsOnlyChanges) {
    ControlProgress& b = make(L"bar3");
    struct Case {
        double value;
        bool changed;
        double stored; // read back through the thumb
    };
    // The order matters, because each case starts from the position the one before it left. So 7
    // is held at 1 and counts as a change, and the 1 after it does not; -0.5 is held at 0, where a
    // new bar already stands. NaN is stored as 0.
    const Case cases[] = {
        {-0.5, false, 0},
        {7, true, 1},
        {1, false, 1},
        {0.25, true, 0.25},
        {0.25, false, 0.25},
        {std::numeric_limits<double>::quiet_NaN(), true, 0},
        {std::numeric_limits<double>::infinity(), true, 1},
    };
    // Running total of the expected notifications, so an extra one in an unchanged case fails as
    // surely as a missing one.
    int sets = 0;
    for (const Case& c : cases) {
        bool changed = false;
        ui->run([&] { changed = b.set_position(c.value); });
        sets += c.changed ? 1 : 0;
        EXPECT_EQ(changed, c.changed) << c.value;
        EXPECT_EQ(listener.track_sets, sets) << c.value;
        // The thumb's left edge is 10 plus 100 pixels times the position, so 0.25 puts it at 35.
        EXPECT_EQ(b.thumb_rect().position.x, 10 + static_cast<int>(100 * c.stored)) << c.value;
    }
    // set_value: the value's place between min and max, 0 when the range is empty.
    struct Range {
        double min, max, value;
        int thumb_x;
    };
    // 50 in 0 to 200 is 0.25, so the thumb is at 35. Equal limits and reversed limits both count
    // as empty and give 10. 30 in 0 to 10 is held at 1, which gives 110.
    for (Range r :
         {Range{0, 200, 50, 35}, Range{5, 5, 5, 10}, Range{10, 0, 5, 10}, Range{0, 10, 30, 110}}) {
        ui->run([&] { b.set_value(r.min, r.max, r.value); });
        EXPECT_EQ(b.thumb_rect().position.x, r.thumb_x) << r.min << " " << r.max << " " << r.value;
    }
}

TEST_F(ProgressTest, DisabledThumbUsesItsOwnPictureOrNone) {
    ControlProgress& b = make(L"bar0");
    // At position 0 the thumb of bar0 covers y 20 to 29, so this pixel lies within it before and
    // after disabling.
    EXPECT_EQ(pixel(60, 25), kRedPixel);
    ui->run([&] { b.set_enabled(false); });
    EXPECT_EQ(pixel(60, 25), kGreyPixel);
    make(L"bar1");
    set(1);
    ui->run([&] { bar->set_enabled(false); });
    // At position 1 the thumb's place is x 10 to 19. With no thumb drawn there, the progress
    // picture beneath it is seen.
    EXPECT_EQ(pixel(15, 60), kGreenPixel) << "no disabled thumb: the bar shows through";
}

// The full bar has 110 - 110 = 0 pixels to fill, so a plain division by that length would fail.
// The wide bar's thumb is close to the 32-bit limit, where doubling it would already overflow.
TEST_F(ProgressTest, HostileBarsPaintAndTakeThePenWithoutHarm) {
    struct Case {
        const wchar_t* id;
        bool answers_zero;
    };
    // A bar exactly as long as its thumb, and one facing nowhere, answer 0 everywhere; a thumb
    // far longer than the bar only has to do no harm.
    for (Case c : {Case{L"full", true}, Case{L"wide", false}, Case{L"crooked", true}}) {
        // Cleared for each bar, so the two reports expected below, one for the press and one for
        // the move, belong to this bar alone.
        listener.tracks.clear();
        ControlProgress& b = make(c.id);
        set(0.5);
        driver.stylus_down(60, 30 + kTop);
        driver.stylus_move(100, 30 + kTop);
        driver.stylus_up(100, 30 + kTop);
        driver.advance(2000); // the next tap is no double tap
        ASSERT_EQ(listener.tracks.size(), 2u) << std::string(c.id, c.id + 4);
        if (c.answers_zero) {
            EXPECT_EQ(listener.tracks, (std::vector<double>{0.0, 0.0}));
        }
        (void)b;
    }
    // The bar facing nowhere shows its background only.
    EXPECT_EQ(pixel(12, 30), kBluePixel);
    // The last bar made is still on the form after the loop, so these pixels are those of crooked.
    EXPECT_EQ(pixel(100, 30), kBluePixel);
}

TEST_F(ProgressTest, DefaultsAreOrientationRightwardAndNoThumb) {
    ControlProgress& b = make(L"plain");
    EXPECT_EQ(b.orientation(), ControlProgress::RIGHTWARD);
    EXPECT_EQ(b.track_size(), 0);
}

} // namespace
} // namespace forms_test
