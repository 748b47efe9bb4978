// The About form with the program's own skin and texts: opened through the program's road,
// drawn in both orientations (compared with the reference pictures), closed by the taskbar's ok;
// its links reach the browser, and the partner logo is chosen from the pictures that load.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kernel/handles.h"
#include "platform/shell/launch_record.h"
#include "platform/shell/taskbar.h"
#include "platform/testing/reference_image.h"
#include "platform/user/resources/resources.h"
#include "toolkit/base/tests/graphics_support.h"
#include "toolkit/forms/about/about_command.h"
#include "toolkit/forms/about/about_form.h"
#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/frame.h"
#include "toolkit/forms/controls/picture_button.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

namespace fs = std::filesystem;
using handheld::screen::Orientation;

const std::wstring kProgramFolder = L"\\Program Files\\ZirkRemote";
const std::wstring kProduct = L"ZirkRemote 1.0 universal remote control";

// A file that cannot be opened gives an empty string and no error, so a wrong folder shows up only
// later, when the skin or the texts are used.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The program folder as installed: the skin built from its description, its pictures, and the
// program's English language file (with more lines when asked).
void install_program_skin(const handheld::testing::TempDevice& device,
                          const std::string& extra_texts = "") {
    // ZIRK_SOURCE_DIR has to be set when the tests run: getenv() answers null otherwise, and no
    // path can be made from that. The folder of the built skin is fixed at compile time instead.
    const fs::path source = fs::path(std::getenv("ZIRK_SOURCE_DIR")) / "resources" / "skin";
    device.write_file(kProgramFolder + L"\\skin\\dialogs.skin",
                      file_bytes(fs::path(ZIRK_SKIN_DIR) / "dialogs.skin"));
    for (const auto& entry : fs::directory_iterator(source)) {
        if (entry.path().extension() == ".png")
            device.write_file(kProgramFolder + L"\\skin\\" + entry.path().filename().wstring(),
                              file_bytes(entry.path()));
    }
    std::string language =
        file_bytes(fs::path(std::getenv("ZIRK_SOURCE_DIR")) / "resources" / "lang" / "English.lng");
    // The language file is in UTF-16 with the low byte first, so each added character gets a zero
    // high byte: 'A' becomes 0x41 0x00. This holds for ASCII texts only.
    for (char c : extra_texts) {
        language.push_back(c);
        language.push_back('\0');
    }
    device.write_file(kProgramFolder + L"\\ZirkRemote.lng", language);
}

class AboutCommand : public FormsTest {
  protected:
    // The files are installed before a test body runs, as the command is pointed at this folder.
    AboutCommand() : FormsTest(false) { install_program_skin(device); }

