// The standard handheld and runs that quit by themselves with a picture of their last screen.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/gdi/gdi.h"
#include "platform/hardware/infrared.h"
#include "platform/host/recording_presenter.h"
#include "platform/host/standard_handheld.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/comm.h"
#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"
#include "platform/user/stored_orientation.h"
#include "platform/user/user.h"

namespace handheld::host {
namespace {

namespace fs = std::filesystem;

// Starts the standard handheld on temporary device roots and checks what it leaves in the
// registry, the file system, the serial ports and the screen orientation. The registry and
// orientation are global, so the tests start the handheld again after registry::reset() to see
// which settings outlast a restart. The last test runs a small window program under a recording
// presenter and reads the saved PNG back. The helper here returns a marker text in place of a
// missing key or value, so a failed comparison shows which of the two was absent.
std::wstring registry_string(const wchar_t* key_name, const wchar_t* value) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_name, 0, 0, &key) != ERROR_SUCCESS)
        return L"<no key>";
    // The buffer starts zeroed, so a shorter value stored without a terminator still ends
    // properly. The size passed below counts bytes, not characters.
    wchar_t text[256] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    LONG result =
        RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? std::wstring(text) : L"<no value>";
}

TEST(StandardHandheld, FirstStartSeedsTheDriversAndALaterStartKeepsWhatChanged) {
    testing::TempDevice temp;
    fs::path root = temp.root() / "handheld";
    StandardHandheld handheld;
    handheld.root = root;
    handheld.ir_output = root / "out" / "ir.txt";
    handheld.host_audio = false;
    handheld.open_on_host = false;
    handheld.user_answers = false;
    std::string error;
    ASSERT_TRUE(start_standard_handheld(handheld, &error)) << error;
    EXPECT_EQ(registry_string(L"Drivers\\Active\\10", L"Name"), L"COM3:");
    EXPECT_EQ(registry_string(L"Drivers\\BuiltIn\\IrDA", L"FriendlyName"), L"Infrared Port");
    EXPECT_EQ(registry_string(L"Drivers\\Active\\11", L"Name"), L"COM1:");
    EXPECT_EQ(registry_string(L"Drivers\\BuiltIn\\Serial", L"FriendlyName"), L"Serial Cable");
    // Registry entries alone do not prove that a port exists, so the comm layer must know both
    // names too.
    EXPECT_TRUE(comm::port_state(u"COM3:").has_value());
    EXPECT_TRUE(comm::port_state(u"COM1:").has_value());
    EXPECT_TRUE(fs::is_directory(root / "My Documents"));
    EXPECT_TRUE(fs::exists(root / "out" / "ir.txt"));

    // The user renames the infrared port; the next start keeps the registry as it is.
    ASSERT_TRUE(registry::load_text("[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\IrDA]\n"
                                    "\"FriendlyName\"=sz:Front Window\n"));
    // The renamed value can only be found below if it outlasted this reset and the second start
    // did not seed its default over it.
    registry::reset();
    ASSERT_TRUE(start_standard_handheld(handheld, &error)) << error;
    EXPECT_EQ(registry_string(L"Drivers\\BuiltIn\\IrDA", L"FriendlyName"), L"Front Window");
    // The output file is global to the infrared code; clearing it keeps later tests from writing
    // into this test's file.
    infrared::set_output_file({});
}

