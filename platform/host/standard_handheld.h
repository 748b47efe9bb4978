// A standard handheld for a program run on the host: a device root that keeps its files and
// registry between runs, the usual serial ports, the standard folders, and the host's speakers,
// viewer and user behind the handheld's sound, shell and message boxes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace handheld::host {

struct StandardHandheld {
    // The host folder that is the handheld's "\" (created when missing).
    std::filesystem::path root;
    // Where the infrared transmitter's `pulse`/`space` lines are appended (empty: nowhere).
    std::filesystem::path ir_output;
    // The file of `pulse`/`space` lines the receiver plays whenever the program listens, read
    // afresh each time (empty: nothing).
    std::filesystem::path ir_input;
    uint32_t ir_input_carrier_hz = 38000;
    // The host's speakers and microphone, and opening documents and links with the host's viewer.
    bool host_audio = true;
    bool open_on_host = true;
    // Message boxes wait for the user's tap (off: their default button answers).
    bool user_answers = true;
};

// Sets the handheld up. On the first start of a root the registry is seeded with the handheld's
// active drivers: an infrared port "COM3:" ("Infrared Port") and a serial port "COM1:" ("Serial
// Cable"), and the shell's application buttons with their icon library (hardware_keys.h). The
// screen is turned to the orientation the registry keeps (stored_orientation.h). A registry file
// that cannot be read is kept aside and the handheld starts with a fresh registry, saying so on
// standard error. False (with the reason in *error) when the root cannot be used.
bool start_standard_handheld(const StandardHandheld& handheld, std::string* error);

// Makes the infrared output's folders that are missing and opens the file for appending; false
// (with the reason in *error) when it cannot be written (a path ending with a separator names a
// folder), and then the folders it made are gone again. start_standard_handheld does the same;
// a front end calls this first to refuse the path as it refuses any other bad option.
bool prepare_ir_output(const std::filesystem::path& path, std::string* error);

// The registry text of the seeded active drivers (also for tests that want the same ports).
const char* standard_drivers_registry_text();

} // namespace handheld::host
