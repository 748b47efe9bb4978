// The process's one speech engine: its users (recording, recognition, the wake-word listener)
// take turns, never use it at the same time.
#pragma once

class CSpeechEngine;

CSpeechEngine& GetSpeechEngine();
