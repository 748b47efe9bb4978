// Containers and the control base: anchor layout, content extent, z-order, Tab order, pointer
// routing with capture and gestures, and dispatch that survives controls coming and going.
#include <limits>

#include "platform/shell/gesture.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// The form fills the work area at (0, 26): form point (x, y) is screen point (x, y + 26).
constexpr int kTop = 26;

// All five controls share one design rectangle, so differences after a resize come from the
// anchors alone. `odd` has an unknown AnchorX word and no AnchorY.
constexpr const char* layout_skin = R"(
skin Test
size 240 320
form Layout
  point Size 240 268
  int StartPosition 3
  control min
    point Position 50 50
    point Size 30 30
    string AnchorX MIN_SIDE
    string AnchorY MIN_SIDE
  control max
    point Position 50 50
    point Size 30 30
    string AnchorX MAX_SIDE
    string AnchorY MAX_SIDE
  control both
    point Position 50 50
    point Size 30 30
    string AnchorX BOTH_SIDE
    string AnchorY BOTH_SIDE
  control ratio
    point Position 50 50
    point Size 30 30
    string AnchorX RATIO
    string AnchorY RATIO
  control odd
    point Position 50 50
    point Size 30 30
    string AnchorX Sideways
)";

class ContainerTest : public FormsTest {
  protected:
    // The form keeps to the skin it is given, so the skin is loaded first. No controls exist yet;
    // each test adds the ones it needs, in the order it needs.
    void open(const char* text, const std::wstring& form_id) {
        load_skin(text);
        ui->run([&] {
            form = std::make_unique<Form>(nullptr, skin.get(), form_id, &listener);
            form->set_active(true);
        });
    }
    // Probes hold a pointer to their form and must go first. Tests that make other controls
    // destroy those themselves before they end.
    void TearDown() override {
        ui->run([&] {
            probes.clear();
            form.reset();
        });
    }
    Probe& add_probe(const std::wstring& id) {
        ui->run([&] { probes.push_back(std::make_unique<Probe>(form.get(), id)); });
        return *probes.back();
    }

    Listener listener;
    std::unique_ptr<Form> form;
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(ContainerTest, AnchorsKeepEdgesSizesOrRatios) {
    open(layout_skin, L"Layout");
    for (const wchar_t* id : {L"min", L"max", L"both", L"ratio", L"odd"})
        add_probe(id);
    // A design size of 240 x 268 laid out at 280 x 308: every anchor as on its axis.
    struct Row {
        const wchar_t* id;
        Point position;
        Point size;
    };
    // The form grows by 40 on each axis. MAX_SIDE moves by that much, 50 + 40 = 90, and BOTH_SIDE
    // stretches, 30 + 40 = 70. RATIO scales and drops the fraction: x is 50 * 280 / 240 = 58.3, y
    // is 50 * 308 / 268 = 57.5, and the height is 30 * 308 / 268 = 34.5, giving 58, 57 and 34. An
    // unknown or absent anchor acts like MIN_SIDE.
    const Row rows[] = {
        {L"min", {50, 50}, {30, 30}},   {L"max", {90, 90}, {30, 30}}, {L"both", {50, 50}, {70, 70}},
        {L"ratio", {58, 57}, {35, 34}}, {L"odd", {50, 50}, {30, 30}},
    };
    ui->run([&] { form->set_rect({0, 0}, {280, 308}); });
    for (const Row& row : rows) {
        Control* c = form->find_control(row.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->position(), row.position) << std::wstring(row.id).size();
        EXPECT_EQ(c->size(), row.size) << std::wstring(row.id).size();
    }
}

TEST_F(ContainerTest, HostileSizesLayOutClampedInsteadOfOverflowing) {
    open(layout_skin, L"Layout");
    add_probe(L"ratio");
    add_probe(L"max");
    constexpr int32_t huge = std::numeric_limits<int32_t>::max();
    // With the form's origin already at the largest int32_t, any positive offset passes the range,
    // and so does the product 50 * huge inside the ratio. The results must stop at the maximum
    // instead of wrapping to a negative number.
    ui->run([&] { form->set_rect({huge, huge}, {huge, huge}); });
    EXPECT_EQ(form->find_control(L"ratio")->position().x, huge);
    EXPECT_EQ(form->find_control(L"max")->position().y, huge);
    // A negative form size must not come out as a positive control size.
    ui->run([&] { form->set_rect({0, 0}, {-huge, -huge}); });
    EXPECT_LE(form->find_control(L"ratio")->size().x, 0);
}

TEST_F(ContainerTest, StretchingControlsWidenTheContentExtent) {
    open(layout_skin, L"Layout");
    struct Wide : Control {
        Wide(Container* c) : Control(c, L"both", SCOPE_SECTION) {}
        // Only the width exceeds the design size of 30 by 30. The height of 10 is smaller and
        // leaves the extent at 268.
        Point get_preferred_size() const override { return {60, 10}; }
    };
    std::unique_ptr<Wide> wide;
    ui->run([&] { wide = std::make_unique<Wide>(form.get()); });
    // Preferred width 60 over a design width 30: the form must be 30 wider.
    EXPECT_EQ(form->content_extent(), (Point{270, 268}));
    // This control is not in `probes`, so it has to be destroyed before TearDown resets the form.
    ui->run([&] { wide.reset(); });
}

// `first` and `second` cover the same area, and `top` overlaps both from (60, 60). The sections c,
// a and b are listed out of their TabOrder, so that following the listing or the creation order
// would fail.
constexpr const char* stack_skin = R"(
skin Test
size 240 320
form Stack
  point Size 240 268
  int StartPosition 3
  control first
    point Position 10 10
    point Size 100 100
  control second
    point Position 10 10
    point Size 100 100
  control top
    point Position 60 60
    point Size 100 100
    int ZOrder 5
  control held
    point Position 10 150
    point Size 100 50
    int Gestures 1
  control c
    point Position 0 220
    point Size 10 10
    int TabOrder 3
  control a
    point Position 20 220
    point Size 10 10
    int TabOrder 1
  control b
    point Position 40 220
    point Size 10 10
    int TabOrder 2
)";

