// What the remote costs to draw, as multiples of one full-screen blit: painting the whole
// receiver panel, and redrawing one button as a tap does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "platform/gdi/gdi.h"
#include "platform/kernel/files.h"
#include "platform/testing/temp_device.h"
#include "remote/app/quil_app.h"
#include "remote/views/panel_host_wnd.h"

namespace {

// Nanoseconds of one 240 by 320 SRCCOPY blit to the screen from a 24-bit section.
double FullScreenBlitNs() {
    // Measured on the first call and kept, so each later report divides by the same yardstick.
    // That first call comes from ReportInBlits, after a benchmark's loop has ended, so the 200
    // blits never fall into a timed drawing.
    static const double ns = [] {
        HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        // The negative height makes the section top-down: its first row is the top of the picture.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 240, -320, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, section);
        constexpr int kRounds = 200;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRounds; ++i)
            BitBlt(screen, 0, 0, 240, 320, memory, 0, 0, SRCCOPY);
        const auto spent = std::chrono::steady_clock::now() - start;
        // A bitmap can't be deleted while a DC holds it, so the old one goes back in first.
        SelectObject(memory, old);
        DeleteObject(section);
        DeleteDC(memory);
        DeleteDC(screen);
        return std::chrono::duration<double, std::nano>(spent).count() / kRounds;
    }();
    return ns;
}

// The receiver's panel in a full-screen window, with the real face library.
struct ReceiverPanel {
    ReceiverPanel() {
        // CreateDirectoryW makes one level at a time, so the parent comes first.
        CreateDirectoryW(L"\\Program Files", nullptr);
        CreateDirectoryW(L"\\Program Files\\ZirkRemote", nullptr);
        // Throws when the library can't be copied, which ends the run before anything is measured.
        std::filesystem::copy_file(ZIRK_FACE_LIBRARY,
                                   device.host_path(L"\\Program Files\\ZirkRemote\\RoZurOdo.dll"));
        app.AddDevice(L"TV");
        app.GetDeviceSet().SetCurrentName(L"TV");
        frame.CreateEx(0, nullptr, L"Remote", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                       nullptr);
        host.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 270), &frame, 1);
    }
    // The child window goes before its parent, and both while the layout the host points to is
    // still alive.
    ~ReceiverPanel() {
        host.DestroyWindow();
        frame.DestroyWindow();
    }
    // The order of the members counts: the device is there before the app, and the host, declared
    // last, is destroyed before its layout.
    handheld::testing::TempDevice device;
    CQuilApp app;
    CButtonLayout layout{L"TV", kReceiverDevice, L"", FALSE};
    CWnd frame;
    CPanelHostWnd host{&layout};
};

// For example, 6 ms spent on 10 drawings is 600 us each; with a blit of 200 us the counter shows
// 3.
void ReportInBlits(benchmark::State& state, double totalNs, int64_t drawings) {
    state.counters["full_screen_blits"] =
        totalNs / static_cast<double>(drawings) / FullScreenBlitNs();
}

void BM_PaintReceiverPanel(benchmark::State& state) {
    ReceiverPanel receiver;
    CRemotePanelView* panel = receiver.host.GetPanel();
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        panel->Invalidate();
        // Paints at once. No message loop runs here, so Invalidate alone would leave the painting
        // undone and untimed.
        panel->UpdateWindow();
        spent += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    ReportInBlits(state, spent, state.iterations());
}

void BM_RedrawPressedButton(benchmark::State& state) {
    ReceiverPanel receiver;
    CRemotePanelView* panel = receiver.host.GetPanel();
    const CPoint on = panel->GetView(0)->GetRect().CenterPoint();
    double spent = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Down and up: the button is drawn pressed, then released.
        panel->ForEachButton(&CButtonView::OnStylusDown, on);
        panel->ForEachButton(&CButtonView::OnStylusUp, on);
        spent += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                     .count();
    }
    // Each iteration draws twice, so 1000 iterations count as 2000 drawings and the counter gives
    // the cost of one.
    ReportInBlits(state, spent, 2 * state.iterations());
}

BENCHMARK(BM_PaintReceiverPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawPressedButton)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
