// Words spoken by a speech synthesiser, recorded as the program records: 3 seconds, 22050
// samples per second, with silence and noise around the word.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/spoken_words.h"

namespace {

const char* const kWords[] = {
    "power",      "mute",  "play",      "stop",         "record",
    "television", "radio", "volume up", "channel down", "menu",
};

const Rendition kTraining{};
const Rendition kOtherSpeeds[] = {
    {.wordsPerMinute = 140, .lead = 0.9, .noise = 0.006},
    {.wordsPerMinute = 210, .lead = 0.5},
    {.tempo = 0.85, .lead = 1.0},
    {.tempo = 1.2, .lead = 0.6, .noise = 0.008},
};

int32_t Bytes(const SpokenWord& w) {
    return static_cast<int32_t>(w.recording.size() * 2);
}

struct Sample {
    std::array<VoiceTemplate, 3> templates;
};

Sample TrainOn(const SpokenWord& w) {
    Sample s;
    CSpeechEngine::Train(s.templates, 3, w.recording.data(), Bytes(w), nullptr, nullptr);
    return s;
}

// As recognition does it: the smallest distance of the sample's three templates.
float Distance(CSpeechEngine& engine, const Sample& sample, const SpokenWord& w) {
    const VoiceTemplate utterance =
        CSpeechEngine::ExtractUtterance(w.recording.data(), Bytes(w), nullptr, nullptr, 384);
    float best = 3.0f;
    for (const VoiceTemplate& t : sample.templates) {
        best = std::min(best, engine.Compare(t, utterance.frames));
    }
    return best;
}

TEST(SpokenWords, SpeechPartSurroundsTheWord) {
    SKIP_WITHOUT_TOOLS();
    SpokenWords voice;
    std::vector<Rendition> renditions = {kTraining};
    renditions.insert(renditions.end(), std::begin(kOtherSpeeds), std::end(kOtherSpeeds));
    for (const char* word : kWords) {
        for (const Rendition& r : renditions) {
            const std::optional<SpokenWord> w = voice.Say(word, r);
            ASSERT_TRUE(w) << "could not synthesise " << word;
            int32_t start = -1;
            int32_t end = -1;
            CSpeechEngine::ExtractUtterance(w->recording.data(), Bytes(*w), &start, &end, 384);
            start /= 2;
            end /= 2;
            SCOPED_TRACE(std::string(word) + " at " + std::to_string(r.wordsPerMinute) +
                         " words a minute, tempo " + std::to_string(r.tempo));
            EXPECT_LE(start, w->first);
            EXPECT_GE(end, w->end);
            // The margin is about 0.3 s; the speech part stays well within half a second.
            EXPECT_GE(start, w->first - 11025);
            EXPECT_LE(end, w->end + 11025);
        }
    }
}

TEST(SpokenWords, WordAgainstItselfIsZero) {
    SKIP_WITHOUT_TOOLS();
    SpokenWords voice;
    CSpeechEngine engine;
    for (const char* word : {"television", "stop", "volume up"}) {
        const std::optional<SpokenWord> w = voice.Say(word, kTraining);
        ASSERT_TRUE(w) << "could not synthesise " << word;
        const Sample sample = TrainOn(*w);
        const VoiceTemplate utterance =
            CSpeechEngine::ExtractUtterance(w->recording.data(), Bytes(*w), nullptr, nullptr, 384);
        EXPECT_EQ(engine.Compare(sample.templates[0], utterance.frames), 0.0f) << word;
    }
}

TEST(SpokenWords, SameWordAtAnotherSpeedIsAcceptedAndOtherWordsRarely) {
    SKIP_WITHOUT_TOOLS();
    SpokenWords voice;
    CSpeechEngine engine;
    std::vector<Sample> samples;
    for (const char* word : kWords) {
        const std::optional<SpokenWord> w = voice.Say(word, kTraining);
        ASSERT_TRUE(w) << "could not synthesise " << word;
        samples.push_back(TrainOn(*w));
    }
    int same = 0, sameAccepted = 0, other = 0, otherAccepted = 0, identified = 0, trials = 0;
    const size_t count = std::size(kWords);
    for (size_t i = 0; i < count; ++i) {
        for (const Rendition& r : kOtherSpeeds) {
            const std::optional<SpokenWord> w = voice.Say(kWords[i], r);
            ASSERT_TRUE(w) << "could not synthesise " << kWords[i];
            size_t closest = 0;
            float closestDistance = 9.0f;
            for (size_t j = 0; j < count; ++j) {
                const float d = Distance(engine, samples[j], *w);
                const bool accepted = d < CSpeechEngine::AcceptThreshold();
                if (i == j) {
                    ++same;
                    sameAccepted += accepted;
                } else {
                    ++other;
                    otherAccepted += accepted;
                }
                if (d < closestDistance) {
                    closestDistance = d;
                    closest = j;
                }
            }
            ++trials;
            identified += closest == i && closestDistance < CSpeechEngine::AcceptThreshold();
        }
    }
    const double sameRate = static_cast<double>(sameAccepted) / same;
    const double otherRate = static_cast<double>(otherAccepted) / other;
    std::printf("same word at another speed accepted: %d of %d (%.0f%%)\n", sameAccepted, same,
                100 * sameRate);
    std::printf("different word accepted:             %d of %d (%.0f%%)\n", otherAccepted, other,
                100 * otherRate);
    std::printf("recognised as the right word:        %d of %d (%.0f%%)\n", identified, trials,
                100.0 * identified / trials);
    // The engine accepts all 40 today, 15 of the 360 others (4 %), and names every word right;
    // the bars leave room for a synthesiser that speaks a little differently, not for a
    // regression: bands summed without their frequency weighting accept 24 others (7 %).
    EXPECT_GE(sameRate, 0.9);
    EXPECT_LE(otherAccepted, 20) << "of " << other;
    EXPECT_GE(static_cast<double>(identified) / trials, 0.9);
}

// The wake-word listener's way: one second at a time into the history, each time matched with
// the bytes just fed.
float SpotInStream(CSpeechEngine& engine, const Sample& sample, const SpokenWord& w) {
    engine.Reset();
    float best = 3.0f;
    for (size_t at = 0; at + 22050 <= w.recording.size(); at += 22050) {
        engine.Feed(w.recording.data() + at, 44100);
        for (const VoiceTemplate& t : sample.templates) {
            best = std::min(best, engine.MatchHistory(t, 44100));
        }
    }
    return best;
}

TEST(SpokenWords, WakeWordIsSpottedInTheStreamAndOtherWordsRarely) {
    SKIP_WITHOUT_TOOLS();
    SpokenWords voice;
    CSpeechEngine engine;
    const size_t count = std::size(kWords);
    std::vector<Sample> samples;
    for (const char* word : kWords) {
        const std::optional<SpokenWord> w = voice.Say(word, kTraining);
        ASSERT_TRUE(w) << "could not synthesise " << word;
        samples.push_back(TrainOn(*w));
    }
    int same = 0, sameSpotted = 0, other = 0, otherSpotted = 0;
    for (size_t i = 0; i < count; ++i) {
        for (const Rendition& r : kOtherSpeeds) {
            const std::optional<SpokenWord> w = voice.Say(kWords[i], r);
            ASSERT_TRUE(w) << "could not synthesise " << kWords[i];
            for (size_t j = 0; j < count; ++j) {
                const bool spotted =
                    SpotInStream(engine, samples[j], *w) < CSpeechEngine::AcceptThreshold();
                (i == j ? same : other) += 1;
                (i == j ? sameSpotted : otherSpotted) += spotted;
            }
        }
    }
    const double sameRate = static_cast<double>(sameSpotted) / same;
    const double otherRate = static_cast<double>(otherSpotted) / other;
    std::printf("wake word spotted in the stream:     %d of %d (%.0f%%)\n", sameSpotted, same,
                100 * sameRate);
    std::printf("other word taken for the wake word:  %d of %d (%.0f%%)\n", otherSpotted, other,
                100 * otherRate);
    // Today the stream spots all 40 and takes 13 of the 360 others (4 %) for the wake word; the
    // bars leave room for a synthesiser that speaks a little differently, not for a regression:
    // bands summed without their frequency weighting take 24 others (7 %).
    EXPECT_GE(sameRate, 0.9);
    EXPECT_LE(otherSpotted, 20) << "of " << other;
}

} // namespace
