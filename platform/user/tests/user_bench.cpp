// Cost of composing the full screen from the windows' surfaces and of presenting it.
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi.h"
#include "platform/host/front_end.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace {

HWND make_window(int x, int y, int w, int h, COLORREF color) {
    // The class outlasts each benchmark, so it is registered only on the first call.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = L"BenchWindow";
        RegisterClassW(&wc);
        registered = true;
    }
    HWND hwnd = CreateWindowExW(0, L"BenchWindow", L"", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr,
                                nullptr, nullptr, nullptr);
    // The class has no background brush and its procedure draws nothing, so the colour is put on
    // the window directly.
    HDC hdc = GetDC(hwnd);
    RECT rc{0, 0, w, h};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(hdc, &rc, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, hdc);
    return hwnd;
}

// Handles what creating the windows left queued, so that it does not fall into the timed loop.
// Default handling of WM_PAINT validates the window, which lets the loop end.
void drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
}

void BM_ComposeOneFullScreenWindow(benchmark::State& state) {
    HWND w = make_window(0, 0, 240, 320, RGB(10, 20, 30));
    drain();
    for (auto _ : state)
        handheld::screen::compose(true);
    DestroyWindow(w);
}
BENCHMARK(BM_ComposeOneFullScreenWindow)->Unit(benchmark::kMicrosecond);

// The second window covers x 20 to 220 and y 40 to 240, the third x 60 to 240 and y 100 to 320.
// All three therefore lie over one another in a block of 160 by 140 pixels.
void BM_ComposeThreeOverlappingWindows(benchmark::State& state) {
    HWND a = make_window(0, 0, 240, 320, RGB(10, 20, 30));
    HWND b = make_window(20, 40, 200, 200, RGB(200, 20, 30));
    HWND c = make_window(60, 100, 180, 220, RGB(10, 200, 30));
    drain();
    for (auto _ : state)
        handheld::screen::compose(true);
    DestroyWindow(c);
    DestroyWindow(b);
    DestroyWindow(a);
}
BENCHMARK(BM_ComposeThreeOverlappingWindows)->Unit(benchmark::kMicrosecond);

void BM_ComposeUnchangedScreen(benchmark::State& state) {
    HWND w = make_window(0, 0, 240, 320, RGB(10, 20, 30));
    drain();
    // Brings the screen up to date before timing, so the calls in the loop find nothing changed
    // since the last one.
    handheld::screen::compose(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(handheld::screen::compose());
    DestroyWindow(w);
}
BENCHMARK(BM_ComposeUnchangedScreen)->Unit(benchmark::kMicrosecond);

// Presenting: the headless front end's copy, and the doubled frame a desktop window shows.
void BM_PresentFrame(benchmark::State& state) {
    HWND w = make_window(0, 0, 240, 320, RGB(10, 20, 30));
    drain();
    handheld::screen::compose(true);
    auto screen = handheld::screen::surface();
    // Declared outside the loop so that its storage can be reused from one turn to the next.
    std::vector<uint32_t> frame;
    // The scale is the benchmark's argument: 1 gives 240 by 320 pixels, 2 gives 480 by 640, four
    // times as many.
    int scale = static_cast<int>(state.range(0));
    for (auto _ : state) {
        handheld::host::scale_frame(*screen, scale, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    DestroyWindow(w);
}
BENCHMARK(BM_PresentFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ComposeAndPresent(benchmark::State& state) {
    HWND w = make_window(0, 0, 240, 320, RGB(10, 20, 30));
    drain();
    // Built once before the loop, so only composing and presenting are timed.
    handheld::host::HeadlessPresenter presenter;
    for (auto _ : state) {
        handheld::screen::compose(true);
        presenter.present(*handheld::screen::surface());
    }
    DestroyWindow(w);
}
BENCHMARK(BM_ComposeAndPresent)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
