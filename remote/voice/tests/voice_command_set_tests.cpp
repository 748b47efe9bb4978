// The sample set of a device with speech synthesised by espeak-ng and shaped by sox, played
// through the scripted microphone: recording, the files it writes, playing, deleting and
// recognising one spoken command.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "platform/media/play_sound.h"
#include "remote/voice/feature_file.h"
#include "remote/voice/tests/spoken_words.h"
#include "remote/voice/tests/voice_fixture.h"
#include "remote/voice/tests/wav_reader.h"

namespace voice_test {
namespace {

// Samples are recorded with the default rendition and spoken with this one, so a match has to
// bridge a different speed, lead and noise instead of meeting identical audio.
const Rendition kOther{.wordsPerMinute = 140, .lead = 0.9, .noise = 0.006};

std::wstring SamplePath(const wchar_t* folder, int32_t id, const wchar_t* extension) {
    return std::wstring(folder) + L"\\" + std::to_wstring(id) + L"." + extension;
}

// NoteEntry gets no argument that could carry a container, so it collects into this global.
std::vector<std::pair<int32_t, std::wstring>> listed;
void NoteEntry(int32_t id, const CString& name) {
    listed.emplace_back(id, name.GetString());
}

std::vector<std::pair<int32_t, std::wstring>> Entries() {
    // Cleared first, so that each call shows the current set and not the sum of earlier calls. The
    // result is a copy and stays valid after the next call.
    listed.clear();
    CVoiceCommandSet::GetInstance().ForEach(NoteEntry);
    return listed;
}

class VoiceSetTest : public VoiceTest {
  protected:
    // Says the word into the microphone and records it as a sample (or the wake word).
    std::optional<int32_t> Record(const std::string& word, const Rendition& r,
                                  const CString& name) {
        // The ASSERT macros need a function that returns void, so a failure here is noted with
        // EXPECT and left by an explicit return.
        const std::optional<SpokenWord> spoken = words_.Say(word, r);
        EXPECT_TRUE(spoken) << "could not synthesise " << word;
        if (!spoken)
            return std::nullopt;
        EXPECT_TRUE(handheld::audio::script_input(spoken->wavePath));
        std::optional<int32_t> id;
        RunInProgram([&] {
            // The name alone decides where the sample goes: the wake word takes its own path, any
            // other name becomes a command of the device. The call runs on a program thread
            // because recording waits for the clock, which RunInProgram moves.
            id = name == kWakeWordName ? Set().RecordWakeWord(nullptr)
                                       : Set().RecordCommand(name, nullptr);
        });
        return id;
    }

    CString Recognise(std::optional<std::string> word, const Rendition& r) {
        // Without a word the microphone gets three seconds of pure zeros, which stands for a user
        // who says nothing.
        if (word) {
            const std::optional<SpokenWord> spoken = words_.Say(*word, r);
            EXPECT_TRUE(spoken && handheld::audio::script_input(spoken->wavePath));
        } else {
            handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
        }
        RunInProgram([&] { Set().Recognize(nullptr); });
        // An empty name means that nothing matched.
        return Set().GetRecognizedName();
    }