TEST_F(ContainerTest, EqualZOrdersKeepRegistrationOrderAndHigherOnesAreHitFirst) {
    open(stack_skin, L"Stack");
    // Created first although it has the highest ZOrder, so its last place in the list comes from
    // sorting and not from registration.
    Probe& top = add_probe(L"top");
    Probe& first = add_probe(L"first");
    Probe& second = add_probe(L"second");
    ASSERT_EQ(form->controls().size(), 3u);
    EXPECT_EQ(form->controls()[0], &first);
    EXPECT_EQ(form->controls()[1], &second);
    EXPECT_EQ(form->controls()[2], &top);
    // Only `first` and `second` lie here. Their z-orders are equal, and the one registered later
    // is hit.
    driver.tap(20, 20 + kTop);
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(second.events.size(), 2u);
    // All three controls cover this point, and the one with ZOrder 5 takes the tap.
    driver.tap(70, 70 + kTop);
    EXPECT_EQ(top.events.size(), 2u);
    EXPECT_EQ(second.events.size(), 2u);
}

TEST_F(ContainerTest, TabAndShiftTabWrapAndCtrlTabDoesNothing) {
    open(stack_skin, L"Stack");
    Probe& c = add_probe(L"c");
    Probe& a = add_probe(L"a");
    Probe& b = add_probe(L"b");
    // With nothing focused, the next Tab starts at the lowest TabOrder.
    ui->run([&] { form->set_focus(nullptr); });
    auto focus = [&] { return form->focused(); };
    bool moved = false;
    // Called directly because the test needs the return value, which press_key does not hand back.
    ui->run([&] { moved = form->on_key_down(KEY_TAB); });
    EXPECT_TRUE(moved);
    EXPECT_EQ(focus(), &a);
    driver.press_key(VK_TAB);
    EXPECT_EQ(focus(), &b);
    driver.press_key(VK_TAB);
    EXPECT_EQ(focus(), &c);
    ui->run([&] { moved = form->on_key_down(KEY_TAB); });
    EXPECT_FALSE(moved) << "wrapping round answers false";
    EXPECT_EQ(focus(), &a);
    // Backwards from the first control, a, the focus wraps to the last one, c.
    driver.hold_key(VK_SHIFT);
    driver.press_key(VK_TAB);
    driver.release_key(VK_SHIFT);
    EXPECT_EQ(focus(), &c);
    driver.hold_key(VK_CONTROL);
    driver.press_key(VK_TAB);
    driver.release_key(VK_CONTROL);
    EXPECT_EQ(focus(), &c);
    // VK_MENU is the Alt key; Alt with Tab leaves the focus alone just as Ctrl does.
    driver.hold_key(VK_MENU);
    driver.press_key(VK_TAB);
    driver.release_key(VK_MENU);
    EXPECT_EQ(focus(), &c);
}

TEST_F(ContainerTest, HidingOrDisablingTheFocusedControlMovesTheFocusOn) {
    open(stack_skin, L"Stack");
    Probe& a = add_probe(L"a");
    Probe& b = add_probe(L"b");
    ui->run([&] { form->set_focus(&a); });
    ui->run([&] { a.set_visible(false); });
    EXPECT_EQ(form->focused(), &b);
    ui->run([&] { b.set_enabled(false); });
    EXPECT_EQ(form->focused(), &b) << "no other candidate: the focus stays";
}

