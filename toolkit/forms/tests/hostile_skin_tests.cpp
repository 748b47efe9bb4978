// Skins made to hurt: what a skin must hold is fatal when missing (each case ends a child
// process with the fatal exit code and a report that names what was missing), and extreme
// values open, paint and take taps without harm.
#include <functional>

#include "platform/gdi/gdi.h"
#include "platform/kernel/registry.h"
#include "platform/user/resources/resources.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/tests/test_support.h"
#include "toolkit/forms/about/about_form.h"
#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/frame.h"
#include "toolkit/forms/controls/pages.h"
#include "toolkit/forms/controls/picture_button.h"
#include "toolkit/forms/controls/scroll_bar.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/control_menu_main.h"
#include "toolkit/forms/menus/menu_manager.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/tests/test_grids.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// Feeds forms with incomplete or extreme skins and checks that they either stop with a clear
// report or carry on. The fatal cases run one by one in a child process; the parent then checks
// the exit code and searches the log the child left on the test device. The extreme skin is opened
// on the simulated screen, painted and tapped, with values up to the limits of 32-bit numbers. The
// last tests take away what the shell provides, a menu bar or a native window, and expect forms to
// keep working without it.
constexpr const char* small_skin = R"(
skin Test
size 240 320
form Small
  point Size 100 100
  control MenuMain
  control known
    point Size 10 10
  control badpanel
    string FormTemplate Nowhere
  control listpanel
    string FormTemplate Small
  control badbar
    string KindMin NoKind
  control grid
    point Size 100 100
    string KindScroll Bar
    string KindHScroll Bar
kind Part
kind Bar
  string KindMin Part
  string KindMax Part
  string KindSpace Part
  string KindTrack Part
form About
  point Size 100 100
  control frmProduct
  control frmLOGO
  control btnLOGO
  control btnZirk
)";

// The log's UTF-16 text narrowed (the reports are ASCII).
std::string log_text(const handheld::testing::TempDevice& device) {
    // The report is taken from the log file, as the parent shares no memory with the child that
    // wrote it.
    std::string raw = device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.exe.txt");
    std::string narrow;
    // Starts at 2 to pass over the byte order mark, then keeps the low byte of each pair. A
    // trailing odd byte is ignored, and a file of fewer than four bytes gives an empty string.
    for (size_t i = 2; i + 1 < raw.size(); i += 2)
        narrow.push_back(raw[i]);
    return narrow;
}

// run receives the loaded small skin and is expected never to return; report is a part of the text
// that must then be found in the log.
struct FatalCase {
    const char* name;
    std::function<void(Properties&)> run;
    const char* report;
};

// The constructor alone has to end the process. If it returned, the form would simply be destroyed
// and the case would fail for want of exit code 3.
void make_form(Properties& skin, const wchar_t* id) {
    Form form(nullptr, &skin, id, nullptr);
}

