// One spoken sample: the command name of the button it belongs to (or the wake word), its id
// (0 for the wake word, else the time it was recorded) and three templates trained from it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/classlib/cstring.h"
#include "remote/voice/recording.h"
#include "remote/voice/voice_template.h"

class CSpeechEngine;

class CVoiceCommand {
  public:
    CVoiceCommand() = default;
    CVoiceCommand(int32_t id, const CString& name) : m_id(id), m_name(name) {}
    CVoiceCommand(const CVoiceCommand&) = default;
    CVoiceCommand& operator=(const CVoiceCommand&) = default;
    virtual ~CVoiceCommand() = default;

    int32_t GetId() const { return m_id; }
    const CString& GetName() const { return m_name; }
    const std::array<VoiceTemplate, 3>& GetTemplates() const { return m_templates; }

    // The id comes from the file's base name; name and templates from its contents. A file
    // that cannot be opened or is damaged leaves templates that never match.
    void LoadTag(const CString& path);
    // Writes the feature file; nothing is written when it cannot be created.
    void SaveTag(const CString& path) const;
    // Trains the templates from the speech part of the recording and writes "<id>.tag" and
    // "<id>.wav" into the folder. A recording without speech keeps nothing and answers false.
    bool TrainAndSave(const std::vector<int16_t>& recording, const CString& folder);
    // Records three seconds from the microphone, then TrainAndSave.
    bool RecordSample(const CString& folder, VoiceProgress progress);

    // The smallest distance of the three templates to the utterance (3.0 when none is usable).
    float Distance(CSpeechEngine& engine, std::span<const FeatureFrame> utterance) const;
    // Feeds one captured buffer into the engine's history and answers whether a template
    // matches its newest part.
    bool Spot(CSpeechEngine& engine, const int16_t* samples, int32_t bytes) const;

  private:
    int32_t m_id = 0;
    CString m_name;
    std::array<VoiceTemplate, 3> m_templates;
};

// The id that a sample file's name carries: the leading number of its base name (0 without).
int32_t SampleIdFromPath(const CString& path);
