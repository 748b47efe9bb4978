/*
 * Turns a text into a test recording by running espeak-ng and sox as shell commands, then reading
 * the resulting WAV files back. Say makes two versions of the same three seconds: the clean one
 * shows where the word lies, the noisy one becomes the recording. All files go into one temporary
 * folder that the constructor creates and the destructor removes. A failure at any step gives an
 * empty result instead of an exception.
 */
#include "remote/voice/tests/spoken_words.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "remote/voice/tests/wav_reader.h"

namespace {

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

bool HasTool(const char* name) {
    return Run(std::string("command -v ") + name + " >/dev/null 2>&1");
}

// Keeps spaces within one shell argument; the string must not contain a single quote, which would
// end the quoting early.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

} // namespace

std::string SpokenWords::MissingTool() {
    for (const char* tool : {"espeak-ng", "sox"}) {
        if (!HasTool(tool)) {
            return tool;
        }
    }
    return {};
}

SpokenWords::SpokenWords() {
    // mkdtemp replaces the X's in place, hence the writable string. If it fails, folder_ stays
    // empty and Say returns nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "voice_tests_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
        folder_ = pattern;
    }
}

SpokenWords::~SpokenWords() {
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

// The texts are the test's own fixed words (letters and spaces only), the paths our folder's.
std::optional<SpokenWord> SpokenWords::Say(const std::string& text, const Rendition& r) {
    if (folder_.empty()) {
        return std::nullopt;
    }
    // A new number per call keeps earlier words' files, and so their wavePath, intact.
    const std::string base = folder_ + "/" + std::to_string(counter_++);
    const std::string voice = base + "-voice.wav";
    const std::string clean = base + "-clean.wav";
    const std::string noise = base + "-noise.wav";
    const std::string noisy = base + "-noisy.wav";
    std::ostringstream tempo;
    if (r.tempo != 1.0) {
        tempo << " tempo " << r.tempo;
    }
    const std::string sox = "sox -R -V1 ";
    // The && chain stops at the first failed command, as each later step reads earlier output. The
    // tempo change comes before the padding, so it does not stretch the lead. The explicit -v 1
    // keeps sox from lowering both inputs when it mixes them.
    const bool made =
        Run("espeak-ng -v en -s " + std::to_string(r.wordsPerMinute) + " -w " + Quoted(voice) +
            " " + Quoted(text)) &&
        // Exactly 3 s: the word after `lead` seconds of silence, padded or cut at the end.
        Run(sox + Quoted(voice) + " -r 22050 -c 1 -b 16 " + Quoted(clean) + tempo.str() + " pad " +
            std::to_string(r.lead) + " 3 trim 0 3") &&
        Run(sox + "-n -r 22050 -c 1 -b 16 " + Quoted(noise) + " synth 3 whitenoise vol " +
            std::to_string(r.noise)) &&
        Run(sox + "-m -v 1 " + Quoted(clean) + " -v 1 " + Quoted(noise) + " " + Quoted(noisy));
    if (!made) {
        return std::nullopt;
    }
    const std::optional<WavAudio> word = ReadWav(clean);
    const std::optional<WavAudio> recording = ReadWav(noisy);
    if (!word || !recording || word->rate != 22050 || recording->rate != 22050) {
        return std::nullopt;
    }
    SpokenWord out;
    out.wavePath = noisy;
    out.recording = recording->samples;
    out.recording.resize(3 * 22050);
    const auto& s = word->samples;
    constexpr int kAudible = 300;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > kAudible) {
            // end is at least 1 once an audible sample was found, so 0 means none yet. first is
            // then set once while end keeps moving, which spans quiet gaps inside the word.
            if (out.end == 0) {
                out.first = static_cast<int32_t>(i);
            }
            out.end = static_cast<int32_t>(i + 1);
        }
    }
    return out;
}
