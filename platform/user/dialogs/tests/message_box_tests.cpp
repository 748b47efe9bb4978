// The message box on the screen: answered by a tap on its button, by Enter and Escape, by a
// responder that taps for the test, or by a scripted answer without drawing.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "platform/gdi/gdi.h"
#include "platform/testing/driver.h"
#include "platform/testing/reference_image.h"
#include "platform/testing/temp_device.h"
#include "platform/user/dialogs/message_box_window.h"
#include "platform/user/dialogs/tests/test_controls.h"
#include "platform/user/message_box.h"
#include "platform/user/window_manager.h"

namespace dialogs_test {
namespace {

using handheld::testing::Driver;
using handheld::testing::TempDevice;
namespace boxes = handheld::message_boxes;

class MessageBoxes : public ::testing::Test {
  protected:
    MessageBoxes() {
        register_test_controls();
        boxes::set_user_answers(true);
    }
    ~MessageBoxes() override {
        driver.stop();
        boxes::set_user_answers(false);
    }

    // The program shows one box over a full-screen owner and ends with the answer.
    void show(const wchar_t* text, const wchar_t* caption, UINT type) {
        driver.start([this, text, caption, type] {
            HWND owner_window = CreateWindowExW(0, L"TestLabel", L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                                240, 320, nullptr, nullptr, nullptr, nullptr);
            owner = owner_window;
            int answer = MessageBoxW(owner_window, text, caption, type);
            owner_enabled_after = IsWindowEnabled(owner_window);
            DestroyWindow(owner_window);
            return answer;
        });
    }
    std::optional<handheld::user::WindowInfo> box() { return driver.find_window(L"MessageBox"); }
    // Buttons are 64 pixels wide, 8 apart, centred in the box's bottom row.
    static POINT button_centre(const RECT& box, int index, int count) {
        int client_w = box.right - box.left - 2;
        int first = (client_w - (count * 64 + (count - 1) * 8)) / 2;
        return POINT{box.left + 1 + first + index * 72 + 32, box.bottom - 1 - 8 - 12};
    }

    TempDevice device;
    Driver driver;
    std::atomic<HWND> owner{nullptr};
    std::atomic<BOOL> owner_enabled_after{FALSE};
};

TEST_F(MessageBoxes, AnsweredByATapOnItsButton) {
    show(L"Reset existed command?", L"ZirkRemote", MB_YESNO | MB_ICONQUESTION);
    auto shown = box();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->text, L"ZirkRemote");
    EXPECT_EQ(shown->rect.left, 8);
    EXPECT_FALSE(IsWindowEnabled(owner));
    auto shot = driver.screen();
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  shot, std::filesystem::path(ZIRK_REFERENCE_DIR) / "message_box.png",
                  std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
              "");
    // The question icon's blue disc sits at the left of the text.
    EXPECT_EQ(shot.at(shown->rect.left + 1 + 8 + 16, shown->rect.top + 27 + 8 + 4), RGB(0, 0, 200));

    POINT no = button_centre(shown->rect, 1, 2);
    driver.tap(no.x, no.y);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDNO);
    EXPECT_TRUE(owner_enabled_after.load());
    EXPECT_FALSE(box().has_value());
    auto recorded = boxes::shown();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].answer, IDNO);
    EXPECT_EQ(recorded[0].text, L"Reset existed command?");
}

// A turn of the screen lays the box out again where a box opened in that orientation lies,
// in the middle of the turned screen, and its buttons are tapped where they are drawn now.
TEST_F(MessageBoxes, ATurnPutsTheBoxWhereABoxOpenedTurnedLies) {
    using handheld::screen::Orientation;
    const wchar_t* text = L"Set all necessary values";
    RECT opened[2];
    for (Orientation o : {Orientation::portrait, Orientation::landscape}) {
        driver.rotate(o);
        show(text, L"ZirkRemote", MB_OKCANCEL);
        ASSERT_TRUE(box().has_value());
        opened[o == Orientation::landscape] = box()->rect;
        driver.press_key(VK_ESCAPE);
        ASSERT_TRUE(driver.wait_for_exit());
    }
    for (Orientation from : {Orientation::portrait, Orientation::landscape}) {
        Orientation to =
            from == Orientation::portrait ? Orientation::landscape : Orientation::portrait;
        driver.rotate(from);
        show(text, L"ZirkRemote", MB_OKCANCEL);
        driver.rotate(to);
        ASSERT_TRUE(box().has_value());
        RECT turned = box()->rect;
        EXPECT_TRUE(EqualRect(&turned, &opened[to == Orientation::landscape]))
            << "(" << turned.left << "," << turned.top << ")-(" << turned.right << ","
            << turned.bottom << ")";
        POINT ok = button_centre(turned, 0, 2);
        driver.tap(ok.x, ok.y);
        ASSERT_TRUE(driver.wait_for_exit());
        EXPECT_EQ(driver.exit_code(), IDOK);
    }
    driver.rotate(Orientation::portrait);
}

