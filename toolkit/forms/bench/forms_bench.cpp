// Repaint times of the About form drawn with the program's skin: a full repaint from scratch
// (after Form::invalidate_all: the cached bitmap made again, the background and every control
// drawn) and the repaint of one button (only its rectangle redrawn, the whole client copied);
// a full repaint of the test gallery's form with its progress bars, and one scroll step of a
// long grid on it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/temp_device.h"
#include "platform/user/resources/resources.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/about/about_form.h"
#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/progress.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/test_grids.h"
#include "toolkit/forms/window/form_window.h"

namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A compiled skin and the PNG pictures beside its description, written to a device folder;
// answers the skin's path there.
std::wstring install_skin(const handheld::testing::TempDevice& device, const fs::path& skin,
                          const fs::path& pictures, const std::wstring& folder) {
    device.write_file(folder + skin.filename().wstring(), file_bytes(skin));
    for (const auto& entry : fs::directory_iterator(pictures)) {
        if (entry.path().extension() == ".png")
            device.write_file(folder + entry.path().filename().wstring(), file_bytes(entry.path()));
    }
    return folder + skin.filename().wstring();
}

// The About form on this thread, with the skin installed in a temporary device.
struct AboutScreen {
    AboutScreen() : application(GetModuleHandleW(nullptr), L"Bench") {
        std::wstring path =
            install_skin(device, fs::path(ZIRK_SKIN_DIR) / "dialogs.skin", ZIRK_SKIN_SOURCE_DIR,
                         L"\\Program Files\\ZirkRemote\\skin\\");
        skin = std::make_unique<Properties>(path, Point{240, 320});
        about = std::make_unique<AboutForm>(nullptr, FormWindow::create(nullptr, false, true),
                                            skin.get(), L"About",
                                            L"ZirkRemote 1.0 universal remote control");
        hwnd = about->window()->window();
        UpdateWindow(hwnd);
    }
    ~AboutScreen() {
        about.reset();
        skin.reset();
    }

    handheld::testing::TempDevice device;
    Application application;
    std::unique_ptr<Properties> skin;
    std::unique_ptr<AboutForm> about;
    HWND hwnd = nullptr;
};

void BM_AboutFullRepaint(benchmark::State& state) {
    AboutScreen screen;
    for (auto _ : state) {
        screen.about->invalidate_all();
        UpdateWindow(screen.hwnd);
    }
}
BENCHMARK(BM_AboutFullRepaint);

void BM_AboutButtonRepaint(benchmark::State& state) {
    AboutScreen screen;
    Control* button = screen.about->find_control(L"btnZirk");
    for (auto _ : state) {
        button->invalidate();
        UpdateWindow(screen.hwnd);
    }
}
BENCHMARK(BM_AboutButtonRepaint);

// The test gallery's form with its bars half filled, on this thread.
struct GalleryScreen {
    GalleryScreen() : application(GetModuleHandleW(nullptr), L"Bench") {
        std::wstring path = install_skin(device, ZIRK_GALLERY_SKIN, ZIRK_GALLERY_DIR, L"\\skins\\");
        skin = std::make_unique<Properties>(path, Point{240, 320});
        form = std::make_unique<Form>(nullptr, skin.get(), L"Gallery", nullptr);
        for (const wchar_t* id : {L"barDown", L"barUp", L"barRight", L"barLeft", L"barOff"}) {
            bars.push_back(std::make_unique<ControlProgress>(form.get(), id, SCOPE_SECTION));
            bars.back()->set_position(0.5);
        }
        hwnd = form->window()->window();
        UpdateWindow(hwnd);
    }
    ~GalleryScreen() {
        bars.clear();
        form.reset();
        skin.reset();
    }

    handheld::testing::TempDevice device;
    Application application;
    std::unique_ptr<Properties> skin;
    std::unique_ptr<Form> form;
    std::vector<std::unique_ptr<ControlProgress>> bars;
    HWND hwnd = nullptr;
};

void BM_GalleryFullRepaint(benchmark::State& state) {
    GalleryScreen screen;
    for (auto _ : state) {
        screen.form->invalidate_all();
        UpdateWindow(screen.hwnd);
    }
}
BENCHMARK(BM_GalleryFullRepaint);

// One scroll step of a long grid: the bar moved a row and the grid drawn again.
void BM_GridScrollStep(benchmark::State& state) {
    GalleryScreen screen;
    forms_test::TestGrid<SelectionRow> grid(screen.form.get(), L"grid");
    grid.row_total = 1000;
    grid.refresh_layout();
    UpdateWindow(screen.hwnd);
    int32_t row = 0;
    for (auto _ : state) {
        row = row == 0 ? 1 : 0;
        grid.set_first_row(row);
        UpdateWindow(screen.hwnd);
    }
}
BENCHMARK(BM_GridScrollStep);

} // namespace

BENCHMARK_MAIN();