// Each case builds just enough around its one fault for the fatal check to be reached, and
// otherwise uses sections that the small skin does hold.
const FatalCase fatal_cases[] = {
    {"missing form", [](Properties& s) { make_form(s, L"Nope"); }, "has no form {Nope}"},
    {"missing control",
     [](Properties& s) {
         Form form(nullptr, &s, L"Small", nullptr);
         ControlFrame ghost(&form, L"ghost", SCOPE_SECTION);
     },
     "form {Small} has no control {ghost}"},
    {"missing kind",
     [](Properties& s) {
         // SCOPE_KIND makes the id name a kind instead of a control of the form, and the skin
         // defines only Part and Bar.
         Form form(nullptr, &s, L"Small", nullptr);
         ControlAutoButton slider(&form, L"Slider", SCOPE_KIND);
     },
     "has no kind {Slider}"},
    {"About without MenuMain",
     [](Properties& s) {
         // The About section of the skin lists four controls but no MenuMain, so the lookup of
         // that one fails.
         auto* window = FormWindow::create(nullptr, false, true);
         AboutForm about(nullptr, window, &s, L"About", L"Product");
     },
     "form {About} has no control {MenuMain}"},
    {"duplicate id",
     [](Properties& s) {
         // The first probe is still alive when the second asks for the same id, which is what
         // makes it a duplicate.
         Form form(nullptr, &s, L"Small", nullptr);
         Probe one(&form, L"known");
         Probe two(&form, L"known");
     },
     "control with id {known} already exists in container"},
    {"sixth menu bar",
     [](Properties& s) {
         // The vectors keep all the forms and menus alive, so no toolbar id is given back between
         // rounds. There are five ids, and the sixth update finds none left.
         std::vector<std::unique_ptr<Form>> forms;
         std::vector<std::unique_ptr<ControlMenuMain>> menus;
         for (int i = 0; i < 6; ++i) {
             forms.push_back(std::make_unique<Form>(nullptr, &s, L"Small", nullptr));
             menus.push_back(
                 std::make_unique<ControlMenuMain>(forms.back().get(), L"MenuMain", SCOPE_SECTION));
             forms.back()->window()->menu_manager().update(*forms.back());
         }
     },
     "Add more tolbar ids to the resource file! :)"},
    {"second main menu",
     [](Properties& s) {
         // Constructing the menu already registers it with the form, so this single explicit call
         // is the second registration.
         Form form(nullptr, &s, L"Small", nullptr);
         ControlMenuMain first(&form, L"MenuMain", SCOPE_SECTION);
         form.register_menu_main(&first);
     },
     "Menu main is already exists"},
    {"panel template missing",
     [](Properties& s) {
         Form form(nullptr, &s, L"Small", nullptr);
         ControlPanel panel(&form, L"badpanel", SCOPE_SECTION);
     },
     "has no form {Nowhere}"},
    {"page list without its button",
     [](Properties& s) {
         // listpanel takes Small itself as its template. The template therefore exists, and the
         // fault is the btnList button the list looks for in it.
         Form form(nullptr, &s, L"Small", nullptr);
         ControlPagesList list(&form, L"listpanel", SCOPE_SECTION);
     },
     "form {Small} has no control {btnList}"},
    {"grid painted after its columns changed without a refresh",
     [](Properties& s) {
         // The first paint must pass with 30 rows and no refresh; if it were fatal, the report
         // would be the same and hide the difference. Only the added column makes the second paint
         // fatal.
         Form form(nullptr, &s, L"Small", nullptr);
         TestGrid<SelectionRow> grid(&form, L"grid");
         HDC dc = CreateCompatibleDC(nullptr);
         Canvas canvas(dc, {0, 0}, {240, 320});
         grid.row_total = 30; // more rows alone need no refresh
         grid.painter().paint(canvas);
         grid.widths.push_back(-1);
         grid.painter().paint(canvas);
     },
     "Number of items in grid grid had changed, but no refresh was called"},
    {"in-place editor from another container",
     [](Properties& s) {
         // The editor is placed on the form itself, while the grid accepts only controls from its
         // own panel container.
         Form form(nullptr, &s, L"Small", nullptr);
         TestGrid<SelectionRow> grid(&form, L"grid");
         Probe stranger(&form, L"known");
         grid.start_inplace_edit(&stranger, 0, 0);
     },
     "inplace_control->get_container() != get_panel_container()"},
    {"scroll bar part kind missing",
     [](Properties& s) {
         Form form(nullptr, &s, L"Small", nullptr);
         ControlScrollBar bar(&form, L"badbar", SCOPE_SECTION);
     },
     "has no kind {NoKind}"},
};

// The suite name ends in DeathTest so that googletest runs it ahead of the ordinary suites, before
// they have started threads that a child process could trip over.
TEST(HostileSkinDeathTest, WhatASkinMustHoldIsFatalWithAReportNamingIt) {
    for (const FatalCase& c : fatal_cases) {
        // A fresh device for each case means a report left by an earlier one cannot satisfy the
        // search.
        handheld::testing::TempDevice device;
        // Writing any file creates the program's folder, where the log is expected afterwards.
        device.write_file(L"\\Program Files\\ZirkRemote\\keep", "");
        ASSERT_TRUE(handheld::registry::load_text("[HKEY_CURRENT_USER\\Software\\Zirk]\n"
                                                  "\"Log\"=dword:00000001\n"));
        device.write_file(L"\\skins\\test.skin",
                          toolkit_test::bytes_text(toolkit_test::skin_from_text(small_skin)));
        EXPECT_EXIT(
            {
                Application application(GetModuleHandleW(nullptr), L"Hostile");
                Properties skin(L"\\skins\\test.skin", {240, 320});
                c.run(skin);
            },
            testing::ExitedWithCode(3), "")
            << c.name;
        // Exit code 3 shows only that some fatal error happened. The log must also hold the case's
        // own text, so a child that stopped for another reason does not pass.
        std::string log = log_text(device);
        EXPECT_NE(log.find(std::string("Gluck: ")), std::string::npos) << c.name;
        EXPECT_NE(log.find(c.report), std::string::npos) << c.name << "\n---\n" << log;
    }
}

