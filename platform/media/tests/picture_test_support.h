// Helpers of the picture tests: feeding bytes through the image library's read callback, and
// the Pillow-made fixtures with Pillow's own decode of each.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/types.h"
#include "platform/media/image_decode.h"

namespace media_test {

struct DecodeOptions {
    int depth = 32;
    int scale = 100;
    int max_width = 10000;
    int max_height = 10000;
    COLORREF transparent = CLR_INVALID;
    size_t chunk = 7; // the read callback hands out at most this many bytes a call
};

// Runs DecompressImageIndirect over the bytes; *bitmap receives the result.
HRESULT decode(const std::string& bytes, HBITMAP* bitmap, const DecodeOptions& options = {});

// Colours of a bitmap, top row first.
std::vector<COLORREF> colors_of(HBITMAP bitmap);
int bits_per_pixel_of(HBITMAP bitmap);
SIZE size_of(HBITMAP bitmap);

struct Fixture {
    std::string bytes;
    int width = 0;
    int height = 0;
    std::vector<COLORREF> reference; // Pillow's decode
};

// Made once per test program by make_pictures.py; keyed by fixture name.
const std::map<std::string, Fixture>& pillow_fixtures();

std::string read_host_file(const std::filesystem::path& path);

} // namespace media_test
