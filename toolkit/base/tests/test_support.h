// Helpers shared by the toolkit's tests: running outside tools and making skins from text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit_test {

struct Command {
    int status = -1;
    std::string output; // standard output and error
};

// Runs a shell command; the status is its exit code.
Command run(const std::string& command);

// A binary skin made from the skin tool's text description (the test fails on a bad text).
std::vector<uint8_t> skin_from_text(std::string_view text);

std::string bytes_text(const std::vector<uint8_t>& bytes);

// The picture names a skin description declares (and uses), in table order.
std::vector<std::wstring> skin_picture_names(std::string_view text);

// A 1 by 1 uncompressed 24-bit BMP file of one colour (0xRRGGBB).
std::string one_pixel_bmp(uint32_t rgb = 0x808080);

// Quotes a host path for the shell.
std::string shell_quoted(const std::string& path);

} // namespace toolkit_test