// Extreme values in every place a skin gives numbers and names.
constexpr const char* extreme_skin = R"(
skin Test
size 240 320
form Extreme
  point Size 240 268
  int StartPosition 99
  point Position -32768 32767
  picture Background dot 0 0 65535 65535 0 0 65535 65535 stretch
  child huge Auto.Button
  child odd Auto.Frame
  child nothing Auto.Nothing
  control huge
    point Position 32767 32767
    point Size 32767 32767
    string AnchorX RATIO
    string AnchorY MAX_SIDE
    string Action BUTTON_WHATEVER
    picture Normal dot 0 0 0 0 65535 65535 65535 65535 tile
  control odd
    point Position -32768 -32768
    point Size -32768 -32768
    point BorderMin 32767 -32768
    string AnchorX BOTH_SIDE
    string AnchorY Diagonal
    string HAlignment MIDDLE
    int Wrap 1
    int AutoSize 1
    int Ellipsis 1
    font Normal "12 0 0 0 Tahoma"
    string Text "a few words to wrap in no room at all"
  control pic
    point Position -10 -10
    point Size 32767 32767
    string AnchorX BOTH_SIDE
    string AnchorY BOTH_SIDE
    picture Picture dot 0 0 0 0 32767 32767 65535 65535
    string PictureHAlignment RIGHT
    string PictureVAlignment BOTTOM
  control grower
    point Position 0 0
    point Size 1 1
    point BorderMin 32767 32767
    string AnchorX BOTH_SIDE
    string AnchorY BOTH_SIDE
    int AutoSize 1
    font Normal "12 0 0 0 Tahoma"
    string Text x
)";

// A form too large for a back buffer paints nothing, and a window shows what it never painted
// as black.
void expect_unpainted_window_over_screen(HWND window, const handheld::testing::ScreenShot& shot) {
    // The window has to cover the whole screen first, since pixels beside it would say nothing
    // about what it painted. The assertions leave only this helper, so the calling test goes on
    // after a failure here.
    RECT r = window_rect(window);
    ASSERT_EQ(shot.width, 240);
    ASSERT_EQ(shot.height, 320);
    ASSERT_TRUE(r.left <= 0 && r.top <= 0 && r.right >= shot.width && r.bottom >= shot.height)
        << "the window covers the screen";
    // Differing pixels are counted and compared once, so a failure gives one number instead of up
    // to 76,800 messages.
    int others = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x)
            others += shot.at(x, y) != RGB(0, 0, 0);
    }
    EXPECT_EQ(others, 0);
}

TEST_F(FormsTest, ExtremeValuesOpenPaintAndTakeTaps) {
    // The picture is written before the skin that names it is loaded.
    write_solid(L"dot", 3, 3, 0xFF2040A0);
    load_skin(extreme_skin);
    Listener listener;
    std::unique_ptr<Form> form;
    std::unique_ptr<ControlPictureButton> pic;
    std::unique_ptr<ControlFrame> grower;
    // The child lines in the skin have the form make its own controls, such as huge, while pic and
    // grower are made here. place comes after both so that the layout takes them in.
    ui->run([&] {
        form = std::make_unique<Form>(nullptr, skin.get(), L"Extreme", &listener);
        pic = std::make_unique<ControlPictureButton>(form.get(), L"pic", SCOPE_SECTION);
        grower = std::make_unique<ControlFrame>(form.get(), L"grower", SCOPE_SECTION);
        form->place();
        form->invalidate_all();
    });
    // The grown frame makes the window larger than can be backed: it paints nothing, not even
    // the fill of a back buffer or of a direct paint, over all of the screen it covers.
    EXPECT_EQ(form->window()->cached_bitmap(), nullptr);
    expect_unpainted_window_over_screen(form->window()->window(), driver.screen());
    // The picture button's anchors leave it a strip at the left (the skin's form width
    // collapses): only the tap there clicks, at the point tapped; the others find no control.
    for (POINT p : {POINT{1, 1}, POINT{120, 160}, POINT{239, 319}})
        driver.tap(p.x, p.y);
    // Three taps were made at opposite corners and the middle, so a single entry also proves that
    // the other two reached no control.
    ASSERT_EQ(listener.clicks, std::vector<std::wstring>{L"pic"});
    EXPECT_EQ(listener.points[0], (Point{1, 1}));
    // The focus moves on to the next control, far outside the screen; Enter clicks it at its
    // centre.
    driver.press_key(VK_TAB);
    driver.press_key(VK_RETURN);
    ASSERT_EQ(listener.clicks, (std::vector<std::wstring>{L"pic", L"huge"}));
    Control* huge = nullptr;
    ui->run([&] { huge = form->find_control(L"huge"); });
    ASSERT_NE(huge, nullptr);
    // The expected centre is worked out from the control's real position and size after layout.
    // The sum is done in 64 bits, because position plus half the size may pass the 32-bit range on
    // the way, and is narrowed at the end.
    EXPECT_EQ(listener.points[1],
              (Point{static_cast<int32_t>(huge->position().x + int64_t{huge->size().x} / 2),
                     static_cast<int32_t>(huge->position().y + int64_t{huge->size().y} / 2)}));
    ui->run([&] {
        skin->refresh_skin();
        // 2147483647 is the largest 32-bit value, so adding any positive size to such a position,
        // or taking differences between these corners, leaves the range. The calls must get
        // through that and still leave the window covering the screen.
        form->set_rect({-2147483647, 2147483647}, {2147483647, -2147483647});
        form->set_bounds({2147483647, 2147483647}, {2147483647, 2147483647});
        form->invalidate_all();
    });
    expect_unpainted_window_over_screen(form->window()->window(), driver.screen());
    driver.tap(120, 160);
    // The count is still two from before, so the tap on the resized form clicked nothing.
    EXPECT_EQ(listener.clicks.size(), 2u);
    // The two controls go before the form they were built on, and inside ui->run like their
    // construction.
    ui->run([&] {
        grower.reset();
        pic.reset();
        form.reset();
    });
}

