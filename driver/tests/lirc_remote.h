// Remote definitions in the text format of a common infrared toolkit (as shipped by Debian's
// remote-definition package), expanded into the marks and spaces a receiver would capture:
// real protocol timings from outside the project for the repeat analysis.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvel_test {

struct LircRemote {
    std::string name;
    bool biphase = false; // RC5 / RC6 / SHIFT_ENC; otherwise space (or pulse) encoded
    bool rc6 = false;     // bi-phase whose toggle bit lasts twice as long
    int toggleBit = 0;    // 1-based from the first data bit; 0 when there is none
    bool constLength = false;
    std::pair<int, int> header{0, 0};
    std::pair<int, int> one{0, 0};
    std::pair<int, int> zero{0, 0};
    std::pair<int, int> repeat{0, 0}; // a repeat code, or {0, 0}: the frame repeats
    int plead = 0;
    int ptrail = 0;
    int bits = 0;
    int preDataBits = 0;
    uint64_t preData = 0;
    int postDataBits = 0;
    uint64_t postData = 0;
    int gap = 0;
    int frequency = 38000;
    std::vector<std::pair<std::string, uint64_t>> codes;
};

// The first remote of a definition file, or nullopt when the file cannot be read or holds no
// remote.
std::optional<LircRemote> ReadLircRemote(const std::filesystem::path& file);

// One frame of a code: marks positive, spaces negative, neighbours of one kind joined.
std::vector<int32_t> Frame(const LircRemote& remote, uint64_t code);
// The repeat code, or the frame when the remote repeats whole frames.
std::vector<int32_t> RepeatFrame(const LircRemote& remote, uint64_t code);
// The space after a frame of this length.
int32_t GapAfter(const LircRemote& remote, const std::vector<int32_t>& frame);
// A held button: the frame, then `repeats` repeat frames, each followed by its gap.
std::vector<int32_t> HeldButton(const LircRemote& remote, uint64_t code, int repeats);

} // namespace tarvel_test
