/*
 * Trains, stores, loads and compares one voice sample. Training passes a recording that holds
 * speech to the engine, then writes the templates with the name as a feature file and only the
 * speech part as a sound file; loading reads the feature file back and takes the id from the path.
 * Distance and Spot both keep the smallest distance over the templates, but Distance compares a
 * finished utterance while Spot first adds its buffer to the engine's history.
 */
#include "remote/voice/voice_command.h"

#include <algorithm>

#include "remote/voice/feature_file.h"
#include "remote/voice/speech_engine.h"
#include "remote/voice/voice_files.h"

namespace {

// Larger than any file the program writes (three templates of a 3-second recording).
constexpr size_t kLargestFeatureFile = 1 << 20;

std::u16string ToUnits(const CString& text) {
    std::u16string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out.push_back(static_cast<char16_t>(text[i]));
    return out;
}

CString FromUnits(const std::u16string& units) {
    CString out;
    for (char16_t unit : units)
        out += static_cast<wchar_t>(unit);
    return out;
}

} // namespace

// Without a backslash ReverseFind gives -1, so Mid starts at 0 and the whole path is the base
// name. Reading ends at the first non-digit: "-12.tag" gives -12 and "abc.tag" gives 0.
int32_t SampleIdFromPath(const CString& path) {
    const int slash = path.ReverseFind(L'\\');
    const CString base = path.Mid(slash + 1);
    int at = 0;
    bool negative = false;
    if (at < base.GetLength() && (base[at] == L'-' || base[at] == L'+'))
        negative = base[at++] == L'-';
    uint32_t value = 0;
    for (; at < base.GetLength() && base[at] >= L'0' && base[at] <= L'9'; ++at)
        value = value * 10 + static_cast<uint32_t>(base[at] - L'0'); // wraps as 32 bits
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// The id is set before the file is read, so an entry whose file cannot be read still has its id,
// while name and templates stay as they were.
void CVoiceCommand::LoadTag(const CString& path) {
    m_id = SampleIdFromPath(path);
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, kLargestFeatureFile, bytes))
        return;
    FeatureFileContents contents;
    ReadFeatureFile(bytes, contents);
    m_name = FromUnits(contents.name);
    m_templates = std::move(contents.templates);
}

void CVoiceCommand::SaveTag(const CString& path) const {
    FeatureFileContents contents;
    contents.name = ToUnits(m_name);
    contents.templates = m_templates;
    WriteWholeFile(path, WriteFeatureFile(contents));
}

bool CVoiceCommand::TrainAndSave(const std::vector<int16_t>& recording, const CString& folder) {
    if (!HasSpeech(recording.data(), recording.size()))
        return false;
    int32_t start = 0;
    int32_t end = 0;
    const auto bytes = static_cast<int32_t>(recording.size() * sizeof(int16_t));
    CSpeechEngine::Train(m_templates, 3, recording.data(), bytes, &start, &end);
    SaveTag(FeatureFilePath(folder, m_id));
    // The speech bounds are byte offsets, hence the halving: bytes 4410 to 44100 become samples
    // 2205 to 22050. The max below keeps last - first from wrapping round when the end lies before
    // the start.
    const size_t first = static_cast<size_t>(start) / 2;
    const size_t last = std::max(first, static_cast<size_t>(end) / 2);
    WriteWholeFile(SampleFilePath(folder, m_id),
                   MakeSampleWave(recording.data() + first, last - first));
    return true;
}

bool CVoiceCommand::RecordSample(const CString& folder, VoiceProgress progress) {
    return TrainAndSave(RecordThreeSeconds(progress), folder);
}

float CVoiceCommand::Distance(CSpeechEngine& engine,
                              std::span<const FeatureFrame> utterance) const {
    float best = kUnusableDistance;
    for (const VoiceTemplate& voice : m_templates)
        best = std::min(best, engine.Compare(voice, utterance));
    return best;
}

bool CVoiceCommand::Spot(CSpeechEngine& engine, const int16_t* samples, int32_t bytes) const {
    engine.Feed(samples, bytes);
    float best = kUnusableDistance;
    for (const VoiceTemplate& voice : m_templates)
        best = std::min(best, engine.MatchHistory(voice, static_cast<uint32_t>(bytes)));
    return best < CSpeechEngine::AcceptThreshold();
}