TEST_F(MessageBoxes, DraggingOffTheButtonAnswersNothing) {
    show(L"Text", L"Caption", MB_OKCANCEL);
    RECT r = box()->rect;
    POINT ok = button_centre(r, 0, 2);
    driver.drag(ok, POINT{ok.x, ok.y - 40});
    EXPECT_TRUE(driver.program_running());
    POINT cancel = button_centre(r, 1, 2);
    driver.tap(cancel.x, cancel.y);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDCANCEL);
}

TEST_F(MessageBoxes, KeysAnswerAsTheHandheldsDo) {
    struct Case {
        UINT type;
        std::vector<BYTE> keys;
        int answer;
    } cases[] = {
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OK | MB_ICONHAND, {VK_ESCAPE}, IDOK},
        {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES}, // no Cancel: Escape does nothing
        {MB_YESNOCANCEL, {VK_TAB, VK_RETURN}, IDNO},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {VK_RETURN}, IDIGNORE},
    };
    for (const auto& c : cases) {
        show(L"Text", L"Caption", c.type);
        ASSERT_TRUE(box().has_value());
        for (BYTE k : c.keys)
            driver.press_key(k);
        ASSERT_TRUE(driver.wait_for_exit()) << c.type;
        EXPECT_EQ(driver.exit_code(), c.answer) << c.type;
    }
}

TEST_F(MessageBoxes, ResponderTapsTheButtonForTheTest) {
    boxes::set_user_answers(false); // nobody at the screen: only the responder answers
    driver.respond(L"message_box",
                   [&](const handheld::responders::Prompt& p) -> std::optional<int> {
                       EXPECT_EQ(p.caption, L"Tarvel Error");
                       return IDNO;
                   });
    show(L"Shall it?", L"Tarvel Error", MB_YESNO);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDNO);
    auto asked = handheld::responders::asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, L"Shall it?");
    EXPECT_EQ(asked[0].choices, (std::vector<std::wstring>{L"Yes", L"No"}));

    // An answer that is no button of the box ends it with that answer.
    driver.respond(L"message_box", [](const auto&) -> std::optional<int> { return IDRETRY; });
    show(L"Only OK", L"c", MB_OK);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDRETRY);

    // No responder and nobody at the screen: the default button, nothing drawn.
    show(L"Default", L"c", MB_YESNO | MB_DEFBUTTON2);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDNO);
}

// The shell's close and the program's end (a quit) answer only what a close can: Cancel, or a
// lone OK. A box only its user can answer ignores the close, and the quit ends it with 0, never
// with its default button.
TEST_F(MessageBoxes, CloseAndQuitAnswerOnlyWhatACloseCan) {
    struct Case {
        UINT type;
        int closed; // 0: the close leaves the box open
        int quit;
    };
    const Case cases[] = {
        {MB_YESNO, 0, 0},
        {MB_YESNO | MB_DEFBUTTON2, 0, 0},
        {MB_ABORTRETRYIGNORE, 0, 0},
        {MB_YESNOCANCEL, IDCANCEL, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL, IDCANCEL},
        {MB_OK, IDOK, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        show(L"Reset existed command?", L"ZirkRemote", c.type);
        auto shown = box();
        ASSERT_TRUE(shown.has_value());
        PostMessageW(shown->hwnd, WM_CLOSE, 0, 0);
        ASSERT_TRUE(driver.run_until_idle());
        if (c.closed != 0) {
            ASSERT_TRUE(driver.wait_for_exit());
            EXPECT_EQ(driver.exit_code(), c.closed);
            show(L"Reset existed command?", L"ZirkRemote", c.type);
        }
        ASSERT_TRUE(box().has_value());
        ASSERT_TRUE(driver.stop());
        EXPECT_EQ(driver.exit_code(), c.quit);
        EXPECT_TRUE(owner_enabled_after.load());
    }
}

TEST_F(MessageBoxes, ScriptedAnswerDrawsNothing) {
    driver.answer_message_box(IDCANCEL);
    EXPECT_EQ(MessageBoxW(nullptr, L"t", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_FALSE(box().has_value());
    EXPECT_EQ(boxes::shown().size(), 1u);
}

} // namespace
} // namespace dialogs_test
