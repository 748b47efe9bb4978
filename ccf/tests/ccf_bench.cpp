// Opening and walking a large CCF file (thousands of buttons and icons) against reading the same
// file's bytes once. The tree is built in place over the mapping, so the ratio stays small.
//
// Every case reports `x_read`: its time per iteration divided by the time one read of the file's
// bytes takes (measured in the fixture, best of several reads). Open maps the file, builds the
// tree and releases both; the walk visits every object as the windows will, without decoding
// icons; the icons are decoded in a case of their own, and all together. CCFInitUI opens the
// file through the library's export into a host window and draws its first panel (windows,
// bitmaps, labels); the paging case then shows and draws every panel of every device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "ccf/ccf_file.h"
#include "ccf/ccf_mapped_file.h"
#include "ccf/pandel.h"
#include "ccf/testing/ccf_samples.h"
#include "ccf/testing/ccf_walk.h"
#include "ccf/testing/ccf_window_walk.h"
#include "platform/classlib/window_classes.h"
#include "platform/kernel/files.h"
#include "platform/testing/temp_device.h"

namespace {

using Clock = std::chrono::steady_clock;

// The fixture writes the file under this name and every case opens it by the same name, so both
// sides must keep using this constant.
constexpr const wchar_t* kPath = L"\\large.ccf";

// The buffer must already have the file's size, because its size is the number of bytes asked for.
// Opening and closing the handle count as part of one read.
bool ReadWholeFile(std::vector<char>& buffer) {
    HANDLE file = CreateFileW(kPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &done, nullptr);
    CloseHandle(file);
    // Makes the compiler treat the bytes as used, so the read cannot be dropped as having no
    // effect.
    benchmark::DoNotOptimize(buffer.data());
    return done == buffer.size();
}

// Every icon of the tree, in walk order (copies of one record included).
void CollectIcons(const CCFPanelItem* item, std::vector<CCFIcon*>& icons) {
    // A frame's own icon goes in before those of its children, depth first. Child slots may be
    // null and are skipped.
    if (const CCFFrame* frame = item->Frame()) {
        if (frame->Icon())
            icons.push_back(frame->Icon());
        for (const CCFPanelItem* child : frame->Children())
            if (child)
                CollectIcons(child, icons);
    }
    // A button has one icon slot per state. Empty slots add nothing, so the list holds only icons
    // that can be decoded.
    if (const CCFButton* button = item->Button())
        for (int state = 0; state < CCFButton::kStateCount; ++state)
            if (button->Icon(state))
                icons.push_back(button->Icon(state));
}

// Goes from devices to panels to top-level items and lets CollectIcons descend from there. The
// pointers belong to the tree, so the list must not be used once the tree is released.
std::vector<CCFIcon*> AllIcons(const CCFFile& tree) {
    std::vector<CCFIcon*> icons;
    for (auto devices = tree.NewListIterator(); devices->IsValid(); devices->Next())
        for (auto panels = devices->Current()->NewPanelIterator(); panels->IsValid();
             panels->Next())
            for (const CCFPanelItem* item : panels->Current()->Items())
                if (item)
                    CollectIcons(item, icons);
    return icons;
}

// 10 devices × 10 panels × 30 buttons: 3,000 buttons with 6,000 icons and 3,000 codes.
class LargeFileFixture : public benchmark::Fixture {
  public:
    // The benchmark library calls this before each run of a case, so the file is written and the
    // baseline read measured anew each time. The device has to exist before the file is written to
    // it.
    void SetUp(benchmark::State&) override {
        device_ = std::make_unique<handheld::testing::TempDevice>();
        const std::vector<uint8_t> bytes = ccftest::WriteCcf(ccftest::LargeFile(10, 10, 30)).bytes;
        device_->write_file(kPath, std::string(bytes.begin(), bytes.end()));
        size_ = bytes.size();
        std::vector<char> buffer(size_);
        // Starts far above any real read, so the first sample replaces it.
        readSeconds_ = 1e9;
        // Keeping the minimum drops samples slowed by cold caches or other processes: of 3.0, 1.2
        // and 1.4 ms, 1.2 ms stays.
        for (int i = 0; i < 20; ++i) {
            const auto start = Clock::now();
            ReadWholeFile(buffer);
            readSeconds_ =
                std::min(readSeconds_, std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    // The case's mappings, trees and windows are locals and are gone by now, so nothing still uses
    // the file when the device goes.
    void TearDown(benchmark::State&) override { device_.reset(); }

  protected:
    // Reports the bytes and the time per iteration as a multiple of one read.
    void Report(benchmark::State& state, double measuredSeconds) const {
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size_));
        // kAvgIterations divides the value by the iteration count. With 100 iterations taking 0.5
        // s in all and a read of 2 ms, 0.5 / 0.002 = 250, shown as 2.5.
        state.counters["x_read"] =
            benchmark::Counter(measuredSeconds / readSeconds_, benchmark::Counter::kAvgIterations);
    }

    std::unique_ptr<handheld::testing::TempDevice> device_;
    size_t size_ = 0;
    // The divisor in Report, so SetUp must have measured it first.
    double readSeconds_ = 0;
};

BENCHMARK_DEFINE_F(LargeFileFixture, ReadBytesOnce)(benchmark::State& state) {
    // Allocated once outside the loop, so the iterations time reading and not allocation.
    std::vector<char> buffer(size_);
    double seconds = 0;
    for (auto _ : state) {
        // The case sums its own seconds because Report needs them on the same clock that timed the
        // baseline read.
        const auto start = Clock::now();
        if (!ReadWholeFile(buffer))
            state.SkipWithError("short read");
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds);
    state.counters["file_bytes"] = static_cast<double>(size_);
}

BENCHMARK_DEFINE_F(LargeFileFixture, Open)(benchmark::State& state) {
    double seconds = 0;
    size_t arena = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        CCFMappedFile mapped;
        mapped.Open(kPath);
        std::unique_ptr<CCFFile> tree = CreateCCFFile(mapped.Data(), mapped.Size());
        benchmark::DoNotOptimize(tree.get());
        // Must be taken while the tree still exists.
        arena = tree->ArenaBytes();
        // The tree points into the mapped bytes, so it is released before the mapping is closed.
        // Both releases fall inside the timed span.
        tree.reset();
        mapped.Close();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds);
    state.counters["tree_bytes"] = static_cast<double>(arena);
}

BENCHMARK_DEFINE_F(LargeFileFixture, OpenAndWalk)(benchmark::State& state) {
    double seconds = 0;
    ccftest::WalkCounts counts;
    for (auto _ : state) {
        const auto start = Clock::now();
        CCFMappedFile mapped;
        mapped.Open(kPath);
        std::unique_ptr<CCFFile> tree = CreateCCFFile(mapped.Data(), mapped.Size());
        counts = ccftest::WalkCCFTree(*tree, ccftest::IconWalk::kSizeOnly);
        // Uses a result of the walk, so the compiler cannot discard the walk itself.
        benchmark::DoNotOptimize(counts.pixelSum);
        tree.reset();
        mapped.Close();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds);
    // These counts come from the last iteration and show whether the walk met the whole file:
    // 3,000 buttons, 6,000 icons and 3,000 codes.
    state.counters["buttons"] = static_cast<double>(counts.buttons);
    state.counters["icons"] = static_cast<double>(counts.icons);
    state.counters["codes"] = static_cast<double>(counts.codes);
}

// Only the decoding of every icon of a freshly opened tree is timed.
BENCHMARK_DEFINE_F(LargeFileFixture, DecodeIcons)(benchmark::State& state) {
    double seconds = 0;
    size_t decodedIcons = 0;
    for (auto _ : state) {
        // The model keeps the icons it has decoded, so each iteration needs a new tree. Opening it
        // and gathering the icons stay out of the library's time.
        state.PauseTiming();
        CCFMappedFile mapped;
        mapped.Open(kPath);
        std::unique_ptr<CCFFile> tree = CreateCCFFile(mapped.Data(), mapped.Size());
        const std::vector<CCFIcon*> icons = AllIcons(*tree);
        state.ResumeTiming();
        // Started after ResumeTiming, so the cost of switching the library's timer does not enter
        // x_read.
        const auto start = Clock::now();
        for (CCFIcon* icon : icons)
            benchmark::DoNotOptimize(icon->Indices());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        decodedIcons = icons.size();
        // Releasing is left out as well. The timer must run again before the iteration ends, so
        // each pause is paired with a resume.
        state.PauseTiming();
        tree.reset();
        mapped.Close();
        state.ResumeTiming();
    }
    Report(state, seconds);
    state.counters["icons"] = static_cast<double>(decodedIcons);
}

// Differs from OpenAndWalk only in the walk's icon mode, so the gap between the two results is the
// cost of decoding.
BENCHMARK_DEFINE_F(LargeFileFixture, OpenWalkAndDecode)(benchmark::State& state) {
    double seconds = 0;
    ccftest::WalkCounts counts;
    for (auto _ : state) {
        const auto start = Clock::now();
        CCFMappedFile mapped;
        mapped.Open(kPath);
        std::unique_ptr<CCFFile> tree = CreateCCFFile(mapped.Data(), mapped.Size());
        counts = ccftest::WalkCCFTree(*tree, ccftest::IconWalk::kDecode);
        benchmark::DoNotOptimize(counts.pixelSum);
        tree.reset();
        mapped.Close();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds);
    state.counters["icons"] = static_cast<double>(counts.icons);
}

// A visible 240 × 240 popup with its top at 50, in which the library shows its panels. The cases
// create it before their loop, so it outlives every CCFInitUI and CCFDeinitUI pair.
class HostWindow {
  public:
    HostWindow() {
        window_.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 50, 240, 240, nullptr, nullptr);
    }
    HWND Handle() const { return window_.m_hWnd; }