    // Opens About on the program thread; `result` gets what the command answered.
    void open(std::atomic<int>& result) {
        // Posted and not waited for, because the command returns only when the form is closed.
        // Until then result keeps the -1 it started with. It is captured by reference, so a test
        // has to close the form before its result goes out of scope.
        ui->post([&result] {
            result = run_about_command(GetModuleHandleW(nullptr), kProgramFolder, kProduct) ? 1 : 0;
        });
        ASSERT_TRUE(driver.run_until([] { return about_form_open(); }));
        // Lets the form finish its pending work, painting included, before a test compares the
        // screen or taps it.
        driver.run_until_idle();
    }
    void tap_ok(std::atomic<int>& result) {
        RECT ok = handheld::shell::done_button_rect();
        driver.tap((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
        // Any value from 0 up means that the command has returned.
        ASSERT_TRUE(driver.run_until([&] { return result >= 0; }));
    }
    void compare(const char* name) {
        auto out = fs::path(ZIRK_BINARY_DIR) / "test-output";
        fs::create_directories(out);
        std::string diff = handheld::testing::compare_with_reference(
            driver.screen(), fs::path(ZIRK_REFERENCE_DIR) / name, out);
        // An empty text means that the pictures match; otherwise it becomes the failure message.
        EXPECT_TRUE(diff.empty()) << diff;
    }
};

TEST_F(AboutCommand, OpensInPortraitIgnoresASecondCommandAndClosesWithTheTaskbarOk) {
    std::atomic<int> result{-1};
    open(result);
    auto about = driver.find_window(L"", std::wstring(L"About"));
    ASSERT_TRUE(about.has_value());
    // The form lies between two strips of 26 pixels: 26 + 268 = 294, which leaves 26 of the 320
    // rows.
    EXPECT_EQ(about->rect.top, 26);
    EXPECT_EQ(about->rect.bottom - about->rect.top, 268);
    compare("about_portrait.png");
    std::atomic<int> second{-1};
    // This runs on the program thread while the first command is still waiting in its own message
    // loop. It has to come back at once with 0, and the first form has to stay open.
    ui->post([&] {
        second = run_about_command(GetModuleHandleW(nullptr), kProgramFolder, kProduct) ? 1 : 0;
    });
    ASSERT_TRUE(driver.run_until([&] { return second >= 0; }));
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(about_form_open());
    tap_ok(result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(about_form_open());
    EXPECT_FALSE(driver.find_window(L"", std::wstring(L"About")).has_value());
}

TEST_F(AboutCommand, OpensInLandscapeWithItsOwnVariant) {
    // Turned before opening, so the form is made for landscape from the start and not changed over
    // to it.
    driver.rotate(Orientation::landscape);
    std::atomic<int> result{-1};
    open(result);
    auto about = driver.find_window(L"", std::wstring(L"About"));
    ASSERT_TRUE(about.has_value());
    EXPECT_EQ(about->rect.right - about->rect.left, 320);
    // The same two strips of 26 pixels as in portrait: 240 - 26 - 26 = 188.
    EXPECT_EQ(about->rect.bottom - about->rect.top, 188);
    compare("about_landscape.png");
    tap_ok(result);
}

// Turned while it is open, About takes its skin's variant for the new screen: it looks as
// About opened in that orientation, and turned back as it was opened.
TEST_F(AboutCommand, TurnedWhileOpenItLooksAsOpenedInTheNewOrientation) {
    // One round: the orientation the form is opened in, the one it is turned to, the reference
    // picture for each, and the form's size after the turn.
    struct Turn {
        Orientation from, to;
        const char *opened, *turned;
        LONG width, height;
    };
    for (const Turn& turn : {Turn{Orientation::portrait, Orientation::landscape,
                                  "about_portrait.png", "about_landscape.png", 320, 188},
                             Turn{Orientation::landscape, Orientation::portrait,
                                  "about_landscape.png", "about_portrait.png", 240, 268}}) {
        SCOPED_TRACE(turn.turned);
        driver.rotate(turn.from);
        std::atomic<int> result{-1};
        open(result);
        // The window is looked up only after this turn, so the rectangle checked below is the new
        // one.
        driver.rotate(turn.to);
        auto about = driver.find_window(L"", std::wstring(L"About"));
        ASSERT_TRUE(about.has_value());
        EXPECT_EQ(about->rect.top, 26) << "below the top bar";
        EXPECT_EQ(about->rect.right - about->rect.left, turn.width);
        EXPECT_EQ(about->rect.bottom - about->rect.top, turn.height);
        compare(turn.turned);
        // Turning back has to give the first picture again, which shows that the form can change
        // its variant more than once.
        driver.rotate(turn.from);
        compare(turn.opened);
        // The form is closed in every round, because the command refuses to open a second one and
        // the next round needs a fresh form.
        tap_ok(result);
        EXPECT_EQ(result, 1);
    }
    // The last round ends in landscape, so the screen is put back upright here.
    driver.rotate(Orientation::portrait);
}

TEST_F(AboutCommand, TheMakerButtonOpensTheMakersLinkInTheBrowser) {
    std::atomic<int> result{-1};
    open(result);
    // Forgets earlier launches, so that the count below covers this tap alone.
    handheld::shell::clear_launches();
    // Taps are in screen coordinates: 120 is the middle of the 240-pixel width, and 214 is counted
    // from the form's top edge at 26.
    driver.tap(120, 26 + 214);
    auto launches = handheld::shell::launches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].call, L"ShellExecuteEx");
    EXPECT_EQ(launches[0].file, L"iexplore.exe");
    EXPECT_EQ(launches[0].parameters, L"http://www.example.org/zirkremote");
    EXPECT_TRUE(about_form_open()) << "the link leaves the form open";
    tap_ok(result);
}

// The partner logo: which of the small and middle pictures is shown (frmLOGO is 112 x 88).
struct LogoCase {
    const char* name;
    Point small;  // (0, 0): no such picture
    Point middle; // (0, 0): no such picture
    Point shown;  // (0, 0): the logo is hidden
};

class AboutLogo : public FormsTest, public testing::WithParamInterface<LogoCase> {};

TEST_P(AboutLogo, TheMiddleLogoIsShownWhenItLoadsAndFitsElseTheSmallOne) {
    const LogoCase& c = GetParam();
    // Adds the partner's texts: the names of its small and middle pictures and the link that a tap
    // on the logo has to open.
    install_program_skin(device, "Acme_LOGO_S acme_s\r\nAcme_LOGO_M acme_m\r\n"
                                 "Acme_LOGO_URL http://www.example.org/acme\r\n");
    // The word after "Portal" is what portal() has to answer below, and the added texts begin with
    // the same word.
    device.write_file(kProgramFolder + L"\\portal.txt", "Portal Acme\r\n");
    auto picture = [&](const wchar_t* name, Point size) {
        if (size == Point{})
            return;
        // One flat colour is enough, as the checks look only at a picture's size.
        std::vector<uint32_t> pixels(static_cast<size_t>(size.x) * size.y, 0xFFE0A020);
        // "%app_path%/fun" names an archive; without one the pictures are read from its folder.
        device.write_file(kProgramFolder + L"\\" + name + L".png",
                          graphics_test::png_bytes(size.x, size.y, pixels));
    };
    picture(L"acme_s", c.small);
    picture(L"acme_m", c.middle);
    // The skin and the dictionary are loaded here, after the files they read have been written.
    skin = std::make_unique<Properties>(kProgramFolder + L"\\skin\\dialogs.skin", Point{240, 320});
    skin->load_dictionary(kProgramFolder + L"\\ZirkRemote.lng");
    std::unique_ptr<AboutForm> about;
    // The form is made on the program thread, and reset there at the end, because a window has to
    // be destroyed by the thread that created it.
    ui->run([&] {
        about = std::make_unique<AboutForm>(nullptr, FormWindow::create(nullptr, false, true),
                                            skin.get(), L"About", kProduct);
    });
    AboutContent& content = about->content();
    EXPECT_EQ(content.portal(), L"Acme");
    bool shown = c.shown != Point{};
    EXPECT_EQ(content.logo().is_visible(), shown);
    // The button over the logo has to be hidden along with it, or its area would still take taps.
    EXPECT_EQ(content.logo_button().is_visible(), shown);
    if (shown) {
        // The natural size tells which picture was chosen, since the two differ in size in each
        // case that has both.
        EXPECT_EQ(content.logo().picture().natural_size(), c.shown);
        handheld::shell::clear_launches();
        // The middle of the logo: 56 and 44 are half of 112 x 88, and 112 and 20 are its place in
        // the form, whose top is at 26. The tap lands at (168, 90).
        driver.tap(112 + 56, 26 + 20 + 44);
        auto launches = handheld::shell::launches();
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].parameters, L"http://www.example.org/acme");
    } else {
        handheld::shell::clear_launches();
        driver.tap(112 + 56, 26 + 20 + 44);
        EXPECT_TRUE(handheld::shell::launches().empty()) << "a hidden logo takes no taps";
    }
    ui->run([&] { about.reset(); });
}

