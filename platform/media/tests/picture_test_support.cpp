/*
 * Feeds pictures held in memory to the image decoder and reads the resulting bitmaps back as
 * colours, sizes and depths that tests can compare. The expected pictures come from a Python
 * script, run on the first request for them; its output is loaded into a map and the files are
 * removed. decode() passes a cursor over the bytes through the decoder's user parameter, and the
 * read callback moves that cursor on with each call.
 */
#include "picture_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"

namespace media_test {
namespace {

struct MemoryReader {
    const std::string* bytes;
    size_t position;
    size_t chunk;
};

// Hands out the least of what was asked, the chunk limit and what is left; 0 tells the decoder
// that the input has ended. With a chunk of 7, 20 bytes come as 7, 7, 6 and then 0, which makes
// the decoder cope with short reads.
DWORD read_memory(LPSTR buffer, DWORD size, LPARAM user) {
    auto* reader = reinterpret_cast<MemoryReader*>(user);
    size_t n = std::min(
        {static_cast<size_t>(size), reader->chunk, reader->bytes->size() - reader->position});
    std::copy_n(reader->bytes->data() + reader->position, n, buffer);
    reader->position += n;
    return static_cast<DWORD>(n);
}

// Throws when the script cannot be found or fails, so a broken setup does not pass for an empty
// set of fixtures.
std::map<std::string, Fixture> make_fixtures() {
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    if (!source)
        throw std::runtime_error("ZIRK_SOURCE_DIR is not set");
    // The process id keeps test programs that run at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() /
                  ("zirk-media-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string command = std::string("/usr/bin/python3 ") + source +
                          "/platform/media/tests/make_pictures.py " + folder.string();
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("make_pictures.py failed");
    std::map<std::string, Fixture> fixtures;
    std::istringstream manifest(read_host_file(folder / "manifest.txt"));
    std::string name, file;
    int w = 0, h = 0;
    // An entry is a name, a file name, a width and a height, parted by white space. Reading stops
    // at the first entry that does not parse, so names cannot contain spaces.
    while (manifest >> name >> file >> w >> h) {
        Fixture f;
        f.bytes = read_host_file(folder / file);
        f.width = w;
        f.height = h;
        std::string rgb = read_host_file(folder / (name + ".rgb"));
        // The .rgb file holds three bytes a pixel. The casts to BYTE matter where char is signed:
        // 0xFF would otherwise be -1.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            f.reference.push_back(RGB(static_cast<BYTE>(rgb[i]), static_cast<BYTE>(rgb[i + 1]),
                                      static_cast<BYTE>(rgb[i + 2])));
        }
        fixtures.emplace(name, std::move(f));
    }
    // The fixtures hold copies of all the bytes, so nothing needs the folder any more.
    std::filesystem::remove_all(folder);
    return fixtures;
}

} // namespace

HRESULT decode(const std::string& bytes, HBITMAP* bitmap, const DecodeOptions& options) {
    // The reader lives on this stack frame, so the callback may use it only during the call below.
    MemoryReader reader{&bytes, 0, options.chunk};
    DecompressImageInfo info{};
    info.dwSize = sizeof info;
    info.phBM = bitmap;
    info.iBitDepth = options.depth;
    info.lParam = reinterpret_cast<LPARAM>(&reader);
    info.iScale = options.scale;
    info.iMaxWidth = options.max_width;
    info.iMaxHeight = options.max_height;
    info.pfnGetData = read_memory;
    info.crTransparentOverride = options.transparent;
    return DecompressImageIndirect(&info);
}

std::vector<COLORREF> colors_of(HBITMAP bitmap) {
    std::vector<COLORREF> colors;
    auto surface = handheld::gdi::surface_of_bitmap(bitmap);
    // A handle without a surface gives an empty list, which a test sees as a wrong pixel count.
    if (!surface)
        return colors;
    for (int y = 0; y < surface->height(); ++y) {
        for (int x = 0; x < surface->width(); ++x)
            colors.push_back(surface->color_at(x, y));
    }
    return colors;
}

int bits_per_pixel_of(HBITMAP bitmap) {
    BITMAP b{};
    return GetObjectW(bitmap, sizeof b, &b) ? b.bmBitsPixel : 0;
}

SIZE size_of(HBITMAP bitmap) {
    BITMAP b{};
    if (!GetObjectW(bitmap, sizeof b, &b))
        return SIZE{0, 0};
    return SIZE{b.bmWidth, b.bmHeight};
}

const std::map<std::string, Fixture>& pillow_fixtures() {
    // Made on first use. If making them throws, the next call tries again.
    static const std::map<std::string, Fixture> fixtures = make_fixtures();
    return fixtures;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string read_host_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace media_test
