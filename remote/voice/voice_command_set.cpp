/*
 * Keeps the samples of the wake word and of one device folder in a list and recognises spoken
 * commands against it. Load stops the listener, empties the list and fills it from the program
 * folder and then the target's folder. Recording and deleting change both the files and the list;
 * recognition takes the closest entry of a copy and leaves its name for Execute to hand to a
 * target. The mutex guards the list and the folder, and file work, playback and callbacks run with
 * it released.
 */
#include "remote/voice/voice_command_set.h"

#include <algorithm>
#include <utility>

#include "platform/kernel/files.h"
#include "platform/kernel/threads.h"
#include "platform/media/play_sound.h"
#include "remote/app/module_paths.h"
#include "remote/voice/speech_engine.h"
#include "remote/voice/speech_instance.h"
#include "remote/voice/voice_files.h"
#include "remote/voice/wake_word_listener.h"

namespace {

constexpr int32_t kWakeWordId = 0;

// The program folder without its closing backslash, as sample folders are named.
CString ProgramFolder() {
    CString folder = GetModuleFolder();
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace

// The set is built on the first call, and its constructor reads the wake word's file then.
CVoiceCommandSet& CVoiceCommandSet::GetInstance() {
    static CVoiceCommandSet set;
    return set;
}

CVoiceCommandSet::CVoiceCommandSet() {
    LoadWakeWord();
}

std::vector<CVoiceCommand> CVoiceCommandSet::ReadTagsOf(const CString& folder, bool wakeWordOnly) {
    std::vector<CVoiceCommand> entries;
    WIN32_FIND_DATAW found{};
    const CString pattern = folder + L"\\*.tag";
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return entries;
    // A continue in this loop jumps to its condition, so a skipped entry still moves the search on
    // to the next file.
    do {
        if (found.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const CString path = folder + L"\\" + found.cFileName;
        // The id is taken from the name alone, so files of other samples are passed over without
        // being opened.
        if (wakeWordOnly && SampleIdFromPath(path) != kWakeWordId)
            continue;
        CVoiceCommand entry;
        entry.LoadTag(path);
        entries.push_back(std::move(entry));
        if (wakeWordOnly)
            break;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

void CVoiceCommandSet::Append(std::vector<CVoiceCommand> entries) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (CVoiceCommand& entry : entries)
        m_commands.push_back(std::move(entry));
}

std::vector<CVoiceCommand> CVoiceCommandSet::Snapshot() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_commands;
}

void CVoiceCommandSet::Load(CVoiceCommandTarget* target) {
    // The listener reads the engine and plays from the folder: it ends before they change.
    StopListening();
    {
        // The scope gives the lock back before LoadWakeWord, whose Append takes it again: a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> hold(m_lock);
        m_folder.Empty();
        m_commands.clear();
    }
    LoadWakeWord();
    if (!target)
        return;
    const CString folder = target->GetDevicePath();
    // The call simply fails when the folder exists already, so its result is not looked at.
    CreateDirectoryW(folder, nullptr);
    // The files are read without the lock. Folder and entries are then stored under one hold, so
    // another thread sees either neither of them or both.
    std::vector<CVoiceCommand> entries = ReadTagsOf(folder, false);
    std::lock_guard<std::mutex> hold(m_lock);
    m_folder = folder;
    for (CVoiceCommand& entry : entries)
        m_commands.push_back(std::move(entry));
}

void CVoiceCommandSet::LoadWakeWord() {
    Append(ReadTagsOf(ProgramFolder(), true));
}

CString CVoiceCommandSet::GetFolder() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_folder;
}

BOOL CVoiceCommandSet::HasName(const CString& name) const {
    std::lock_guard<std::mutex> hold(m_lock);
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [&](const CVoiceCommand& c) { return c.GetName() == name; });
}

// Names and ids are copied first, so the callback gets the list as it was at the call, even if
// entries are added or deleted meanwhile.
void CVoiceCommandSet::ForEach(void (*callback)(int32_t id, const CString& name)) const {
    // The callback runs outside the lock: it may ask the set again.
    std::vector<std::pair<int32_t, CString>> entries;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const CVoiceCommand& c : m_commands)
            entries.emplace_back(c.GetId(), c.GetName());
    }
    for (const auto& [id, name] : entries)
        callback(id, name);
}

CString CVoiceCommandSet::GetNameById(int32_t id) const {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const CVoiceCommand& c : m_commands) {
        if (c.GetId() == id)
            return c.GetName();
    }
    return CString();
}

CVoiceCommand CVoiceCommandSet::FindWakeWord() const {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const CVoiceCommand& c : m_commands) {
        if (c.GetId() == kWakeWordId)
            return c;
    }
    // The templates of this stand-by entry have no frames, which IsMatchableTemplate refuses.
    return CVoiceCommand(kWakeWordId, kWakeWordName);
}

// Takes the lock itself for a device sample, so a caller must not hold it already.
CString CVoiceCommandSet::FolderOf(int32_t id) const {
    if (id == kWakeWordId)
        return ProgramFolder();
    std::lock_guard<std::mutex> hold(m_lock);
    return m_folder;
}

