/*
 * Runs a small message-driven program on its own thread and feeds it work from the test thread.
 * Each task is a heap-allocated function whose pointer travels in a window message, so whichever
 * loop is dispatching on that thread, the main one or a modal one, can execute it. The fixture
 * starts that thread, writes skins and pictures to the emulated device, and loads them into the
 * skin that forms are then made from. Pictures must be written before the skin is loaded, and
 * forms must be gone before their skin is replaced or the fixture ends.
 */
#include "toolkit/forms/tests/forms_harness.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/shell/shell_state.h"
#include "platform/user/resources/resources.h"
#include "platform/user/window_manager.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/tests/graphics_support.h"
#include "toolkit/base/tests/test_support.h"
#include "toolkit/forms/window/form_window.h"
#include "toolkit/forms/window/message_loop.h"

namespace forms_test {
namespace {

constexpr UINT kRunTask = WM_APP + 7;

LRESULT tasks_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kRunTask) {
        // Takes over the function allocated by post, so it is freed after the call even if the
        // task throws.
        std::unique_ptr<std::function<void()>> task(
            reinterpret_cast<std::function<void()>*>(lparam));
        (*task)();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Set on the program thread and read on the test thread, hence atomic.
std::atomic<HWND> tasks_window{nullptr};

int ui_program(bool with_application) {
    // Declared first so that the application object outlives the task window and the message loop.
    std::unique_ptr<Application> application;
    if (with_application)
        application = std::make_unique<Application>(GetModuleHandleW(nullptr), L"FormsTests");
    WNDCLASSW wc{};
    wc.lpfnWndProc = tasks_proc;
    wc.lpszClassName = L"FormsTestTasks";
    RegisterClassW(&wc);
    tasks_window = CreateWindowExW(0, L"FormsTestTasks", L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr);
    MSG msg{};
    // Ends on WM_QUIT, which gives 0, and also on an error, which gives -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        dispatch_message(msg);
    DestroyWindow(tasks_window);
    tasks_window = nullptr;
    return 0;
}

} // namespace

UiThread::UiThread(handheld::testing::Driver& driver, bool with_application) : driver_(driver) {
    driver_.start([with_application] { return ui_program(with_application); });
    // Copied after start has returned; post sends every task to this handle, so the window has to
    // exist by then.
    tasks_ = tasks_window;
}

UiThread::~UiThread() {
    driver_.stop();
}

// Returns at once, so anything the task captures by reference must stay alive until it has run.
// Ownership of the copy passes to tasks_proc.
void UiThread::post(std::function<void()> task) {
    PostMessageW(tasks_, kRunTask, 0,
                 reinterpret_cast<LPARAM>(new std::function<void()>(std::move(task))));
}

void UiThread::run(std::function<void()> task) {
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    post([task = std::move(task), done] {
        task();
        done->set_value();
    });
    // Polls with a zero timeout, leaving the waiting to the driver. A task that enters a modal
    // loop would keep this waiting until the loop ends.
    ASSERT_TRUE(driver_.run_until(
        [&] { return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // Lets messages caused by the task settle, so callers can check windows right after run
    // returns.
    driver_.run_until_idle();
}

FormsTest::FormsTest(bool with_application) {
    // The shell's state outlives a test: start with no records, the input panel down.
    handheld::shell::reset();
    handheld::screen::set_orientation(handheld::screen::Orientation::portrait);
    ui = std::make_unique<UiThread>(driver, with_application);
}

// The thread is stopped here while the driver it refers to still exists.
FormsTest::~FormsTest() {
    skin.reset();
    ui.reset();
}

Properties& FormsTest::load_skin(std::string_view text, Point screen) {
    device.write_file(L"\\skins\\test.skin",
                      toolkit_test::bytes_text(toolkit_test::skin_from_text(text)));
    for (const std::wstring& name : toolkit_test::skin_picture_names(text)) {
        // Names are kept without extension, so a picture already written as PNG does not get a
        // one-pixel BMP beside it.
        if (std::find(written_.begin(), written_.end(), name) == written_.end())
            device.write_file(L"\\skins\\" + name + L".bmp", toolkit_test::one_pixel_bmp());
    }
    skin = std::make_unique<Properties>(L"\\skins\\test.skin", screen);
    return *skin;
}

namespace {
// Binary mode keeps the bytes unchanged. A file that cannot be opened yields an empty string.
std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
} // namespace

Properties& FormsTest::load_gallery_skin(Point screen) {
    device.write_file(L"\\skins\\gallery.skin", file_bytes(ZIRK_GALLERY_SKIN));
    for (const auto& entry : std::filesystem::directory_iterator(ZIRK_GALLERY_DIR)) {
        if (entry.path().extension() == ".png")
            device.write_file(L"\\skins\\" + entry.path().filename().wstring(),
                              file_bytes(entry.path()));
    }
    skin = std::make_unique<Properties>(L"\\skins\\gallery.skin", screen);
    return *skin;
}

void FormsTest::write_picture(const std::wstring& name, int width, int height,
                              const std::vector<uint32_t>& pixels) {
    device.write_file(L"\\skins\\" + name + L".png",
                      graphics_test::png_bytes(width, height, pixels));
    written_.push_back(name);
}

void FormsTest::write_mask(const std::wstring& name, int width, int height,
                           const std::vector<uint8_t>& opaque) {
    std::vector<uint8_t> grey;
    // Any nonzero value counts as opaque: 1, 0, 2 becomes 255, 0, 255.
    for (uint8_t o : opaque)
        grey.push_back(o ? 255 : 0);
    device.write_file(L"\\skins\\" + name + L".png",
                      graphics_test::grey_png_bytes(width, height, grey));
    written_.push_back(name);
}

void FormsTest::write_solid(const std::wstring& name, int width, int height, uint32_t argb) {
    // Width is widened before multiplying, so the pixel count is computed in size_t and not in
    // int.
    write_picture(name, width, height,
                  std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

void FormsTest::write_colour_pictures() {
    write_solid(L"red", 4, 4, 0xFFFF0000);
    write_solid(L"green", 4, 4, 0xFF00FF00);
    write_solid(L"blue", 4, 4, 0xFF0000FF);
    write_solid(L"grey", 4, 4, 0xFF808080);
}

// Needs a loaded skin. The caller owns the form and should destroy it through run, on the thread
// that made it.
std::unique_ptr<Form> FormsTest::open_form(const std::wstring& id, OwnerInterface* listener) {
    std::unique_ptr<Form> form;
    ui->run([&] {
        form = std::make_unique<Form>(nullptr, skin.get(), id, listener);
        form->set_active(true);
        SetForegroundWindow(form->window()->window());
    });
    return form;
}

RECT window_rect(HWND hwnd) {
    // Zeroed first, so a failed query gives an empty rectangle instead of stray values.
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

} // namespace forms_test
