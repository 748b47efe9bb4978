// Damaged zlib streams must fail cleanly; streams zlib accepts must give zlib's bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <zlib.h>

#include "toolkit/base/png/inflate.h"

namespace {

// Keeps the output for the comparison with zlib and accepts each byte, so a failure comes from the
// inflater and not from the sink.
struct CollectingSink : toolkit::ImageSink {
    int put(std::uint8_t byte) override {
        bytes.push_back(byte);
        return 1;
    }
    std::vector<std::uint8_t> bytes;
};

bool zlib_decode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    std::uint8_t buffer[16384];
    int result = Z_OK;
    // Output is appended before the result is tested, so the last, partly filled buffer counts
    // too. Truncated input ends the loop with Z_BUF_ERROR, which is then reported as false.
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    } while (result == Z_OK);
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CollectingSink sink;
    const int result = toolkit::inflate(sink, static_cast<std::uint32_t>(size), data);
    std::vector<std::uint8_t> expected;
    // The check runs one way: if zlib refuses the stream, the toolkit's result is not judged, and
    // the run only shows that inflate returns.
    if (zlib_decode(data, size, expected) && (result != 1 || sink.bytes != expected))
        std::abort();
    return 0;
}
