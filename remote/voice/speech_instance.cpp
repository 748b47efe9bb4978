/*
 * Builds the engine on the first call and returns that same object each time.
 */
#include "remote/voice/speech_instance.h"

#include "remote/voice/speech_engine.h"

CSpeechEngine& GetSpeechEngine() {
    static CSpeechEngine engine;
    return engine;
}
