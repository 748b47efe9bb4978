// A real remote's NEC codes from outside the project (Debian's remote-definition package), for
// end-to-end tests that send them and read them back with the independent decoder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// The code the remote gives the key (a test failure when it has no such key).
inline uint64_t NecKeyCode(const tarvel_test::LircRemote& remote, const char* key) {
    for (const auto& [name, code] : remote.codes) {
        if (name == key)
            return code;
    }
    ADD_FAILURE() << key << " is not in the remote";
    return 0;
}

// What the decoder reads from the key's frame: the address, then the command.
inline uint32_t NecExpected(const tarvel_test::LircRemote& remote, const char* key) {
    return static_cast<uint32_t>(remote.preData << remote.bits | NecKeyCode(remote, key));
}

} // namespace program_test
