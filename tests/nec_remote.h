// A real remote's NEC codes from outside the project (Debian's remote-definition package), for
// end-to-end tests that send them and read them back with the independent decoder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "driver/tests/lirc_remote.h"
#include "remote/model/ir_code.h"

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

// One frame of the key with the gap after it, as a learned code holds it.
inline CIrCode NecKeyFrameCode(const tarvel_test::LircRemote& remote, const char* key) {
    std::vector<int32_t> entries = tarvel_test::Frame(remote, NecKeyCode(remote, key));
    entries.push_back(tarvel_test::GapAfter(remote, entries));
    IrCodeBuffer code{};
    code.period = static_cast<uint8_t>(1'000'000 / remote.frequency);
    EXPECT_LE(entries.size(), size_t{IrCodeBuffer::capacity});
    entries.resize(std::min(entries.size(), size_t{IrCodeBuffer::capacity}));
    std::copy(entries.begin(), entries.end(), code.durations);
    code.count = static_cast<int32_t>(entries.size());
    return CIrCode(code);
}

} // namespace program_test
