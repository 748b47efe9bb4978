#include <png.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/controls/edit.h"
#include "platform/gdi/gdi.h"
#include "platform/host/front_end.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace handheld::testing {
namespace {

constexpr COLORREF kIdle = RGB(0, 0, 160);
constexpr COLORREF kTapped = RGB(0, 200, 0);

std::atomic<int> ticks{0};
std::atomic<int> box_answer{0};

// A small program: one full-screen window that turns green when tapped, counts timer ticks,
// asks a question on Enter and ends with the code of the last answer.
LRESULT program_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(kIdle));
        SetTimer(hwnd, 1, 250, nullptr);
        return 0;
    case WM_LBUTTONDOWN:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(kTapped));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_TIMER:
        ++ticks;
        return 0;
    case WM_KEYDOWN:
        if (wp == VK_RETURN)
            box_answer = MessageBoxW(hwnd, L"Reset existed command?", L"Remote", MB_YESNO);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH brush =
            CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)));
        FillRect(hdc, &rc, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(box_answer);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// A program of one full-screen window of its own class, running until WM_QUIT.
int run_window_program(const wchar_t* class_name, const wchar_t* title, WNDPROC proc) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = class_name;
    RegisterClassW(&wc);
    CreateWindowExW(0, class_name, title, WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr,
                    nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return static_cast<int>(m.wParam);
}

int program() {
    return run_window_program(L"DemoRemote", L"Remote", program_proc);
}

// Reads a PNG back with libpng's own reader.
std::vector<uint8_t> read_png(const std::filesystem::path& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

// A window that, like a remote's button, keeps "sending" while the stylus stays down; each send
// takes 20 ms of the one clock.
std::atomic<int> sends{0};
std::atomic<int> lifts{0};
LRESULT repeating_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        do {
            ++sends;
            Sleep(20);
        } while (GetAsyncKeyState(VK_LBUTTON) & 0x8000);
        return 0;
    case WM_LBUTTONUP:
        ++lifts;
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

int repeating_program() {
    return run_window_program(L"Repeating", L"", repeating_proc);
}

class DriverTest : public ::testing::Test {
  protected:
    TempDevice device;
    Driver driver;
};

TEST_F(DriverTest, RunsAProgramTapsAndReadsTheScreen) {
    ticks = 0;
    box_answer = 0;
    driver.start(program);
    ASSERT_TRUE(driver.program_running());
    auto window = driver.find_window(L"DemoRemote");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->text, L"Remote");
    EXPECT_EQ(window->rect.right, 240);
    EXPECT_EQ(window->thread, driver.program_thread());
    EXPECT_EQ(driver.screen().at(120, 160), kIdle);

    driver.tap(120, 160);
    auto shot = driver.screen();
    EXPECT_EQ(shot.at(0, 0), kTapped);
    EXPECT_EQ(shot.at(239, 319), kTapped);

    auto path = device.root() / "screen.png";
    ASSERT_TRUE(driver.save_screen(path));
    int w = 0, h = 0;
    auto pixels = read_png(path, &w, &h);
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 320);
    size_t at = (static_cast<size_t>(160) * 240 + 120) * 3;
    EXPECT_EQ(pixels[at], GetRValue(kTapped));
    EXPECT_EQ(pixels[at + 1], GetGValue(kTapped));
    EXPECT_EQ(pixels[at + 2], GetBValue(kTapped));
}

TEST_F(DriverTest, ATapSendsOnceAndAHeldStylusRepeatsUntilItsTimeIsUp) {
    sends = 0;
    lifts = 0;
    driver.start(repeating_program);
    driver.tap(50, 50);
    EXPECT_EQ(sends, 1); // lifted before the program saw the down
    EXPECT_EQ(lifts, 1);

    sends = 0;
    lifts = 0;
    DWORD start = GetTickCount();
    driver.hold_stylus(50, 50, 300);
    // Held 300 ms while each send takes 20: the program is busy the whole time, and the stylus
    // lifts when the clock gets there.
    EXPECT_GE(sends, 14);
    EXPECT_LE(sends, 16);
    EXPECT_EQ(lifts, 1);
    EXPECT_GE(GetTickCount() - start, 300u);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);

    // Held over a program that sits idle: the clock is moved until it lifts.
    driver.stop();
    lifts = 0;
    driver.start(program);
    start = GetTickCount();
    driver.hold_stylus(10, 10, 120);
    EXPECT_GE(GetTickCount() - start, 120u);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

// A filter that keeps the driver's thread away for a while, as a busy machine may.
bool slow_stylus_filter(UINT, POINT) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return false;
}

TEST_F(DriverTest, ATapIsOneSendHoweverLongTheDriverIsKeptAway) {
    sends = 0;
    lifts = 0;
    driver.start(repeating_program);
    handheld::input::set_stylus_filter(slow_stylus_filter);
    driver.tap(50, 50);
    handheld::input::set_stylus_filter(nullptr);
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(lifts, 1);
}