  private:
    CWnd window_;
};

BENCHMARK_DEFINE_F(LargeFileFixture, CCFInitUI)(benchmark::State& state) {
    HostWindow host;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (CCFInitUI(host.Handle(), kPath, 0) <= 0)
            state.SkipWithError("not opened");
        // Drawing inside the timed span makes the result cover the first panel's painting as well
        // as its opening.
        ccftest::DrawNow(host.Handle());
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        // Closes the file before the next iteration opens it again, outside the measured time.
        CCFDeinitUI();
        state.ResumeTiming();
    }
    Report(state, seconds);
}

// The name callback is a lambda without captures, so it reaches the iteration's local vector
// through this pointer, which must be set before the names are asked for.
std::vector<std::wstring>* listedNames = nullptr;

BENCHMARK_DEFINE_F(LargeFileFixture, CCFInitUIPagingEveryPanel)(benchmark::State& state) {
    HostWindow host;
    double seconds = 0;
    int panels = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        CCFInitUI(host.Handle(), kPath, 0);
        std::vector<std::wstring> names;
        listedNames = &names;
        CCFMakeDeviceAndMacroNameList([](LPCWSTR name) { listedNames->emplace_back(name); });
        // Reset in each iteration, so the counter reports the panels of one pass and not a running
        // sum.
        panels = 0;
        for (const std::wstring& name : names) {
            CCFShowDeviceOrMacro(name.c_str());
            // The panel shown first is drawn before paging on. A device with 10 panels is drawn 10
            // times if the paging call returns 1 nine times and then something else.
            do {
                ccftest::DrawNow(host.Handle());
                ++panels;
            } while (CCFShowDeviceNextPanel() == 1);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        CCFDeinitUI();
        state.ResumeTiming();
    }
    Report(state, seconds);
    state.counters["panels"] = static_cast<double>(panels);
}

BENCHMARK_REGISTER_F(LargeFileFixture, ReadBytesOnce)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, Open)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, OpenAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, DecodeIcons)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, OpenWalkAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, CCFInitUI)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, CCFInitUIPagingEveryPanel)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which has to be a global function, so it stands outside the unnamed namespace.
BENCHMARK_MAIN();
