// Real-time factor (processing time / audio time) of the two voice tasks: recognising one
// 3-second command on a device with 30 samples (90 templates), and spotting the wake word in
// one 1-second capture buffer.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/test_audio.h"

namespace {

using Templates = std::array<VoiceTemplate, 3>;

// Kind 3 fills all three templates, so 30 recordings make the 90 comparisons of a command.
Templates TrainOn(const std::vector<int16_t>& recording) {
    Templates t;
    CSpeechEngine::Train(t, 3, recording.data(), Bytes(recording), nullptr, nullptr);
    return t;
}

void ReportRealTimeFactor(benchmark::State& state, double seconds, double audioSeconds) {
    // Below 1 is faster than real time: 100 iterations on 3 seconds of audio taking 6 seconds in
    // all give 6 / 300 = 0.02. The iteration count is complete only after the loop, so call this
    // last.
    state.counters["rtf"] = seconds / (static_cast<double>(state.iterations()) * audioSeconds);
}

void RecogniseOneCommand(benchmark::State& state) {
    std::vector<Templates> samples;
    // Training stays outside the timed loop, because a device has its templates ready before a
    // command is spoken. The arguments vary with i so that the samples differ.
    for (uint32_t i = 0; i < 30; ++i)
        samples.push_back(TrainOn(Recording(i, 500.0 + 20 * i, 1100.0 + 30 * i)));
    const std::vector<int16_t> spoken = Recording(99, 800.0, 1300.0);
    CSpeechEngine engine;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const VoiceTemplate utterance = CSpeechEngine::ExtractUtterance(
            spoken.data(), Bytes(spoken), nullptr, nullptr, kStreamHop);
        float best = kNoMatchDistance;
        for (const Templates& sample : samples) {
            for (const VoiceTemplate& t : sample)
                best = std::min(best, engine.Compare(t, utterance.frames));
        }
        // Keeps the comparisons from being dropped as unused work.
        benchmark::DoNotOptimize(best);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ReportRealTimeFactor(state, seconds, 3.0);
}
BENCHMARK(RecogniseOneCommand)->Unit(benchmark::kMillisecond);

void SpotWakeWordInOneBuffer(benchmark::State& state) {
    const Templates wakeWord = TrainOn(Recording(1));
    const std::vector<int16_t> stream = Recording(2, 650.0, 1250.0);
    CSpeechEngine engine;
    double seconds = 0;
    size_t at = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The buffer must go in before MatchHistory is asked about it. The engine outlives the
        // loop, so its state carries over from one buffer to the next, as when listening.
        engine.Feed(stream.data() + at, kRate * 2);
        float best = kUnusableDistance;
        for (const VoiceTemplate& t : wakeWord)
            best = std::min(best, engine.MatchHistory(t, kRate * 2));
        benchmark::DoNotOptimize(best);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The modulus keeps a whole second available behind the offset. With a stream of 3 * kRate
        // samples it runs 0, kRate, 2 * kRate and then kRate - 1, so later rounds cut the audio at
        // shifted places.
        at = (at + kRate) % (stream.size() - kRate + 1);
    }
    ReportRealTimeFactor(state, seconds, 1.0);
}
BENCHMARK(SpotWakeWordInOneBuffer)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
