// Buttons, frames and picture buttons: looks, masked hit tests, actions (caption, the taskbar's
// ok, close, the inert system menu), Enter, word wrap and picture alignment.
#include <atomic>
#include <numeric>

#include "platform/shell/taskbar.h"
#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/frame.h"
#include "toolkit/forms/controls/picture_button.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// Added to a y inside the form to get the y on the screen; x needs no change. A button pixel at
// form point (20, 20) is therefore tapped and read at screen point (20, 46).
constexpr int kTop = 26;
// Alpha comes first, then red, green and blue. The same colour is compared as RGB(255, 0, 0) once
// it is read back from the screen.
constexpr uint32_t kRed = 0xFFFF0000;

// The form makes the controls on its `child` lines itself, so tests look them up with
// find_control. The other sections only describe controls and stay unused until a test constructs
// one with that id. `below` and `round` share one rectangle on purpose, so that a tap on it has
// two possible receivers.
constexpr const char* buttons_skin = R"(
skin Test
size 240 320
form Buttons
  point Size 240 268
  int StartPosition 3
  child ok Auto.Button
  child caption Auto.Button
  child close Auto.Button
  child sysmenu Auto.Button
  control ok
    string Action BUTTON_OK
  control caption
    string Action CAPTION
    string Text "Button test"
  control close
    point Position 200 0
    point Size 40 20
    string Action BUTTON_CLOSE
  control sysmenu
    point Position 150 0
    point Size 40 20
    string Action BUTTON_SYSMENU
  control looks
    point Position 10 10
    point Size 40 40
    picture Normal red 0 0 0 0 4 4 4 4 stretch
    picture Pressed green 0 0 0 0 4 4 4 4 stretch
    picture Highlighted blue 0 0 0 0 4 4 4 4 stretch
    picture Disabled grey 0 0 0 0 4 4 4 4 stretch
  control below
    point Position 60 10
    point Size 40 40
  control round
    point Position 60 10
    point Size 40 40
    picture Normal half 0 0 0 0 4 4 4 4 stretch
  control enter
    point Position 10 60
    point Size 40 40
)";

// Every test starts with an open form that reports to `listener`. Controls are made, changed and
// destroyed on the UI thread through ui->run, while the test body drives the pen and keys from
// outside.
class ButtonTest : public FormsTest {
  protected:
    // The picture files are written before the skin that names them is loaded, so that they exist
    // whenever the skin or a control asks for them.
    void SetUp() override {
        write_colour_pictures();
        write_solid(L"half", 4, 4, kRed);
        // Ones mark opaque pixels and zeros transparent ones, so the left two of the four columns
        // can be hit. Stretched to the 40 pixels of `round`, each column covers 10: x 60 to 79 is
        // solid and x 80 to 99 lets taps through.
        write_mask(L"half_1", 4, 4, {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0});
        load_skin(buttons_skin);
        form = open_form(L"Buttons", &listener);
    }
    // The controls were constructed with a raw pointer to the form, so they go before it.
    void TearDown() override {
        ui->run([&] {
            buttons.clear();
            probes.clear();
            form.reset();
        });
    }
    // The reference stays valid when more buttons are added, because the vector moves only the
    // owning pointers. Reading back() here relies on ui->run having finished its task before it
    // returns.
    ControlAutoButton& add_button(const std::wstring& id) {
        ui->run([&] {
            buttons.push_back(std::make_unique<ControlAutoButton>(form.get(), id, SCOPE_SECTION));
        });
        return *buttons.back();
    }
    COLORREF pixel(int x, int y) { return driver.screen().at(x, y + kTop); }

