// A real remote's NEC codes from outside the project (Debian's remote-definition package), for
// end-to-end tests that send them and read them back with the independent decoder.
#pragma once

#include <filesystem>
#include <optional>

#include "driver/tests/lirc_remote.h"

namespace program_test {

inline const std::filesystem::path kNecRemote =
    "/usr/share/lirc/remotes/leadtek/lircd.conf.RM-0010";

// The remote, or nothing when its definition is not installed or cannot be read (a test skips
// then).
inline std::optional<tarvel_test::LircRemote> ReadNecRemote() {
    if (!std::filesystem::exists(kNecRemote))
        return std::nullopt;
    return tarvel_test::ReadLircRemote(kNecRemote);
}

} // namespace program_test
