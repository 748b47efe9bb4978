// The samples of the shown device and the wake word: loading them when a device opens,
// recording, playing and deleting them, recognising one spoken command, and the wake-word
// listener's start and stop. One set serves the whole process, on the user-interface thread
// (and on the listener's thread for the voice step it runs after a hit). The list and the
// folder are read and changed under the set's lock, so a recognition on another thread never
// meets the voice page changing them.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/classlib/cstring.h"
#include "remote/views/voice_command_target.h"
#include "remote/voice/voice_command.h"
#include "remote/voice/wake_word_listener.h"

inline constexpr const wchar_t* kWakeWordName = L"<Magic word>";

class CVoiceCommandSet {
  public:
    static CVoiceCommandSet& GetInstance();
    virtual ~CVoiceCommandSet() = default;
    CVoiceCommandSet(const CVoiceCommandSet&) = delete;
    CVoiceCommandSet& operator=(const CVoiceCommandSet&) = delete;

    // Stops the listener, then reads the wake word and (with a target) the samples of the
    // target's device folder, which is created when missing.
    void Load(CVoiceCommandTarget* target);
    void LoadWakeWord();

    BOOL HasName(const CString& name) const;
    void ForEach(void (*callback)(int32_t id, const CString& name)) const;
    CString GetNameById(int32_t id) const;
    // A copy of the wake word, or an entry without templates when none was recorded.
    CVoiceCommand FindWakeWord() const;
    CString GetFolder() const;
    const CString& GetRecognizedName() const { return m_recognized; }

    // Record three seconds and keep them as a sample; nothing (no files, no entry) when nobody
    // spoke. The wake word goes to the program folder with id 0, a command to the device's
    // folder with a new id.
    std::optional<int32_t> RecordWakeWord(VoiceProgress progress);
    std::optional<int32_t> RecordCommand(const CString& name, VoiceProgress progress);
    // The same from a recording at hand (what the recording steps do after capture).
    std::optional<int32_t> AddSample(int32_t id, const CString& name,
                                     const std::vector<int16_t>& recording);

    // Plays the sample's sound file to its end, when it can be opened.
    void PlaySample(int32_t id) const;
    // Deletes the sample's two files and its first entry.
    void DeleteSample(int32_t id);

    void StartListening(CVoiceCommandTarget* target, VoiceStep step);
    // Stops the listener and waits for it (see CWakeWordListener).
    void StopListening();
    // Stops the listener when it works for this target (a view that goes).
    void StopListeningFor(CVoiceCommandTarget* target);
    // The voice button's step takes microphone and engine: a running listener is stopped for
    // it (true) and started again by ResumeListening. On the listener's own thread nothing
    // needs pausing.
    bool PauseListening();
    void ResumeListening();

    // Records one command and leaves the name of the closest sample below the acceptance
    // distance (or nothing) as the recognised name. Once `stop` (an event, or null) is set, the
    // recording ends at once and nothing is recognised.
    void Recognize(VoiceProgress progress, HANDLE stop = nullptr);
    // Hands the recognised name to the target.
    void Execute(CVoiceCommandTarget* target) const;
    // The recognition of a recording at hand.
    void RecognizeRecording(const std::vector<int16_t>& recording);

  private:
    CVoiceCommandSet();
    CString FolderOf(int32_t id) const;
    // The entries of the folder's feature files (only the wake word's, when asked), in the
    // order the search gives them.
    static std::vector<CVoiceCommand> ReadTagsOf(const CString& folder, bool wakeWordOnly);
    void Append(std::vector<CVoiceCommand> entries);
    std::vector<CVoiceCommand> Snapshot() const;

    mutable std::mutex m_lock;
    CString m_folder;
    std::vector<CVoiceCommand> m_commands;
    CString m_recognized;
    CVoiceCommandTarget* m_listenTarget = nullptr;
    VoiceStep m_listenStep = nullptr;
};
