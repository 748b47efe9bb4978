// Spoken words synthesised by espeak-ng and shaped by sox into 3-second recordings at 22050
// samples per second, written into a temporary folder of the test's own (which lives as long as
// the SpokenWords object).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Rendition {
    int32_t wordsPerMinute = 175; // espeak-ng's speed
    double tempo = 1.0;           // sox tempo change after synthesis (1 = none)
    double lead = 0.7;            // seconds of silence before the word
    double noise = 0.004;         // white noise level, as a fraction of full scale
};

struct SpokenWord {
    std::vector<int16_t> recording; // 3 s, with noise
    std::string wavePath;           // the same recording as a WAV file, for a microphone script
    // The word itself (first to one past the last sample clearly above the silence), found in
    // the same recording before noise was added.
    int32_t first = 0;
    int32_t end = 0;
};

class SpokenWords {
  public:
    SpokenWords();
    ~SpokenWords();
    SpokenWords(const SpokenWords&) = delete;
    SpokenWords& operator=(const SpokenWords&) = delete;

    // Empty when espeak-ng or sox is missing: the reason to skip.
    static std::string MissingTool();

    std::optional<SpokenWord> Say(const std::string& text, const Rendition& rendition);

  private:
    std::string folder_;
    int counter_ = 0;
};

// Skips the test (with the reason) on a machine without the speech tools.
#define SKIP_WITHOUT_TOOLS()                                                                       \
    if (const std::string missing = SpokenWords::MissingTool(); !missing.empty()) {                \
        GTEST_SKIP() << missing << " is not installed (scripts/setup.sh installs it)";             \
    }
