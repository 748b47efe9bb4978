// The main menu's commands: the infrared port, the modes and their hints.
#include <chrono>
#include <set>
#include <thread>

#include "driver/Tarvel.h"
#include "platform/kernel/registry.h"
#include "platform/shell/shell_state.h"
#include "platform/user/window_manager.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

using MenuCommands = ProgramTest;

// Reads the port menu back as one string per item, in menu order: the caption, with "* " in front
// when checked and two spaces when not. One comparison then covers order, captions and check marks
// together. The submenu is found by place, fifth entry of the first popup, so an entry put in
// before it would make this read another menu.
std::vector<std::wstring> PortItems(CQuilView* view) {
    std::vector<std::wstring> items;
    CMenu* ports = view->GetMainMenu().GetSubMenu(0)->GetSubMenu(4);
    for (UINT i = 0; i < ports->GetMenuItemCount(); ++i) {
        CString text;
        ports->GetMenuString(i, text, MF_BYPOSITION);
        bool checked = ports->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED;
        items.push_back((checked ? L"* " : L"  ") + std::wstring(text.GetString()));
    }
    return items;
}

TEST_F(MenuCommands, PortsComeFromTheActiveDriversAndTheChoiceReachesTheDriver) {
    // A Bluetooth port beside the seeded infrared and serial ports.
    ASSERT_TRUE(handheld::registry::load_text("[HKEY_LOCAL_MACHINE\\Drivers\\Active\\12]\n"
                                              "\"Name\"=sz:COM5:\n"
                                              "\"Key\"=sz:Drivers\\BuiltIn\\Radio\n"
                                              "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Radio]\n"
                                              "\"FriendlyName\"=sz:Radio BT Link\n"));
    // The extra driver is in the registry before the program starts, so the first menu read
    // already reflects it.
    ASSERT_TRUE(Start());
    // COM5 is active as well but is expected to be absent: of the active ports, just COM3 follows
    // "<Auto>".
    EXPECT_EQ(PortItems(View()),
              (std::vector<std::wstring>{L"* <Auto>", L"  COM3:   Infrared Port"}));

    ChooseFromMenu(L"COM3:   Infrared Port");
    // The choice has to arrive in two places, the application's stored setting and the driver's
    // single instance, so both are read.
    EXPECT_EQ(app_->GetIrPort(), CString(L"COM3:"));
    EXPECT_STREQ(Tarvel::GetInstance().GetPortName(), L"COM3:");
    EXPECT_EQ(PortItems(View()),
              (std::vector<std::wstring>{L"  <Auto>", L"* COM3:   Infrared Port"}));

    // A new view checks the stored port.
    Tap(kNextButton);
    EXPECT_EQ(PortItems(View()),
              (std::vector<std::wstring>{L"  <Auto>", L"* COM3:   Infrared Port"}));

    ChooseFromMenu(L"<Auto>");
    // "<Auto>" is held as an empty port name in both places, not as the caption.
    EXPECT_EQ(app_->GetIrPort(), CString());
    EXPECT_STREQ(Tarvel::GetInstance().GetPortName(), L"");
    EXPECT_EQ(PortItems(View()),
              (std::vector<std::wstring>{L"* <Auto>", L"  COM3:   Infrared Port"}));
}