// The cases lie around the 112 x 88 frame: 100 x 80 fits, 200 x 80 is too wide, and 100 x 90 is
// too tall by two pixels. When the middle picture does not fit and there is no small one, the logo
// is hidden.
INSTANTIATE_TEST_SUITE_P(
    Table, AboutLogo,
    testing::Values(LogoCase{"both, middle fits", {20, 20}, {100, 80}, {100, 80}},
                    LogoCase{"both, middle too big", {20, 20}, {200, 80}, {20, 20}},
                    LogoCase{"middle alone fits", {}, {100, 80}, {100, 80}},
                    LogoCase{"middle alone too big", {}, {100, 90}, {}},
                    LogoCase{"small alone", {30, 30}, {}, {30, 30}},
                    LogoCase{"neither", {}, {}, {}}));

TEST_F(FormsTest, OpeningALinkLeavesNoProcessHandleOpen) {
    HANDLE process = open_url(L"http://www.example.org/zirkremote");
    ASSERT_NE(process, nullptr);
    // The returned value serves only for this check: CloseHandle() fails on a handle that has
    // already been closed, so a success here would mean that it was still open.
    EXPECT_FALSE(CloseHandle(process)) << "open_url left the browser's handle open";
    auto launches = handheld::shell::launches();
    ASSERT_FALSE(launches.empty());
    EXPECT_EQ(launches.back().file, L"iexplore.exe");
}

TEST_F(FormsTest, TheOkButtonEndsTheModalLoopAndTheContentIgnoresIt) {
    install_program_skin(device);
    skin = std::make_unique<Properties>(kProgramFolder + L"\\skin\\dialogs.skin", Point{240, 320});
    std::unique_ptr<AboutForm> about;
    // Atomic because the program thread sets it while the test thread polls it.
    std::atomic<bool> ended{false};
    ui->run([&] {
        about = std::make_unique<AboutForm>(nullptr, FormWindow::create(nullptr, false, true),
                                            skin.get(), L"About", kProduct);
    });
    EXPECT_FALSE(about->content().logo().is_visible()) << "no portal file ships";
    EXPECT_EQ(about->content().product().text(), kProduct);
    // do_modal() blocks the program thread until the form ends, so it is posted, and ended is set
    // only once it has returned.
    ui->post([&] {
        about->do_modal();
        ended = true;
    });
    // Lets the modal loop start first, so that the click posted below is handled inside it.
    driver.run_until_idle();
    handheld::shell::clear_launches();
    // The cast is unchecked, so btnOk has to exist in the skin and be a ControlButton. The click
    // is posted because controls belong to the program thread.
    ui->post(
        [&] { static_cast<ControlButton*>(about->find_control(L"btnOk"))->click_at_centre(); });
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
    // The ok click must end the loop without being taken for one of the content's links.
    EXPECT_TRUE(handheld::shell::launches().empty());
    ui->run([&] { about.reset(); });
}

} // namespace
} // namespace forms_test
