/*
 * Turns a remote definition into the signed durations of a received signal, marks positive and
 * spaces negative. ReadLircRemote fills one LircRemote from the text, and the other functions only
 * read it. Frame lays out header, lead, data bits and trail through AddBits and Add, and Add
 * merges neighbours of one kind. RepeatFrame falls back on Frame when there is no repeat code, and
 * HeldButton strings the frames together with the spaces GapAfter works out.
 */
#include "driver/tests/lirc_remote.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvel_test {
namespace {

// Base 0 lets the prefix decide: 0x10 gives 16, 010 is octal and gives 8. Text without digits,
// such as a missing word, gives 0.
uint64_t Number(const std::string& text) {
    return std::strtoull(text.c_str(), nullptr, 0);
}

// Appends a duration, joining it to the previous one of the same kind.
void Add(std::vector<int32_t>& signal, int32_t duration) {
    // Parts the remote does not define are 0 and must leave no entry; a 0 would also pass for a
    // space in the sign test below.
    if (duration == 0)
        return;
    if (!signal.empty() && (signal.back() > 0) == (duration > 0))
        signal.back() += duration;
    else
        signal.push_back(duration);
}

// `position` counts the data bits written so far (pre data, code, post data).
void AddBits(const LircRemote& r, std::vector<int32_t>& signal, uint64_t value, int bits,
             int& position) {
    // Highest bit first: value 2 in 2 bits goes out as a one, then a zero. The shift needs bits to
    // be at most 64.
    for (int i = bits - 1; i >= 0; --i) {
        bool set = (value >> i) & 1;
        auto [first, second] = set ? r.one : r.zero;
        // The pair is a copy, so doubling it leaves the remote unchanged. Counting before
        // comparing makes the first bit 1, so a toggleBit of 0 never matches.
        if (r.rc6 && ++position == r.toggleBit) {
            first *= 2;
            second *= 2;
        }
        if (r.biphase && set) {
            Add(signal, -first); // a one: space, then pulse
            Add(signal, second);
        } else {
            Add(signal, first);
            Add(signal, -second);
        }
    }
}

} // namespace

std::optional<LircRemote> ReadLircRemote(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in)
        return std::nullopt;
    LircRemote r;
    bool inRemote = false, inCodes = false;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and substr keeps the whole line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string key, a, b;
        if (!(words >> key))
            continue;
        words >> a >> b;
        // The order of these tests matters: lines outside a remote are passed over, and inside the
        // codes block a button called "name" or "gap" is stored as a code, not read as a setting.
        if (key == "begin" && a == "remote")
            inRemote = true;
        else if (key == "end" && a == "remote" && inRemote)
            return r;
        else if (!inRemote)
            continue;
        else if (key == "begin" && a == "codes")
            inCodes = true;
        else if (key == "end" && a == "codes")
            inCodes = false;
        else if (inCodes)
            r.codes.emplace_back(key, Number(a));
        else if (key == "name")
            r.name = a;
        else if (key == "flags") {
            r.rc6 = a.find("RC6") != std::string::npos;
            r.biphase = r.rc6 || a.find("RC5") != std::string::npos ||
                        a.find("SHIFT_ENC") != std::string::npos;
            r.constLength = a.find("CONST_LENGTH") != std::string::npos;
        } else if (key == "header")
            r.header = {std::stoi(a), std::stoi(b)};
        else if (key == "one")
            r.one = {std::stoi(a), std::stoi(b)};
        else if (key == "zero")
            r.zero = {std::stoi(a), std::stoi(b)};
        else if (key == "repeat")
            r.repeat = {std::stoi(a), std::stoi(b)};
        else if (key == "plead")
            r.plead = std::stoi(a);
        else if (key == "ptrail")
            r.ptrail = std::stoi(a);
        else if (key == "bits")
            r.bits = std::stoi(a);
        else if (key == "pre_data_bits")
            r.preDataBits = std::stoi(a);
        else if (key == "pre_data")
            r.preData = Number(a);
        else if (key == "post_data_bits")
            r.postDataBits = std::stoi(a);
        else if (key == "post_data")
            r.postData = Number(a);
        else if (key == "gap")
            r.gap = std::stoi(a);
        else if (key == "toggle_bit")
            r.toggleBit = std::stoi(a);
        else if (key == "frequency")
            r.frequency = std::stoi(a);
    }
    // The file ended before an "end remote" line, so a half-read remote is dropped.
    return std::nullopt;
}

std::vector<int32_t> Frame(const LircRemote& r, uint64_t code) {
    std::vector<int32_t> signal;
    Add(signal, r.header.first);
    Add(signal, -r.header.second);
    Add(signal, r.plead);
    // Shared by the three calls below: with 8 bits of pre data, a toggleBit of 10 is the second
    // bit of the code.
    int position = 0;
    AddBits(r, signal, r.preData, r.preDataBits, position);
    AddBits(r, signal, code, r.bits, position);
    AddBits(r, signal, r.postData, r.postDataBits, position);
    Add(signal, r.ptrail);
    // The receiver cannot tell a trailing space from the gap that follows.
    if (!signal.empty() && signal.back() < 0)
        signal.pop_back();
    return signal;
}

std::vector<int32_t> RepeatFrame(const LircRemote& r, uint64_t code) {
    if (r.repeat.first == 0)
        return Frame(r, code);
    std::vector<int32_t> signal;
    Add(signal, r.repeat.first);
    Add(signal, -r.repeat.second);
    Add(signal, r.ptrail);
    return signal;
}

int32_t GapAfter(const LircRemote& r, const std::vector<int32_t>& frame) {
    if (!r.constLength)
        return -r.gap;
    int64_t length = 0;
    for (int32_t d : frame)
        length += std::abs(d);
    // With constLength the gap covers frame and space together: a gap of 100000 after a frame of
    // 14000 leaves a space of -86000. The gap has to be longer than the frame for the result to be
    // a space.
    return -static_cast<int32_t>(r.gap - length);
}

std::vector<int32_t> HeldButton(const LircRemote& r, uint64_t code, int repeats) {
    std::vector<int32_t> signal = Frame(r, code);
    // The length is taken while signal holds just the first frame; later gaps are measured on the
    // repeat frame alone.
    signal.push_back(GapAfter(r, signal));
    std::vector<int32_t> again = RepeatFrame(r, code);
    for (int i = 0; i < repeats; ++i) {
        signal.insert(signal.end(), again.begin(), again.end());
        signal.push_back(GapAfter(r, again));
    }
    return signal;
}

} // namespace tarvel_test
