// Speed of training and recognition, as a fraction of the audio's own duration: training one
// 3-second sample, and matching a 3-second utterance against 30 samples of three templates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/test_audio.h"

namespace {

// Must match the length of what Recording makes, since one benchmark iteration handles one such
// recording.
constexpr double kSecondsOfAudio = 3.0;

// The time taken per second of audio: below 1 is faster than real time.
class RealTimeFraction {
  public:
    // The clock starts at construction, so the object has to be declared after the setup and
    // directly before the loop; otherwise preparation would count as measured time.
    explicit RealTimeFraction(benchmark::State& state)
        : state_(state), started_(std::chrono::steady_clock::now()) {}
    // Runs when the benchmark function returns, after the loop, when iterations() gives the final
    // count. For example, 100 iterations in 0.6 s give 0.6 / (100 * 3) = 0.002 of real time.
    ~RealTimeFraction() {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
        const double fraction =
            elapsed.count() / (static_cast<double>(state_.iterations()) * kSecondsOfAudio);
        char label[64];
        std::snprintf(label, sizeof label, "%.5f of real time", fraction);
        state_.SetLabel(label);
    }
    RealTimeFraction(const RealTimeFraction&) = delete;
    RealTimeFraction& operator=(const RealTimeFraction&) = delete;

  private:
    benchmark::State& state_;
    std::chrono::steady_clock::time_point started_;
};

// The four remainders have different periods, so neighbouring indices give different formants, and
// `i` also seeds the noise. Command(100) gets 300, 1200, 400 and 1620 Hz.
std::vector<int16_t> Command(uint32_t i) {
    return Recording(i, 300.0 + 40.0 * (i % 10), 900.0 + 150.0 * (i % 7), 350.0 + 50.0 * (i % 9),
                     1500.0 + 120.0 * (i % 11));
}

void TrainOneSample(benchmark::State& state) {
    const std::vector<int16_t> recording = Command(1);
    std::array<VoiceTemplate, 3> templates;
    const RealTimeFraction fraction(state);
    for (auto _ : state) {
        CSpeechEngine::Train(templates, 3, recording.data(), Bytes(recording), nullptr, nullptr);
        benchmark::DoNotOptimize(templates);
    }
}
BENCHMARK(TrainOneSample)->Unit(benchmark::kMillisecond);

// Training the 30 samples happens before the clock starts. Each timed iteration extracts the
// utterance once and then compares it with 30 * 3 = 90 templates, so feature extraction is part of
// the result.
void MatchAgainstThirtySamples(benchmark::State& state) {
    std::vector<std::array<VoiceTemplate, 3>> samples(30);
    for (uint32_t i = 0; i < samples.size(); ++i) {
        const std::vector<int16_t> recording = Command(i);
        CSpeechEngine::Train(samples[i], 3, recording.data(), Bytes(recording), nullptr, nullptr);
    }
    const std::vector<int16_t> spoken = Command(100);
    CSpeechEngine engine;
    const RealTimeFraction fraction(state);
    for (auto _ : state) {
        const VoiceTemplate utterance =
            CSpeechEngine::ExtractUtterance(spoken.data(), Bytes(spoken), nullptr, nullptr, 384);
        float best = 2.0f;
        for (const auto& sample : samples) {
            for (const VoiceTemplate& t : sample) {
                best = std::min(best, engine.Compare(t, utterance.frames));
            }
        }
        // Without a use of the result the compiler could drop the comparisons being timed.
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(MatchAgainstThirtySamples)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
