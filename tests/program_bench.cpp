// What the user waits for: a cold start on a fresh device root until the remote is painted, and
// a tap on a learned button until the transmitter's first edge. Each is also given as a multiple
// of composing one frame of the same screen ("frames").
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "driver/tests/lirc_remote.h"
#include "platform/hardware/infrared.h"
#include "platform/host/standard_handheld.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/menus/menus.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"
#include "remote/app/first_run.h"
#include "remote/app/quil_app.h"
#include "remote/views/screen_orientation.h"

namespace {

namespace ir = handheld::infrared;
using steady = std::chrono::steady_clock;

// Portrait is set first because the benchmarks tap fixed portrait points.
void SetUpHandheld(const handheld::testing::TempDevice& device) {
    handheld::screen::set_orientation(handheld::screen::Orientation::portrait);
    NotifyOrientationChange();
    handheld::host::StandardHandheld handheld;
    handheld.root = device.root();
    handheld.host_audio = false;
    handheld.open_on_host = false;
    handheld.user_answers = false;
    std::string error;
    handheld::host::start_standard_handheld(handheld, &error);
    CString installError;
    InstallOnFirstStart(&installError);
    // copy_file creates no folders, so the install has to come before it.
    std::error_code ec;
    std::filesystem::copy_file(ZIRK_FACE_LIBRARY,
                               device.host_path(L"\\Program Files\\ZirkRemote\\RoZurOdo.dll"), ec);
}

// AfxWinMain takes the application from MFC's global state, which the CWinApp constructor sets, so
// a CQuilApp must exist before the driver starts this.
int RunProgram() {
    return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW);
}

// Averages 50 frames so that a single slow one weighs little. It composes whatever is up, so the
// caller must call it while the screen to compare with is shown.
double SecondsOfOneFrame() {
    constexpr int kFrames = 50;
    auto start = steady::now();
    for (int i = 0; i < kFrames; ++i)
        handheld::screen::compose(true);
    return std::chrono::duration<double>(steady::now() - start).count() / kFrames;
}

// Keeps its own clock beside the library's: `total` runs from the set-up to the first composed
// frame, and creating the temporary device stays outside it.
void BM_ColdStartToThePaintedRemote(benchmark::State& state) {
    double total = 0, frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<handheld::testing::TempDevice>();
        state.ResumeTiming();
        auto start = steady::now();
        SetUpHandheld(*device);
        CQuilApp app;
        handheld::testing::Driver driver;
        driver.start(RunProgram);
        handheld::screen::compose(true);
        total += std::chrono::duration<double>(steady::now() - start).count();
        state.PauseTiming();
        // Measured before the stop, while the program's windows are still on the screen.
        frame += SecondsOfOneFrame();
        driver.stop();
        state.ResumeTiming();
    }
    // Both are sums over the same iterations, so no count is needed: 10 starts of 0.5 s against 10
    // frame times of 0.01 s give 5 / 0.1 = 50.
    state.counters["frames"] = total / frame;
}
BENCHMARK(BM_ColdStartToThePaintedRemote)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TapToTheFirstInfraredEdge(benchmark::State& state) {
    auto remote = tarvel_test::ReadLircRemote("/usr/share/lirc/remotes/leadtek/lircd.conf.RM-0010");
    if (!remote || remote->codes.empty()) {
        state.SkipWithError("lirc-compat-remotes is missing");
        return;
    }
    handheld::testing::TempDevice device;
    SetUpHandheld(device);
    CQuilApp app;
    app.SetShowHints(FALSE);
    handheld::testing::Driver driver;
    driver.start(RunProgram);
    // Teach the top-left key a code, as the user would.
    ir::set_learn_input(tarvel_test::HeldButton(*remote, remote->codes.front().second, 1),
                        static_cast<uint32_t>(remote->frequency));
    // The answer is registered before the tap that opens the menu, since the menu asks for it
    // while that tap is handled.
    driver.respond(L"popup_menu", handheld::menus::choose(L"Learning mode"));
    driver.tap(226, 306);
    driver.tap(24, 45);
    ir::set_learn_input({}, 0);
    driver.respond(L"popup_menu", handheld::menus::choose(L"Normal mode"));
    driver.tap(226, 306);
    const double frame = SecondsOfOneFrame();
    double total = 0;
    for (auto _ : state) {
        // Edges left from the previous tap would end the wait below at once.
        ir::clear_output();
        auto start = steady::now();
        // The stylus stays down: the program repeats the code until it lifts.
        handheld::input::stylus_down(POINT{24, 45});
        // Yielding instead of sleeping keeps the granularity of a sleep out of the measured time.
        while (ir::transmitted_edges().empty())
            std::this_thread::yield();
        total += std::chrono::duration<double>(steady::now() - start).count();
        state.PauseTiming();
        // The repeats must end before the next clear_output, or an edge of the old send would
        // count as the new tap's first.
        handheld::input::stylus_up(POINT{24, 45});
        driver.run_until_idle();
        state.ResumeTiming();
    }
    // Here `frame` is one average, not a sum, so the total is divided by the iterations first: 10
    // taps taking 0.2 s with a frame of 0.004 s give 5.
    state.counters["frames"] = total / static_cast<double>(state.iterations()) / frame;
    driver.stop();
}
BENCHMARK(BM_TapToTheFirstInfraredEdge)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
