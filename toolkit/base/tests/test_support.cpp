/*
 * Runs shell commands and prepares skins, bitmaps and quoted paths for the tests. The skin helpers
 * call the skin tool's own compiler in process and report a bad description as a test failure, yet
 * still return, so callers get whatever was built.
 */
#include "toolkit/base/tests/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "toolkit/base/tools/skin_tool/skin_source.h"

namespace toolkit_test {

Command run(const std::string& command) {
    Command result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer;
    size_t n = 0;
    // Reads to the end before pclose, so the command cannot stall on a full pipe.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.output.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    // A command ended by a signal has no exit code and reports -1, as does a failed popen.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<uint8_t> skin_from_text(std::string_view text) {
    std::vector<uint8_t> skin;
    std::string error;
    EXPECT_TRUE(skin_tool::compile_skin(text, skin, error)) << error;
    return skin;
}

std::vector<std::wstring> skin_picture_names(std::string_view text) {
    skin_tool::SkinSource source;
    std::string error;
    EXPECT_TRUE(skin_tool::parse_skin_source(text, source, error)) << error;
    std::vector<uint8_t> bytes;
    // The bytes are dropped; names are read from the source as build_skin leaves it.
    EXPECT_TRUE(skin_tool::build_skin(source, bytes, error)) << error;
    std::vector<std::wstring> names;
    for (const auto& name : source.pictures) {
        names.emplace_back(name.begin(), name.end());
    }
    return names;
}

std::string one_pixel_bmp(uint32_t rgb) {
    std::string b;
    auto put = [&b](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b += "BM";
    put(14 + 40 + 4, 4);
    put(0, 4);
    put(14 + 40, 4);
    put(40, 4);
    put(1, 4); // width
    put(1, 4); // height
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(4, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    // Pixels are stored blue, green, red; a zero pads the row to four bytes.
    put(rgb & 0xFF, 1);
    put((rgb >> 8) & 0xFF, 1);
    put((rgb >> 16) & 0xFF, 1);
    put(0, 1);
    return b;
}

std::string bytes_text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string shell_quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path) {
        // A quote closes the string, adds an escaped quote and reopens it.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace toolkit_test