TEST_F(DriverTest, TimersOfTheProgramFollowTheVirtualClock) {
    ticks = 0;
    driver.start(program);
    EXPECT_EQ(ticks, 0);
    driver.advance(1000);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(driver.advance_to_next_timer());
    EXPECT_EQ(ticks, 5);
}

TEST_F(DriverTest, ScriptedMessageBoxAnswerAndExitCode) {
    box_answer = 0;
    driver.start(program);
    driver.answer_message_box(IDNO);
    driver.press_key(VK_RETURN);
    auto boxes = message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Reset existed command?");
    EXPECT_EQ(boxes[0].answer, IDNO);
    auto window = driver.find_window(L"DemoRemote");
    ASSERT_TRUE(window);
    PostMessageW(window->hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_EQ(driver.exit_code(), IDNO);
    EXPECT_FALSE(driver.find_window(L"DemoRemote")) << "the program's windows went with it";
}

TEST_F(DriverTest, StopEndsAProgramThatWaitsForMessages) {
    driver.start(program);
    EXPECT_TRUE(driver.stop());
    EXPECT_FALSE(driver.program_running());
}

TEST_F(DriverTest, RespondersAnswerInOrderAndRecordEveryPrompt) {
    driver.respond(L"popup_menu", [](const responders::Prompt& p) -> std::optional<int> {
        return p.choices.size() > 1 ? std::optional<int>(1) : std::nullopt;
    });
    driver.respond(L"popup_menu", [](const responders::Prompt&) { return std::optional<int>(7); });
    responders::Prompt menu{L"popup_menu", nullptr, L"", L"", {L"Properties", L"Delete"}, 0};
    responders::Prompt single{L"popup_menu", nullptr, L"", L"", {L"Add button..."}, 0};
    EXPECT_EQ(responders::ask(single), std::nullopt) << "the first responder passes";
    EXPECT_EQ(responders::ask(menu), 1);
    EXPECT_EQ(responders::ask(menu), 7);
    EXPECT_EQ(responders::ask(menu), std::nullopt) << "each answers once";
    responders::Prompt gesture;
    gesture.kind = L"gesture";
    EXPECT_EQ(responders::ask(gesture), std::nullopt);
    EXPECT_EQ(responders::asked().size(), 5u);
}

// A window that records the characters it gets and, when asked, an edit control that has the
// focus, as a dialog's name field would.
std::atomic<bool> with_edit{true};
std::atomic<HWND> typed_edit{nullptr};
std::vector<WPARAM> chars_seen;

LRESULT typing_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CHAR)
        chars_seen.push_back(wp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int typing_program() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = typing_proc;
    wc.lpszClassName = L"TypingTarget";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, L"TypingTarget", L"Typing", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                               nullptr, nullptr, nullptr);
    HWND focus = top;
    if (with_edit)
        focus = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                10, 10, 200, 20, top, nullptr, nullptr, nullptr);
    typed_edit = focus;
    SetFocus(focus);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // The driver ends the program with WM_QUIT: its windows, the edit among them, go with it.
    DestroyWindow(top);
    return 0;
}

// Characters no key of the handheld gives: separators, punctuation, accents, and a character
// outside the basic plane as its two surrogate units.
const std::wstring kUnusualText = L"C:\\Devices\\TV 'Salle' & Caf\u00E9 \xD83D\xDE00";

TEST_F(DriverTest, TypedTextReachesTheFocusedEditAsTyped) {
    with_edit = true;
    driver.start(typing_program);
    ASSERT_TRUE(typed_edit.load());
    driver.type_text(kUnusualText);
    WCHAR buffer[128] = {};
    GetWindowTextW(typed_edit, buffer, 128);
    EXPECT_EQ(std::wstring(buffer), kUnusualText);
}

TEST_F(DriverTest, TypedTextIsOneCharacterMessagePerUnit) {
    with_edit = false;
    chars_seen.clear();
    driver.start(typing_program);
    driver.type_text(kUnusualText);
    ASSERT_EQ(chars_seen.size(), kUnusualText.size());
    for (size_t i = 0; i < kUnusualText.size(); ++i)
        EXPECT_EQ(chars_seen[i], static_cast<WPARAM>(kUnusualText[i])) << "unit " << i;
}

// The desktop's keyboard gives UTF-8 text; it reaches the focused control as the same characters.
TEST_F(DriverTest, HostTextReachesTheFocusedEdit) {
    with_edit = true;
    driver.start(typing_program);
    host::InputSink sink(1);
    sink.text("D:\\Caf\xC3\xA9 & \xE2\x82\xAC\xF0\x9F\x98\x80");
    driver.run_until_idle();
    WCHAR buffer[64] = {};
    GetWindowTextW(typed_edit, buffer, 64);
    EXPECT_EQ(std::wstring(buffer), L"D:\\Caf\u00E9 & \u20AC\xD83D\xDE00");
}

} // namespace
} // namespace handheld::testing