// The handheld starts in the orientation it was last turned to, kept in its registry; a
// registry without it, or with an angle that is no quarter turn, starts upright.
TEST(StandardHandheld, StartsInTheOrientationItWasLastTurnedTo) {
    testing::TempDevice temp;
    EXPECT_EQ(screen::orientation(), screen::Orientation::portrait) << "a fresh handheld";
    StandardHandheld handheld;
    handheld.root = temp.root() / "handheld";
    handheld.host_audio = false;
    handheld.open_on_host = false;
    handheld.user_answers = false;
    std::string error;
    ASSERT_TRUE(start_standard_handheld(handheld, &error)) << error;
    EXPECT_EQ(screen::orientation(), screen::Orientation::portrait);

    // The kept text is the right-hand side of a registry line, type included, so a case can also
    // store the angle under the wrong type.
    struct Case {
        const char* kept;
        screen::Orientation started;
    };
    // The dwords are hexadecimal: 5a is 90 and 10e is 270, both landscape, while 2d is 45, no
    // quarter turn. The last case holds 90 as a string, which does not count as an angle.
    // Landscape cases come before the 0 and 45 cases, so a start that merely left the orientation
    // alone would fail there.
    for (const Case& c : {Case{"dword:0000005a", screen::Orientation::landscape},
                          Case{"dword:00000000", screen::Orientation::portrait},
                          Case{"dword:0000010e", screen::Orientation::landscape},
                          Case{"dword:0000002d", screen::Orientation::portrait},
                          Case{"sz:90", screen::Orientation::portrait}}) {
        ASSERT_TRUE(registry::load_text(std::string("[HKEY_LOCAL_MACHINE\\System\\GDI\\"
                                                    "Rotation]\n\"Angle\"=") +
                                        c.kept + "\n"));
        registry::reset();
        ASSERT_TRUE(start_standard_handheld(handheld, &error)) << error;
        EXPECT_EQ(screen::orientation(), c.started) << c.kept;
    }

    // A turn is written at once: the next start comes up in it.
    for (auto turned : {screen::Orientation::landscape, screen::Orientation::portrait}) {
        // Nothing but this call stores the angle before the reset, so the start below can learn of
        // the turn only from what was written here.
        screen::set_orientation(turned);
        registry::reset();
        ASSERT_TRUE(start_standard_handheld(handheld, &error)) << error;
        EXPECT_EQ(screen::stored_orientation(), turned);
        EXPECT_EQ(screen::orientation(), turned);
    }
    // Expectations in the loop do not end the test when they fail, so the global orientation is
    // set upright here whatever happened.
    screen::set_orientation(screen::Orientation::portrait);
}

TEST(StandardHandheld, ARootThatIsAFileIsRefusedWithItsReason) {
    testing::TempDevice temp;
    fs::path file = temp.root() / "plain-file";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // start meets it.
    std::ofstream(file) << "x";
    std::string error;
    StandardHandheld handheld;
    handheld.root = file;
    EXPECT_FALSE(start_standard_handheld(handheld, &error));
    EXPECT_NE(error.find("plain-file"), std::string::npos) << error;
}

// Fills the whole 240 by 320 screen with one colour, so any pixel of the picture can be checked.
// Destroying the window posts quit code 7, which green_program returns; a 7 from run() therefore
// shows that the window was destroyed and the message loop ended normally.
LRESULT green_window(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc{0, 0, 240, 320};
        HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
        FillRect(dc, &rc, green);
        DeleteObject(green);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(7);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int green_program() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = green_window;
    wc.lpszClassName = L"GreenScreen";
    RegisterClassW(&wc);
    CreateWindowExW(0, L"GreenScreen", L"Green", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                    nullptr, nullptr);
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so the comparison with 0 ends the loop
    // on both. After WM_QUIT, wParam holds the posted code.
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0)
        DispatchMessageW(&m);
    UnregisterClassW(L"GreenScreen", nullptr);
    return static_cast<int>(m.wParam);
}

TEST(RecordingPresenter, QuitsAfterItsTimeAndLeavesThePictureOfTheLastScreen) {
    testing::TempDevice temp;
    // The 300 milliseconds have to pass in real time here; virtual time is put back right after
    // the run for the other tests.
    clock::set_mode(clock::Mode::real);
    HeadlessPresenter headless;
    RecordingPresenter recording(headless, std::chrono::milliseconds(300));
    int code = run(recording, green_program);
    clock::set_mode(clock::Mode::virtual_time);
    EXPECT_EQ(code, 7); // the program ended as the shell asked it to
    fs::path shot = temp.root() / "last.png";
    ASSERT_TRUE(recording.save_png(shot));

    // Read back by libpng.
    png_image image{};
    // The simplified libpng interface refuses an image whose version is not set before reading
    // begins.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, shot.c_str()));
    // The format must be chosen before the buffer is sized, because PNG_IMAGE_SIZE depends on it:
    // 240 * 320 * 3 = 230400 bytes for RGB.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 240u);
    EXPECT_EQ(image.height, 320u);
    // Row 160, column 120, three bytes a pixel: (38400 + 120) * 3 = 115560. The row stride of 0
    // above means tightly packed rows, which this sum relies on.
    size_t middle = (160 * 240 + 120) * 3;
    EXPECT_EQ(pixels[middle], 0);
    EXPECT_EQ(pixels[middle + 1], 200);
    EXPECT_EQ(pixels[middle + 2], 0);
    EXPECT_FALSE(fs::exists(temp.root() / "last.png.part"));
}

} // namespace
} // namespace handheld::host