    SpokenWords words_;
};

TEST_F(VoiceSetTest, ADeviceWithoutVoiceFolderGetsOneAndHoldsNoSample) {
    // The fixture creates the folders only down to Devices; the one for TV comes from the Load in
    // its constructor.
    EXPECT_TRUE(GetFileAttributesW(kDeviceFolder) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(Set().GetFolder(), CString(kDeviceFolder));
    EXPECT_TRUE(Entries().empty());
    // The wake word entry can be asked for before it is recorded, yet it does not appear in the
    // list.
    EXPECT_EQ(Set().FindWakeWord().GetName(), CString(kWakeWordName));
}

TEST_F(VoiceSetTest, RecordingWritesTheFeatureFileAndTheSpeechPart) {
    SKIP_WITHOUT_TOOLS();
    const std::optional<int32_t> id = Record("power", {}, L"Power");
    ASSERT_TRUE(id);
    // Id 0 belongs to the wake word, so a command must get another one.
    EXPECT_NE(*id, 0);
    EXPECT_EQ(Entries(), (std::vector<std::pair<int32_t, std::wstring>>{{*id, L"Power"}}));
    EXPECT_TRUE(Set().HasName(L"Power"));

    const std::string tag = Read(SamplePath(kDeviceFolder, *id, L"tag"));
    FeatureFileContents contents;
    ASSERT_TRUE(
        ReadFeatureFile({reinterpret_cast<const uint8_t*>(tag.data()), tag.size()}, contents));
    EXPECT_EQ(contents.name, u"Power");
    // The name takes 4 bytes plus two for each of its five UTF-16 units, 14 in all. Each template
    // then adds 32 bytes and 24 per frame, so one of 22 frames takes 560.
    size_t expected = 4 + 2 * 5;
    for (const VoiceTemplate& t : contents.templates) {
        EXPECT_GT(t.frames.size(), 0u);
        expected += 32 + 24 * t.frames.size();
    }
    EXPECT_EQ(tag.size(), expected);

    // The standard file functions know only host paths, so the device path is translated first.
    const std::filesystem::path wav = device_.host_path(SamplePath(kDeviceFolder, *id, L"wav"));
    const std::optional<WavAudio> audio = ReadWav(wav.string());
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->rate, 22050);
    // A 44-byte header and two bytes per sample leave no room for further chunks.
    EXPECT_EQ(std::filesystem::file_size(wav), 44 + 2 * audio->samples.size());
    EXPECT_GT(audio->samples.size(), 22050u / 2) << "the word and its margins";
    EXPECT_LT(audio->samples.size(), 3u * 22050) << "only the speech part";
}

TEST_F(VoiceSetTest, TheWakeWordLiesInTheProgramFolderAsSampleZero) {
    SKIP_WITHOUT_TOOLS();
    // The id is fixed at 0, so there is one wake word for the program, whatever device is loaded.
    ASSERT_EQ(Record("television", {}, kWakeWordName), 0);
    EXPECT_TRUE(Exists(SamplePath(kProgramFolder, 0, L"tag")));
    EXPECT_TRUE(Exists(SamplePath(kProgramFolder, 0, L"wav")));
    // Another device sees the same wake word first.
    RecordingTarget radio(L"\\Program Files\\ZirkRemote\\Devices\\Radio");
    Set().Load(&radio);
    EXPECT_EQ(Entries(), (std::vector<std::pair<int32_t, std::wstring>>{{0, kWakeWordName}}));
}

TEST_F(VoiceSetTest, ASilentRecordingKeepsNothing) {
    handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
    // Starts with a value, so an empty result proves that the call ran and reported the failure.
    std::optional<int32_t> id = 1;
    RunInProgram([&] { id = Set().RecordCommand(L"Power", nullptr); });
    EXPECT_FALSE(id);
    EXPECT_TRUE(Entries().empty());
    WIN32_FIND_DATAW found{};
    // The search lists no dot entries here, so an invalid handle means that the folder is
    // completely empty: neither a tag nor a wav was left behind.
    EXPECT_EQ(FindFirstFileW(L"\\Program Files\\ZirkRemote\\Devices\\TV\\*.*", &found),
              INVALID_HANDLE_VALUE);
}

TEST_F(VoiceSetTest, PlayDeleteAndReload) {
    SKIP_WITHOUT_TOOLS();
    const std::optional<int32_t> power = Record("power", {}, L"Power");
    ASSERT_TRUE(power);
    // Forgets what was played while recording, so that the count below covers PlaySample alone.
    handheld::audio::clear_played_sounds();
    RunInProgram([&] { Set().PlaySample(*power); });
    const auto played = handheld::audio::played_sounds();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].name, SamplePath(kDeviceFolder, *power, L"wav"));
    // Without the asynchronous flag the call returns only when the sound has finished.
    EXPECT_EQ(played[0].flags & SND_ASYNC, 0u) << "played to its end";

