// The program as the tests start it as a process: the program's own entry, with the test hooks
// that the environment asks for. The program the user starts reads no such variable.
//
// ZIRK_TEST_HOLD_HINT_MS: holds a hint's thread at its layout until the end has begun, then that
// many milliseconds more (remote/views/hint_hold.h); a whole number of milliseconds up to the
// longest hold, else the program refuses to start.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "remote/app/program_entry.h"
#include "remote/app/quil_app.h"
#include "remote/views/hint_hold.h"

// The one application object.
CQuilApp theApp;

namespace {

constexpr const char* kHoldVariable = "ZIRK_TEST_HOLD_HINT_MS";

// Digits only (no sign, no blanks), at most the longest hold.
std::optional<uint32_t> ParseMilliseconds(const std::string& text) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long value = std::stoul(text);
    if (value > kLongestHintHoldForTestMs)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

} // namespace

int main(int argc, char** argv) {
    if (const char* hold = std::getenv(kHoldVariable)) {
        const std::optional<uint32_t> milliseconds = ParseMilliseconds(hold);
        if (!milliseconds) {
            std::fprintf(stderr,
                         "ZirkRemote: %s must be a whole number of milliseconds from 0 to %u\n",
                         kHoldVariable, static_cast<unsigned>(kLongestHintHoldForTestMs));
            return 2;
        }
        SetHintHoldForTest(*milliseconds);
    }
    return RunProgramEntry(theApp, argc, argv);
}
