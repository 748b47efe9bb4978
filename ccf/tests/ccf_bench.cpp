// Opening and walking a large CCF file (thousands of buttons and icons) against reading the same
// file's bytes once. The tree is built in place over the mapping, so the ratio stays small.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "ccf/ccf_file.h"
#include "ccf/ccf_mapped_file.h"
#include "ccf/testing/ccf_samples.h"
#include "ccf/testing/ccf_walk.h"
#include "platform/kernel/files.h"
#include "platform/testing/temp_device.h"

namespace {

constexpr const wchar_t* kPath = L"\\large.ccf";

// 10 devices × 10 panels × 30 buttons: 3,000 buttons with 6,000 icons and 3,000 codes.
class LargeFileFixture : public benchmark::Fixture {
  public:
    void SetUp(benchmark::State&) override {
        device_ = std::make_unique<handheld::testing::TempDevice>();
        const std::vector<uint8_t> bytes = ccftest::WriteCcf(ccftest::LargeFile(10, 10, 30)).bytes;
        device_->write_file(kPath, std::string(bytes.begin(), bytes.end()));
        size_ = bytes.size();
    }
    void TearDown(benchmark::State&) override { device_.reset(); }

  protected:
    std::unique_ptr<handheld::testing::TempDevice> device_;
    size_t size_ = 0;
};

BENCHMARK_DEFINE_F(LargeFileFixture, ReadBytesOnce)(benchmark::State& state) {
    std::vector<char> buffer(size_);
    for (auto _ : state) {
        HANDLE file = CreateFileW(kPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD done = 0;
        ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &done, nullptr);
        CloseHandle(file);
        benchmark::DoNotOptimize(buffer.data());
        if (done != size_)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size_));
    state.counters["file_bytes"] = static_cast<double>(size_);
}

BENCHMARK_DEFINE_F(LargeFileFixture, OpenAndLoad)(benchmark::State& state) {
    for (auto _ : state) {
        CCFMappedFile mapped;
        mapped.Open(kPath);
        std::unique_ptr<CCFFile> tree = CreateCCFFile(mapped.Data(), mapped.Size());
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size_));
}

BENCHMARK_DEFINE_F(LargeFileFixture, OpenLoadAndWalk)(benchmark::State& state) {
    ccftest::WalkCounts counts;
    for (auto _ : state) {
        CCFMappedFile mapped;
        mapped.Open(kPath);
        std::unique_ptr<CCFFile> tree = CreateCCFFile(mapped.Data(), mapped.Size());
        counts = ccftest::WalkCCFTree(*tree);
        benchmark::DoNotOptimize(counts.pixelSum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size_));
    state.counters["buttons"] = static_cast<double>(counts.buttons);
    state.counters["icons"] = static_cast<double>(counts.icons);
    state.counters["codes"] = static_cast<double>(counts.codes);
}

BENCHMARK_REGISTER_F(LargeFileFixture, ReadBytesOnce)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, OpenAndLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargeFileFixture, OpenLoadAndWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