TEST_F(FormsTest, StartPositionsThatMakeTheWindowHugeStillPaint) {
    std::string text = extreme_skin;
    // The text replaced is exactly 20 characters long, so the length has to follow any change to
    // that line of the skin. If the line were not found, replace would throw instead of quietly
    // testing the old value.
    text.replace(text.find("int StartPosition 99"), 20, "int StartPosition 3");
    write_solid(L"dot", 3, 3, 0xFF2040A0);
    load_skin(text);
    std::unique_ptr<Form> form;
    std::unique_ptr<ControlFrame> grower;
    ui->run([&] {
        form = std::make_unique<Form>(nullptr, skin.get(), L"Extreme", nullptr);
        grower = std::make_unique<ControlFrame>(form.get(), L"grower", SCOPE_SECTION);
        form->place();
    });
    RECT r = window_rect(form->window()->window());
    // grower sizes itself to its text plus a minimum border of 32767, and the window grows with it
    // past that width.
    EXPECT_GT(r.right - r.left, 32767);
    auto shot = driver.screen();
    EXPECT_EQ(shot.width, 240);
    EXPECT_EQ(form->window()->cached_bitmap(), nullptr) << "no back buffer that large exists";
    // This form has no listener, so nothing is compared; the tap only has to get through on a
    // window of this size.
    driver.tap(100, 100);
    ui->run([&] {
        grower.reset();
        form.reset();
    });
}

// Menu bars that the shell cannot make (the module has no menu-bar resources): each failure
// gives its toolbar id back, so any number of forms never use up the five.
TEST(MenuBars, FailuresNeverExhaustTheToolbarIds) {
    handheld::testing::TempDevice device;
    device.write_file(L"\\skins\\test.skin",
                      toolkit_test::bytes_text(toolkit_test::skin_from_text(small_skin)));
    Application application(reinterpret_cast<HINSTANCE>(0x7e57), L"NoResources");
    Properties skin(L"\\skins\\test.skin", {240, 320});
    std::vector<std::unique_ptr<Form>> forms;
    std::vector<std::unique_ptr<ControlMenuMain>> menus;
    for (int i = 0; i < 7; ++i) {
        forms.push_back(std::make_unique<Form>(nullptr, &skin, L"Small", nullptr));
        menus.push_back(
            std::make_unique<ControlMenuMain>(forms.back().get(), L"MenuMain", SCOPE_SECTION));
        // The cast reaches the concrete manager, whose menu_bar tells that the bar was not made.
        auto& manager = static_cast<MenuManagerImplPocket&>(forms.back()->window()->menu_manager());
        manager.update(*forms.back());
        EXPECT_EQ(manager.menu_bar(), nullptr);
        EXPECT_EQ(toolbar_ids::available(), 5u);
    }
    // Menus go before the forms they belong to. Afterwards the count must still be 5, so closing a
    // form that holds no id does not hand one in either.
    menus.clear();
    forms.clear();
    EXPECT_EQ(toolbar_ids::available(), 5u);
}

// A form window whose native window cannot be made (its parent does not exist): the form is
// built, placed, painted and closed without touching a missing window.
TEST(FormWindows, AWindowThatCannotBeMadeLeavesAFormThatDoesNothing) {
    handheld::testing::TempDevice device;
    device.write_file(L"\\skins\\test.skin",
                      toolkit_test::bytes_text(toolkit_test::skin_from_text(small_skin)));
    Application application(GetModuleHandleW(nullptr), L"NoWindow");
    Properties skin(L"\\skins\\test.skin", {240, 320});
    auto* window = FormWindow::create(reinterpret_cast<HWND>(0x7e57), false, true);
    EXPECT_EQ(window->window(), nullptr);
    Form form(nullptr, window, &skin, L"Small", nullptr);
    Probe probe(&form, L"known");
    form.place();
    form.invalidate_all();
    form.set_bounds({0, 0}, {10, 10});
    form.show(true);
    form.close();
    // Whatever set_timer returns without a native window must be accepted by kill_timer, even
    // though the form has been closed already.
    form.kill_timer(form.set_timer(0.5));
    EXPECT_FALSE(form.is_visible());
}

} // namespace
} // namespace forms_test