    device_.write_file(L"\\Program Files\\ZirkRemote\\Devices\\TV\\abc.tag", "damaged");
    // Reading the folder again shows that the id and the name survive in the files: the id in the
    // file name, the name inside the tag.
    Set().Load(&target_);
    EXPECT_EQ(Entries(),
              (std::vector<std::pair<int32_t, std::wstring>>{{*power, L"Power"}, {0, L""}}))
        << "abc.tag loads with id 0 and, damaged, without a name";

    Set().DeleteSample(*power);
    EXPECT_FALSE(Exists(SamplePath(kDeviceFolder, *power, L"tag")));
    EXPECT_FALSE(Exists(SamplePath(kDeviceFolder, *power, L"wav")));
    // The damaged entry stays, since a deletion goes by id and takes only the matching sample.
    EXPECT_EQ(Entries(), (std::vector<std::pair<int32_t, std::wstring>>{{0, L""}}));
}

TEST_F(VoiceSetTest, RecognisesAnotherRenditionAndNothingElse) {
    SKIP_WITHOUT_TOOLS();
    for (const auto& [word, name] : {std::pair<const char*, const wchar_t*>{"power", L"Power"},
                                     {"mute", L"Mute"},
                                     {"channel down", L"Channel down"}}) {
        ASSERT_TRUE(Record(word, {}, name)) << word;
        Sleep(1000); // a new second: a new id
    }
    EXPECT_EQ(Recognise("channel down", kOther), CString(L"Channel down"));
    // Recognising only stores the name; the target hears of it when Execute is called.
    Set().Execute(&target_);
    EXPECT_EQ(target_.Executed(), std::vector<std::wstring>{L"Channel down"});

    EXPECT_EQ(Recognise(std::nullopt, kOther), CString()) << "silence presses nothing";
    EXPECT_EQ(Recognise("radio", kOther), CString()) << "a word unlike every sample";
    Set().Execute(&target_);
    // Still the one command from before: an unmatched word clears the earlier name, so Execute has
    // nothing to send and does not repeat it.
    EXPECT_EQ(target_.Executed().size(), 1u);
}

TEST_F(VoiceSetTest, ARecognitionMeetsTheListWholeWhileItChanges) {
    // The wake word's voice step recognises on a thread of its own; the voice page adds and
    // deletes samples on the user-interface thread meanwhile.
    SKIP_WITHOUT_TOOLS();
    const std::optional<SpokenWord> power = words_.Say("power", {});
    const std::optional<SpokenWord> radio = words_.Say("radio", kOther);
    ASSERT_TRUE(power && radio);
    std::atomic<bool> done{false};
    std::atomic<int> recognitions{0};
    std::thread listener([&] {
        // The second condition guarantees at least one recognition even if all the changes are
        // made before this thread first runs.
        while (!done || recognitions == 0) {
            // Takes the samples directly, so neither the microphone nor the clock is involved and
            // a plain thread will do.
            Set().RecognizeRecording(radio->recording);
            ++recognitions;
        }
    });
    constexpr int32_t kSamples = 40;
    for (int32_t id = 1; id <= kSamples; ++id) {
        // A failure is only noted here. Leaving the test while the listener is still joinable
        // would end the whole process.
        EXPECT_TRUE(Set().AddSample(id, L"Power", power->recording));
        // Each even id removes the odd one before it: after id 2 only sample 2 is left, after id 4
        // samples 2 and 4. Of 40 samples the 20 even ones remain, and the list keeps growing and
        // shrinking during the recognitions.
        if (id % 2 == 0)
            Set().DeleteSample(id - 1);
    }
    done = true;
    // The list and the recognised name are read only after the join, when no other thread works on
    // the set.
    listener.join();
    EXPECT_EQ(Entries().size(), size_t{kSamples / 2});
    EXPECT_EQ(Set().GetRecognizedName(), CString()) << "\"radio\" is unlike \"power\"";
}

} // namespace
} // namespace voice_test