    Listener listener;
    std::unique_ptr<Form> form;
    std::vector<std::unique_ptr<ControlAutoButton>> buttons;
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(ButtonTest, TheLookFollowsDisabledThenPressedThenHover) {
    ControlAutoButton& b = add_button(L"looks");
    EXPECT_EQ(b.current_look(), ControlButton::NORMAL);
    EXPECT_EQ(pixel(20, 20), RGB(255, 0, 0));
    // The press, the lift and the disabling build on one another. The lift leaves the pen's hover
    // on the button, so disabling it next also shows that the disabled look wins over the
    // highlighted one.
    driver.stylus_down(20, 20 + kTop);
    EXPECT_EQ(b.current_look(), ControlButton::PRESSED);
    EXPECT_EQ(pixel(20, 20), RGB(0, 255, 0));
    driver.stylus_up(20, 20 + kTop);
    EXPECT_EQ(b.current_look(), ControlButton::HIGHLIGHTED);
    EXPECT_EQ(pixel(20, 20), RGB(0, 0, 255));
    ui->run([&] { b.set_enabled(false); });
    EXPECT_EQ(b.current_look(), ControlButton::DISABLED);
    EXPECT_EQ(pixel(20, 20), RGB(128, 128, 128));
}

TEST_F(ButtonTest, ATapOnATransparentPixelGoesToTheControlBelow) {
    // Neither section has a ZOrder, so the order of creation decides which control is on top. The
    // probe must come first for the button to lie over it.
    ui->run([&] { probes.push_back(std::make_unique<Probe>(form.get(), L"below")); });
    ControlAutoButton& round = add_button(L"round");
    driver.tap(95, 20 + kTop); // the right half: transparent in the mask
    // One tap gives the probe two events, a down and an up. The count staying at 2 after the
    // second tap shows that the button's solid half kept that tap to itself.
    EXPECT_EQ(probes[0]->events.size(), 2u);
    EXPECT_TRUE(listener.clicks.empty());
    driver.tap(65, 20 + kTop);
    EXPECT_EQ(listener.clicks, std::vector<std::wstring>{L"round"});
    EXPECT_EQ(probes[0]->events.size(), 2u);
    (void)round;
}

TEST_F(ButtonTest, ALiftOffTheButtonDoesNotClickALiftOnItClicksOnce) {
    add_button(L"looks");
    driver.stylus_down(20, 20 + kTop);
    // The point (150, 150) is well outside the button, which covers 10 to 49 on both axes.
    driver.stylus_move(150, 150 + kTop);
    driver.stylus_up(150, 150 + kTop);
    EXPECT_TRUE(listener.clicks.empty());
    driver.stylus_down(20, 20 + kTop);
    // Leaving the button does not cancel the press: the pen comes back before it is lifted, and
    // only the place of the lift counts.
    driver.stylus_move(150, 150 + kTop);
    driver.stylus_move(25, 25 + kTop);
    driver.stylus_up(25, 25 + kTop);
    EXPECT_EQ(listener.clicks, std::vector<std::wstring>{L"looks"});
    // The click carries the lift point, not the (20, 20) where the press began, and it is in form
    // coordinates: screen y 51 less 26 is 25.
    EXPECT_EQ(listener.points, std::vector<Point>{Point(25, 25)});
}

TEST_F(ButtonTest, ACaptionButtonTitlesTheWindowAndIsNeverHitOrFocused) {
    // Zero-filled, so that it reads as an empty string if nothing is copied into it.
    wchar_t title[64] = {};
    GetWindowTextW(form->window()->window(), title, 64);
    EXPECT_EQ(std::wstring(title), L"Button test");
    auto* caption = dynamic_cast<ControlButton*>(form->find_control(L"caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_FALSE(caption->want_focus());
    EXPECT_FALSE(caption->hit_test({1, 1}));
    // The title follows later changes of the caption's text, not only the text it had when the
    // form opened.
    ui->run([&] { caption->set_text(L"Renamed"); });
    GetWindowTextW(form->window()->window(), title, 64);
    EXPECT_EQ(std::wstring(title), L"Renamed");
}

TEST_F(ButtonTest, TheTaskbarOkClicksTheOkButton) {
    RECT ok = handheld::shell::done_button_rect();
    EXPECT_EQ(handheld::shell::done_button_window(), form->window()->window());
    // The "ok" is drawn on the top bar in the taskbar's blue.
    EXPECT_EQ(driver.screen().at(5, 5), RGB(16, 40, 104));
    // The target is on the top bar, above the form, so kTop is not added; 13 is half of the bar's
    // 26 pixels.
    driver.tap((ok.left + ok.right) / 2, 13);
    EXPECT_EQ(listener.clicks, std::vector<std::wstring>{L"ok"});
    // Hidden with its button: the top bar takes taps no more.
    ui->run([&] { form.reset(); });
    // The form is already destroyed here, and TearDown's reset of the empty pointer does nothing.
    EXPECT_EQ(handheld::shell::done_button_window(), nullptr);
}

TEST_F(ButtonTest, ACloseButtonClosesTheForm) {
    // Written on the UI thread and polled from the test's thread, hence atomic.
    std::atomic<bool> ended{false};
    // do_modal does not return until the form closes, so it is posted. With ui->run the test would
    // wait for that end and never get to send the closing tap.
    ui->post([&] {
        form->do_modal();
        ended = true;
    });
    driver.run_until_idle();
    // The middle of the close button, which spans x 200 to 239 and y 0 to 19.
    driver.tap(220, 10 + kTop);
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
    EXPECT_EQ(listener.clicks, std::vector<std::wstring>{L"close"});
}

TEST_F(ButtonTest, ASystemMenuButtonIsInert) {
    auto* sysmenu = dynamic_cast<ControlButton*>(form->find_control(L"sysmenu"));
    ASSERT_NE(sysmenu, nullptr);
    EXPECT_NE(sysmenu->impl(), nullptr);
    EXPECT_FALSE(sysmenu->want_focus());
    driver.tap(160, 10 + kTop);
    EXPECT_TRUE(listener.clicks.empty());
    // Calling on_command directly bypasses the pointer, which is what the button ignores; the
    // listener still hears of the command.
    ui->run([&] { sysmenu->on_command(L"sysmenu"); });
    EXPECT_EQ(listener.clicks, std::vector<std::wstring>{L"sysmenu"}) << "a command still clicks";
}

TEST_F(ButtonTest, EnterClicksAFocusedButtonOnlyWhileItCanBeUsed) {
    ControlAutoButton& b = add_button(L"enter");
    struct Case {
        bool visible;
        bool enabled;
        size_t clicks;
    };
    for (Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        listener.clicks.clear();
        listener.points.clear();
        // The key goes down while the button is usable, and its state changes before the key comes
        // up. A click is therefore decided at the release: hiding or disabling in between
        // suppresses it.
        ui->run([&] {
            // The previous case may have left the button hidden or disabled, so it is made usable
            // again before it takes the focus.
            b.set_visible(true);
            b.set_enabled(true);
            form->set_focus(&b);
            form->on_key_down(KEY_ENTER);
            b.set_visible(c.visible);
            b.set_enabled(c.enabled);
            // The focus stays with the only candidate.
            form->set_focus(&b);
            form->on_key_up(KEY_ENTER);
        });
        EXPECT_EQ(listener.clicks.size(), c.clicks) << c.visible << c.enabled;
    }
    ui->run([&] {
        b.set_visible(true);
        b.set_enabled(true);
    });
    driver.press_key(VK_RETURN);
    // Enter has no pen position, so the centre is reported: (10, 60) plus half of 40 on each axis
    // gives (30, 80).
    EXPECT_EQ(listener.points.back(), (Point{30, 80})) << "clicked at its centre";
}

// Widths of one unit a character: the wrap on its own, as a table.
struct WrapCase {
    std::wstring text;
    // The limit is inclusive: "one two" measures 7 and stays on one line at width 7.
    int32_t width;
    std::vector<std::wstring> lines;
};

// wrap_text takes its measure as a function, so these cases need no form, font or screen.
class FrameWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(FrameWrap, LinesBreakAtBlanksAndSeparatorsAndLoseNothing) {
    const WrapCase& w = GetParam();
    auto lines = wrap_text(w.text, w.width,
                           [](const std::wstring& s) { return static_cast<int32_t>(s.size()); });
    EXPECT_EQ(lines, w.lines);
}

// Adding "three" to "one two" would measure 13, so width 7 breaks there and width 13 does not. A
// backslash followed by n breaks like a real line feed. A word wider than the limit is kept whole
// on its own line, as "enormousword" is at width 5. Width 0 puts each word on its own line, and an
// empty text still gives one empty line.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameWrap,
    testing::Values(WrapCase{L"one two three", 7, {L"one two", L"three"}},
                    WrapCase{L"one two three", 13, {L"one two three"}},
                    WrapCase{L"left\\nright", 40, {L"left", L"right"}},
                    WrapCase{L"left\nright", 40, {L"left", L"right"}}, WrapCase{L"", 10, {L""}},
                    WrapCase{L"enormousword tail", 5, {L"enormousword", L"tail"}},
                    WrapCase{L"x enormousword y", 5, {L"x", L"enormousword", L"y"}},
                    WrapCase{L"a\nenormousword b", 3, {L"a", L"enormousword", L"b"}},
                    WrapCase{L"ab cd ef", 0, {L"ab", L"cd", L"ef"}}));

constexpr const char* frames_skin = R"(
skin Test
size 240 320
form Frames
  point Size 240 268
  int StartPosition 3
  control plain
    point Position 0 0
    point Size 30 20
    font Normal "12 0 0 0 Tahoma"
    string Text "one\ntwo three"
  control auto
    point Position 0 30
    point Size 10 10
    point BorderMin 2 3
    font Normal "12 0 0 0 Tahoma"
    int AutoSize 1
    string Text "wide text here"
)";

TEST_F(FormsTest, AFrameWithoutWrapKeepsOneLineAndAutoSizeGrowsToTheText) {
    load_skin(frames_skin);
    std::unique_ptr<Form> form;
    std::unique_ptr<ControlFrame> plain, grown;
    ui->run([&] {
        form = std::make_unique<Form>(nullptr, skin.get(), L"Frames", nullptr);
        plain = std::make_unique<ControlFrame>(form.get(), L"plain", SCOPE_SECTION);
        grown = std::make_unique<ControlFrame>(form.get(), L"auto", SCOPE_SECTION);
    });
    // The raw skin text holds a backslash and an n, while the expected string holds a real line
    // feed. The escape has been converted, yet the text is not split there.
    EXPECT_EQ(plain->lines(), std::vector<std::wstring>{L"one\ntwo three"});
    EXPECT_EQ(plain->get_preferred_size(), (Point{30, 20}));
    Point text = grown->text_size();
    // The design width is 10, and 4 is the horizontal BorderMin of 2 counted on both sides. The
    // text must exceed both for the growth to be visible.
    EXPECT_GT(text.x, 10 + 4);
    EXPECT_GT(text.y, 10);
    EXPECT_EQ(grown->get_preferred_size(), text);
    ui->run([&] {
        grown.reset();
        plain.reset();
        form.reset();
    });
}

struct Alignment {
    const char* h;
    const char* v;
    Point at; // where the 10 x 10 picture lands in the 40 x 30 button at (100, 100)
};

// FormsTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class PictureAlignment : public FormsTest, public testing::WithParamInterface<Alignment> {};

TEST_P(PictureAlignment, ThePictureSitsWhereItsAlignmentSays) {
    const Alignment& a = GetParam();
    write_solid(L"dot", 10, 10, kRed);
    std::string text =
        std::string("skin Test\nsize 240 320\nform Pictures\n  point Size 240 268\n"
                    "  int StartPosition 3\n  control pic\n    point Position 100 100\n"
                    "    point Size 40 30\n    picture Picture dot 0 0 0 0 10 10 10 10\n"
                    "    string PictureHAlignment ") +
        a.h + "\n    string PictureVAlignment " + a.v + "\n";
    load_skin(text);
    std::unique_ptr<Form> form;
    std::unique_ptr<ControlPictureButton> pic;
    ui->run([&] {
        form = std::make_unique<Form>(nullptr, skin.get(), L"Pictures", nullptr);
        pic = std::make_unique<ControlPictureButton>(form.get(), L"pic", SCOPE_SECTION);
    });
    auto shot = driver.screen();
    // Both start beyond the 240 by 320 screen, so a picture that was not drawn fails with 1000
    // instead of passing by accident.
    int left = 1000, top = 1000;
    for (int y = 100; y < 130; ++y)
        for (int x = 100; x < 140; ++x)
            if (shot.at(x, y + kTop) == RGB(255, 0, 0)) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    EXPECT_EQ(left, a.at.x);
    EXPECT_EQ(top, a.at.y);
    ui->run([&] {
        pic.reset();
        form.reset();
    });
}

// The picture leaves 40 - 10 = 30 pixels free across and 30 - 10 = 20 down. Centring adds half of
// that, giving 115 and 110; RIGHT and BOTTOM add all of it, giving 130 and 120. Unknown words
// centre.
INSTANTIATE_TEST_SUITE_P(Table, PictureAlignment,
                         testing::Values(Alignment{"LEFT", "TOP", {100, 100}},
                                         Alignment{"CENTER", "VCENTER", {115, 110}},
                                         Alignment{"RIGHT", "BOTTOM", {130, 120}},
                                         Alignment{"Elsewhere", "nowhere", {115, 110}}));

} // namespace
} // namespace forms_test
