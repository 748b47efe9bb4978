// Writes the fuzzer's seed files, made by the test writer, into the folder given as argument.
#include <fstream>
#include <string>

#include "ccf/testing/ccf_samples.h"
#include "ccf/testing/ccf_showcase.h"

namespace {

void Save(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    Save(folder, "rich_grey.ccf", ccftest::WriteCcf(ccftest::RichFile(false)).bytes);
    Save(folder, "rich_colour.ccf", ccftest::WriteCcf(ccftest::RichFile(true)).bytes);
    Save(folder, "large.ccf", ccftest::WriteCcf(ccftest::LargeFile(2, 2, 3)).bytes);
    // Large enough that its copies reach the load budget (and lets inputs grow to its size).
    Save(folder, "amplifying.ccf", ccftest::WriteCcf(ccftest::AmplifyingFile(40)).bytes);
    // Overlapping icons of 1028 × 1028 pixels: more of them than the load budget holds (kept
    // once drawn, those of its first panels would pass the view fuzzer's bound), and a button
    // whose jumps decode more than a press may.
    Save(folder, "overlapping_icons.ccf",
         ccftest::WriteCcf(ccftest::OverlappingIconsFile(9, 59, 0x04)).bytes);
    return 0;
}