TEST_F(ContainerTest, APressEndsWhereverThePenIsLiftedAndOnlyThere) {
    open(stack_skin, L"Stack");
    Probe& first = add_probe(L"first");
    driver.stylus_down(20, 20 + kTop);
    // The pen leaves the control, which ends at 109 on both axes, yet the control still gets the
    // lift because the press gave it the capture. The y here is a screen value: 250 - 26 = 224 in
    // the event.
    driver.stylus_move(200, 250);
    driver.stylus_up(200, 250);
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[0], "pen_down 20,20 0");
    EXPECT_EQ(first.events[1], "pen_up 200,224 0");
    EXPECT_EQ(form->capture(), nullptr);
}

TEST_F(ContainerTest, TapAndHoldGivesTheContextPressOnAControlWithGestures) {
    open(stack_skin, L"Stack");
    Probe& held = add_probe(L"held");
    Probe& first = add_probe(L"first");
    // Answering 1 to the gesture prompt makes the press count as a hold. The control then gets the
    // context pair in place of the pen pair.
    driver.respond(handheld::shell::kGestureKind,
                   [](const handheld::responders::Prompt&) { return std::optional<int>(1); });
    driver.tap(20, 160 + kTop);
    EXPECT_EQ(held.events,
              (std::vector<std::string>{"context_down 20,160 0", "context_up 20,160 0"}));
    // Without Gestures the same hold is an ordinary tap.
    driver.tap(20, 20 + kTop);
    EXPECT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[0], "pen_down 20,20 0");
}

TEST_F(ContainerTest, ADoubleTapCarriesFlagOneToTheDownAndItsUp) {
    open(stack_skin, L"Stack");
    Probe& first = add_probe(L"first");
    driver.tap(20, 20 + kTop);
    // The second tap follows with no time between and one pixel away, close enough to pair with
    // the first.
    driver.tap(21, 21 + kTop);
    ASSERT_EQ(first.events.size(), 4u);
    EXPECT_EQ(first.events[2], "pen_down 21,21 1");
    EXPECT_EQ(first.events[3], "pen_up 21,21 1");
}

TEST_F(ContainerTest, LosingTheCaptureEndsThePressOnceAtMinusOne) {
    open(stack_skin, L"Stack");
    Probe& first = add_probe(L"first");
    driver.stylus_down(20, 20 + kTop);
    // The capture belongs to the UI thread, so it is released there. That ends the press with
    // -1,-1 in place of a pen position, and the real lift afterwards adds no second end.
    ui->run([&] { ReleaseCapture(); });
    driver.stylus_up(20, 20 + kTop);
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[1], "pen_up -1,-1 0");
}

TEST_F(ContainerTest, DispatchSurvivesAHandlerThatRemovesAndAddsControls) {
    open(stack_skin, L"Stack");
    // Its timer handler destroys the other controls and registers new ones while the form is still
    // dispatching to its list. The vector is the fixture's own, held by reference, so TearDown
    // cleans up whatever the handler made last.
    struct Wrecker : Control {
        Wrecker(Container* c, std::vector<std::unique_ptr<Probe>>& others)
            : Control(c, L"top", SCOPE_SECTION), others_(others) {}
        void on_timer_message(uint32_t) override {
            others_.clear();
            others_.push_back(std::make_unique<Probe>(get_container(), L"b"));
            others_.push_back(std::make_unique<Probe>(get_container(), L"c"));
        }
        std::vector<std::unique_ptr<Probe>>& others_;
    };
    add_probe(L"first");
    add_probe(L"second");
    std::unique_ptr<Wrecker> wrecker;
    ui->run([&] {
        wrecker = std::make_unique<Wrecker>(form.get(), probes);
        form->on_timer(1);
        // The second timer removes the b and c that the first one created, so controls born during
        // a dispatch are also destroyed during one.
        form->on_timer(2);
        form->reload();
        form->set_rect({0, 0}, {200, 200});
    });
    // The wrecker itself plus the latest b and c; nothing is left over from the earlier rounds.
    EXPECT_EQ(form->controls().size(), 3u);
    ui->run([&] { wrecker.reset(); });
}

TEST_F(ContainerTest, APressOnADisabledControlCapturesNothing) {
    open(stack_skin, L"Stack");
    Probe& first = add_probe(L"first");
    ui->run([&] { first.set_enabled(false); });
    driver.tap(20, 20 + kTop);
    EXPECT_TRUE(first.events.empty());
    EXPECT_EQ(form->capture(), nullptr);
    EXPECT_EQ(form->hover(), nullptr);
}

} // namespace
} // namespace forms_test