// Training and writing the files are done before the lock is taken, so other threads are not held
// up by them. A recording without speech returns before the list is touched.
std::optional<int32_t> CVoiceCommandSet::AddSample(int32_t id, const CString& name,
                                                   const std::vector<int16_t>& recording) {
    CVoiceCommand entry(id, name);
    if (!entry.TrainAndSave(recording, FolderOf(id)))
        return std::nullopt;
    std::lock_guard<std::mutex> hold(m_lock);
    m_commands.push_back(std::move(entry));
    return id;
}

std::optional<int32_t> CVoiceCommandSet::RecordWakeWord(VoiceProgress progress) {
    return AddSample(kWakeWordId, kWakeWordName, RecordThreeSeconds(progress));
}

std::optional<int32_t> CVoiceCommandSet::RecordCommand(const CString& name,
                                                       VoiceProgress progress) {
    // The id is made before the recording starts, not when it ends.
    const int32_t id = MakeSampleId();
    return AddSample(id, name, RecordThreeSeconds(progress));
}

void CVoiceCommandSet::PlaySample(int32_t id) const {
    const CString path = SampleFilePath(FolderOf(id), id);
    // SND_SYNC makes the call return only after the sound has ended, so callers can rely on the
    // playback being over.
    if (FileExists(path))
        PlaySoundW(path, nullptr, SND_SYNC | SND_FILENAME);
}

void CVoiceCommandSet::DeleteSample(int32_t id) {
    // The folder is fetched before the lock below is taken, since FolderOf locks the same mutex.
    const CString folder = FolderOf(id);
    DeleteFileW(FeatureFilePath(folder, id));
    DeleteFileW(SampleFilePath(folder, id));
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = std::find_if(m_commands.begin(), m_commands.end(),
                           [&](const CVoiceCommand& c) { return c.GetId() == id; });
    if (it != m_commands.end())
        m_commands.erase(it);
}

void CVoiceCommandSet::StartListening(CVoiceCommandTarget* target, VoiceStep step) {
    // ResumeListening relies on this check: once StopListeningFor has cleared the target, resuming
    // does nothing.
    if (!target)
        return;
    m_listenTarget = target;
    m_listenStep = step;
    CWakeWordListener::GetInstance().Start(FindWakeWord(), target, step);
}

void CVoiceCommandSet::StopListening() {
    CWakeWordListener::GetInstance().Stop();
}

void CVoiceCommandSet::StopListeningFor(CVoiceCommandTarget* target) {
    // A listener working for another view goes on. Clearing target and step keeps a later
    // ResumeListening from starting with a view that has gone.
    if (target && target == m_listenTarget) {
        StopListening();
        m_listenTarget = nullptr;
        m_listenStep = nullptr;
    }
}

bool CVoiceCommandSet::PauseListening() {
    CWakeWordListener& listener = CWakeWordListener::GetInstance();
    // The voice step may run on the listener's thread, where Listen has already returned and
    // released the microphone. False tells the caller that nothing was stopped and so nothing
    // needs resuming.
    if (listener.IsListenerThread() || !listener.IsRunning())
        return false;
    listener.Stop();
    return true;
}

void CVoiceCommandSet::ResumeListening() {
    StartListening(m_listenTarget, m_listenStep);
}

void CVoiceCommandSet::Recognize(VoiceProgress progress, HANDLE stop) {
    // Cleared before the recording, so that one cut short does not leave the previous command's
    // name for Execute.
    m_recognized.Empty();
    const std::vector<int16_t> recording = RecordThreeSeconds(progress, stop);
    // A recording cut short is no command.
    if (stop && WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
        return;
    RecognizeRecording(recording);
}

void CVoiceCommandSet::RecognizeRecording(const std::vector<int16_t>& recording) {
    m_recognized.Empty();
    // Silence would match a silent sample and anything said would press its button: without
    // speech nothing is recognised.
    if (!HasSpeech(recording.data(), recording.size()))
        return;
    const auto bytes = static_cast<int32_t>(recording.size() * sizeof(int16_t));
    const VoiceTemplate utterance =
        CSpeechEngine::ExtractUtterance(recording.data(), bytes, nullptr, nullptr, kStreamHop);
    CSpeechEngine& engine = GetSpeechEngine();
    float best = kNoMatchDistance;
    const CVoiceCommand* closest = nullptr;
    // Matched against a copy: the voice page may change the list meanwhile.
    const std::vector<CVoiceCommand> commands = Snapshot();
    for (const CVoiceCommand& c : commands) {
        const float d = c.Distance(engine, utterance.frames);
        // The strict comparison lets the earlier entry win a tie: distances 0.5, 0.4 and 0.4
        // choose the second. An entry at or above the starting value is never chosen.
        if (d < best) {
            best = d;
            closest = &c;
        }
    }
    // Being the closest is not enough: the distance must also lie below the acceptance threshold,
    // otherwise the name stays empty and Execute does nothing.
    if (closest && best < CSpeechEngine::AcceptThreshold()) {
        const CVoiceCommand match = *closest;
        PlaySample(match.GetId());
        m_recognized = match.GetName();
    }
}

// The name is not cleared here, so a second call before the next recognition hands over the same
// command again.
void CVoiceCommandSet::Execute(CVoiceCommandTarget* target) const {
    if (target && !m_recognized.IsEmpty())
        target->ExecuteVoiceCommand(m_recognized);
}