TEST_F(MenuCommands, ModeItemsAreCheckedOneAtATime) {
    ASSERT_TRUE(Start());
    // With hints on, a mode change opens a window on another thread; this test is about the check
    // marks alone.
    app_->SetShowHints(FALSE);
    CMenu& menu = View()->GetMainMenu();
    auto checked = [&menu](UINT id) {
        return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    // The choices below show which id is which: 32779 normal, 32780 design, 32800 learning. Each
    // step checks both the new item and the one it replaces, since setting a mark without clearing
    // the old one would pass half of the test.
    EXPECT_TRUE(checked(32779));
    ChooseFromMenu(L"Design mode");
    EXPECT_TRUE(checked(32780));
    EXPECT_FALSE(checked(32779));
    // Entering design mode requests a save, while choosing a port does not.
    // PortItemsNeverMeetOtherCommands relies on that difference.
    EXPECT_TRUE(Document()->IsSaveRequested());
    ChooseFromMenu(L"Learning mode");
    EXPECT_TRUE(checked(32800));
    EXPECT_FALSE(checked(32780));
    ChooseFromMenu(L"Normal mode");
    EXPECT_TRUE(checked(32779));
    EXPECT_FALSE(checked(32800));
}

// The hint windows: top-level windows of other threads than the program's (their menu bars,
// windows of their own, left out).
std::vector<handheld::user::WindowInfo> HintWindows(handheld::testing::Driver& driver) {
    std::vector<handheld::user::WindowInfo> hints;
    for (const auto& w : driver.windows()) {
        if (w.visible && w.thread != driver.program_thread() &&
            !handheld::shell::menu_bar_owner(w.hwnd))
            hints.push_back(w);
    }
    return hints;
}

// Hints live on threads of their own, so an idle program does not mean that a hint is up yet; this
// polls for it. It gives up after 200 looks, about a second of sleeping, and returns what is there
// then, so callers must check the size themselves before indexing.
std::vector<handheld::user::WindowInfo> WaitForHints(handheld::testing::Driver& driver,
                                                     size_t count) {
    for (int look = 0; look < 200 && HintWindows(driver).size() < count; ++look) {
        driver.run_until_idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return HintWindows(driver);
}

// Takes the first EDIT child. The "<no edit>" result keeps a hint that lacks the control apart
// from one whose text is empty.
std::wstring EditText(HWND dialog) {
    for (const auto& child : handheld::user::child_windows(dialog)) {
        if (child.class_name == L"EDIT")
            return child.text;
    }
    return L"<no edit>";
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(MenuCommands, ModeChangesShowTheirHintsUntilTheUserStopsThem) {
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Learning mode");
    auto hints = WaitForHints(driver_, 1);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(EditText(hints[0].hwnd),
              L"Learning mode. Tap a button, then point the appliance's own remote at the "
              L"handheld and press the key to copy.");

    // "Don't show hints", then the close button.
    POINT box{}, close{};
    // The caption is tested before the class because a check box is normally a BUTTON too; the
    // other way round it could be taken for the close button.
    for (const auto& child : handheld::user::child_windows(hints[0].hwnd)) {
        if (child.text == L"Don't show hints")
            box = Centre(child.rect);
        else if (child.class_name == L"BUTTON")
            close = Centre(child.rect);
    }
    // The box comes first: the second tap ends the window that holds it.
    Tap(box);
    Tap(close);
    for (int look = 0; look < 200 && !HintWindows(driver_).empty(); ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(HintWindows(driver_).empty());
    EXPECT_FALSE(app_->GetShowHints());

    // That no hint comes cannot be waited for, so a fixed pause gives a wrong one time to appear
    // before the look.
    ChooseFromMenu(L"Design mode");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    driver_.run_until_idle();
    EXPECT_TRUE(HintWindows(driver_).empty());
}

// The hint's text is for reading: a tap on it neither shows a caret nor takes typing.
TEST_F(MenuCommands, AHintsTextTakesNoCaretAndNoTyping) {
    ASSERT_TRUE(Start());
    ChooseFromMenu(L"Learning mode");
    auto hints = WaitForHints(driver_, 1);
    ASSERT_EQ(hints.size(), 1u);
    HWND text = nullptr;
    for (const auto& child : handheld::user::child_windows(hints[0].hwnd)) {
        if (child.class_name == L"EDIT")
            text = child.hwnd;
    }
    ASSERT_NE(text, nullptr);
    const std::wstring before = EditText(hints[0].hwnd);
    RECT r{};
    GetWindowRect(text, &r);
    // Each call takes a new screenshot and copies the text's rectangle row by row, right and
    // bottom edges excluded. It reads r by reference, so r must be filled first.
    auto pixels = [&] {
        auto shot = driver_.screen();
        std::vector<COLORREF> inside;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                inside.push_back(shot.at(x, y));
        }
        return inside;
    };
    // Taken before the tap, as the picture to compare with: a caret would change some pixels
    // inside the rectangle.
    const auto unfocused = pixels();

    Tap(POINT{r.left + 2, r.top + 4}); // at the start of the first line
    EXPECT_NE(handheld::input::text_target(), text) << "the text has not taken the focus";
    EXPECT_TRUE(pixels() == unfocused) << "no caret appeared";
    driver_.type_text(L"x");
    EXPECT_EQ(EditText(hints[0].hwnd), before);
    // The message is posted, so the hint's own thread handles it later; the loop after it waits
    // for the window to go before the test ends.
    PostMessageW(hints[0].hwnd, WM_COMMAND, IDOK, 0);
    for (int look = 0; look < 200 && !HintWindows(driver_).empty(); ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST_F(MenuCommands, PortItemsNeverMeetOtherCommands) {
    // Five infrared ports: with ids counted from "<Auto>" the fifth would be "Learning mode".
    std::string text;
    // For n = 4 the entry is 24, giving "COM4:" with the name "Infrared 24"; the last, n = 8,
    // gives "COM8:" and "Infrared 28".
    for (int n = 4; n <= 8; ++n) {
        std::string entry = std::to_string(20 + n);
        text += "[HKEY_LOCAL_MACHINE\\Drivers\\Active\\" + entry + "]\n\"Name\"=sz:COM" +
                std::to_string(n) + ":\n\"Key\"=sz:Drivers\\BuiltIn\\Ir" + entry + "\n" +
                "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Ir" + entry + "]\n" +
                "\"FriendlyName\"=sz:Infrared " + entry + "\n";
    }
    ASSERT_TRUE(handheld::registry::load_text(text));
    ASSERT_TRUE(Start());
    app_->SetShowHints(FALSE);
    // Seven items: "<Auto>", the seeded COM3 and the five added here.
    ASSERT_EQ(PortItems(View()).size(), 7u);
    ChooseFromMenu(L"COM8:   Infrared 28"); // the fifth after COM3:
    EXPECT_EQ(app_->GetIrPort(), CString(L"COM8:"));
    CMenu& menu = View()->GetMainMenu();
    EXPECT_TRUE(menu.GetMenuState(32779, MF_BYCOMMAND) & MF_CHECKED); // still normal mode
    // A port id that met a mode command could change the mode; the unchanged check mark and the
    // missing save request show that it did not.
    EXPECT_FALSE(Document()->IsSaveRequested());
    ChooseFromMenu(L"Learning mode");
    EXPECT_TRUE(menu.GetMenuState(32800, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(app_->GetIrPort(), CString(L"COM8:")); // the port stays
}

// A hint comes in front of the one shown before it, which ends: each shows its own text.
TEST_F(MenuCommands, EachHintShowsItsOwnText) {
    ASSERT_TRUE(Start());
    app_->ShowHint(L"35");
    auto first = WaitForHints(driver_, 1);
    ASSERT_EQ(first.size(), 1u);
    const std::wstring firstText = EditText(first[0].hwnd);
    app_->ShowHint(L"25");
    std::vector<handheld::user::WindowInfo> hints;
    // Both hints can be up for a while, and before the second opens the first stands alone. So the
    // wait ends on a single window that is also a different one, within 400 looks.
    for (int look = 0; look < 400; ++look) {
        driver_.run_until_idle();
        hints = HintWindows(driver_);
        if (hints.size() == 1 && hints[0].hwnd != first[0].hwnd)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(hints.size(), 1u) << "the covered hint did not end";
    ASSERT_NE(hints[0].hwnd, first[0].hwnd);
    const std::wstring secondText = EditText(hints[0].hwnd);
    EXPECT_NE(firstText, secondText);
    // Either hint may be the normal mode one; together with the inequality above, this shows that
    // real and separate texts were loaded.
    EXPECT_TRUE(firstText == L"Normal mode. Tap a button to send its code. Hold it to repeat." ||
                secondText == L"Normal mode. Tap a button to send its code. Hold it to repeat.");
    PostMessageW(hints[0].hwnd, WM_COMMAND, IDOK, 0);
    for (int look = 0; look < 200 && !HintWindows(driver_).empty(); ++look)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace
} // namespace program_test
