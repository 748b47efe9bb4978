// Repaint times of the About form drawn with the program's skin: a full repaint from scratch
// (after Form::invalidate_all: the cached bitmap made again, the background and every control
// drawn) and the repaint of one button (only its rectangle redrawn, the whole client copied);
// and a full repaint of the test gallery's form with its progress bars.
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
#include "toolkit/forms/window/form_window.h"

namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The About form on this thread, with the skin installed in a temporary device.
struct AboutScreen {
    AboutScreen() : application(GetModuleHandleW(nullptr), L"Bench") {
        const std::wstring folder = L"\\Program Files\\ZirkRemote\\skin\\";
        device.write_file(folder + L"dialogs.skin",
                          file_bytes(fs::path(ZIRK_SKIN_DIR) / "dialogs.skin"));
        for (const auto& entry : fs::directory_iterator(ZIRK_SKIN_SOURCE_DIR)) {
            if (entry.path().extension() == ".png")
                device.write_file(folder + entry.path().filename().wstring(),
                                  file_bytes(entry.path()));
        }
        skin = std::make_unique<Properties>(folder + L"dialogs.skin", Point{240, 320});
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
        device.write_file(L"\\skins\\gallery.skin", file_bytes(ZIRK_GALLERY_SKIN));
        for (const auto& entry : fs::directory_iterator(ZIRK_GALLERY_DIR)) {
            if (entry.path().extension() == ".png")
                device.write_file(L"\\skins\\" + entry.path().filename().wstring(),
                                  file_bytes(entry.path()));
        }
        skin = std::make_unique<Properties>(L"\\skins\\gallery.skin", Point{240, 320});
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

} // namespace

BENCHMARK_MAIN();
