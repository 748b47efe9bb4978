// Throughput of the toolkit's inflater and PNG decoder beside zlib and libpng on the same data.
// Inflate figures count output bytes per second; decode figures count RGBA output bytes.
#include <benchmark/benchmark.h>

#include <png.h>
#include <random>
#include <string>
#include <zlib.h>

#include "toolkit/base/png/inflate.h"
#include "toolkit/base/png/png_decoder.h"
#include "toolkit/base/png/read_png.h"
#include "toolkit/base/png/tests/libpng_reference.h"
#include "toolkit/base/png/tests/zlib_reference.h"

namespace {

using png_test::Bytes;

// Adds up the bytes instead of storing them, so the toolkit's inflate figure includes almost no
// cost for output, while the sum still depends on each byte.
struct CountingSink : toolkit::ImageSink {
    int put(std::uint8_t byte) override {
        sum += byte;
        return 1;
    }
    std::uint64_t sum = 0;
};

// The fixed seed makes the same text on each run, so figures can be compared. Eight words repeated
// in random order compress well through back references.
Bytes text_data() {
    static const char* const words[] = {"remote ", "button ", "infrared ", "panel ",
                                        "skin ",   "learn ",  "send ",     "TV\n"};
    std::mt19937 rng(1);
    Bytes text;
    // The size is tested between words, so the text can pass 1 MiB by up to 8 bytes: the longest
    // word has 9 and may start at the last free byte.
    while (text.size() < (1u << 20))
        for (const char* c = words[rng() % 8]; *c; ++c)
            text.push_back(static_cast<std::uint8_t>(*c));
    return text;
}

// A 512 x 512 picture: smooth gradients with a little noise, like a skin's bitmaps.
Bytes picture_rgba() {
    std::mt19937 rng(2);
    Bytes rgba;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Red rises by one every two columns, plus noise of 0 to 3. Near the right edge the
            // cast wraps: x = 511 with noise 3 gives 258, stored as 2.
            rgba.push_back(static_cast<std::uint8_t>(x / 2 + rng() % 4));
            rgba.push_back(static_cast<std::uint8_t>(y / 2 + rng() % 4));
            rgba.push_back(static_cast<std::uint8_t>((x + y) / 4));
            // The left half is opaque and the right half has alpha from 128 to 135, so the alpha
            // channel holds both a constant and a noisy area.
            rgba.push_back(static_cast<std::uint8_t>(x < 256 ? 255 : 128 + rng() % 8));
        }
    return rgba;
}

// Bytes without a pattern hardly compress, which makes this the case with next to no matches to
// copy.
Bytes random_data() {
    std::mt19937 rng(3);
    Bytes data(256 * 1024);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(rng());
    return data;
}

// A fresh sink per iteration starts the sum at 0. DoNotOptimize keeps the result and sum alive, or
// the compiler could drop work whose outcome nobody reads.
void inflate_toolkit(benchmark::State& state, const Bytes& stream, std::size_t output_size) {
    for (auto _ : state) {
        CountingSink sink;
        const int result =
            toolkit::inflate(sink, static_cast<std::uint32_t>(stream.size()), stream.data());
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(sink.sum);
    }
    // The rate counts inflated bytes, not compressed ones, so a stream's compression ratio does
    // not distort the comparison.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * output_size));
}

void inflate_zlib(benchmark::State& state, const Bytes& stream, std::size_t output_size) {
    // Allocated once outside the timed loop, so the zlib figure covers writing the output but not
    // getting memory for it.
    Bytes out(output_size);
    for (auto _ : state) {
        // uncompress takes the buffer's capacity in this variable and overwrites it with the
        // length produced, so it must be set again for each iteration.
        uLongf length = static_cast<uLongf>(out.size());
        const int result =
            uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size()));
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * output_size));
}

// The decoder is built inside the loop, so its set-up and pixel storage are part of the measured
// time.
void decode_toolkit(benchmark::State& state, const Bytes& file, std::size_t rgba_size) {
    for (auto _ : state) {
        toolkit::PngDecoder decoder;
        toolkit::read_png(decoder, std::span<const std::uint8_t>(file));
        benchmark::DoNotOptimize(decoder.pixels().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rgba_size));
}

// The returned image is made and destroyed in each iteration, which puts its allocation in the
// timing as on the toolkit side.
void decode_libpng(benchmark::State& state, const Bytes& file, std::size_t rgba_size) {
    for (auto _ : state) {
        auto image = png_test::read_png_with_libpng(file);
        benchmark::DoNotOptimize(image);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rgba_size));
}

// Encodes the same test picture in the PNG colour type asked for: 6 keeps RGBA, 2 drops alpha, and
// another value stores one byte per pixel. libpng writes the file, so the input does not depend on
// toolkit code.
Bytes picture_file(int colour_type, bool interlaced) {
    const Bytes rgba = picture_rgba();
    png_test::PngImageSpec spec;
    spec.width = spec.height = 512;
    spec.colour_type = colour_type;
    spec.bit_depth = 8;
    spec.interlaced = interlaced;
    spec.filters = PNG_ALL_FILTERS;
    std::vector<Bytes> rows;
    // All 256 entries are filled because the indices are red bytes and can take any 8-bit value.
    // Entry 10, for example, is (10, 245, 5).
    if (colour_type == 3)
        for (int i = 0; i < 256; ++i)
            spec.palette.insert(spec.palette.end(),
                                {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                 static_cast<std::uint8_t>(i / 2)});
    for (int y = 0; y < 512; ++y) {
        Bytes row;
        for (int x = 0; x < 512; ++x) {
            // Four bytes per pixel in row order: x = 3, y = 1 gives pixel 515 and byte offset
            // 2060.
            const std::uint8_t* p = &rgba[(y * 512 + x) * 4];
            if (colour_type == 6)
                row.insert(row.end(), p, p + 4);
            else if (colour_type == 2)
                row.insert(row.end(), p, p + 3);
            else
                row.push_back(p[0]);
        }
        rows.push_back(row);
    }
    return png_test::write_png_with_libpng(spec, rows);
}

// Prepares the inputs once, outside the timing. The streams and files are static because the
// registered lambdas refer to them after this function has returned.
void register_all() {
    struct InflateCase {
        std::string name;
        Bytes data;
    };
    static std::vector<InflateCase> inflate_cases;
    inflate_cases.push_back({"text", text_data()});
    inflate_cases.push_back({"picture", picture_rgba()});
    inflate_cases.push_back({"random", random_data()});
    // Registered benchmarks keep references: reserve so the vectors never move.
    static std::vector<Bytes> streams;
    streams.reserve(inflate_cases.size());
    for (const InflateCase& c : inflate_cases) {
        streams.push_back(png_test::zlib_compress(c.data, {}));
        const Bytes& stream = streams.back();
        // Captured by value, so the lambdas need only the compressed stream and not the original
        // data.
        const std::size_t size = c.data.size();
        benchmark::RegisterBenchmark(
            ("Inflate/" + c.name + "/toolkit").c_str(),
            [&stream, size](benchmark::State& s) { inflate_toolkit(s, stream, size); });
        benchmark::RegisterBenchmark(
            ("Inflate/" + c.name + "/zlib").c_str(),
            [&stream, size](benchmark::State& s) { inflate_zlib(s, stream, size); });
    }

    struct DecodeCase {
        std::string name;
        int colour_type;
        bool interlaced;
    };
    static std::vector<Bytes> files;
    // Has room for 8 files while 3 are added. Going beyond the reserve would move the elements and
    // leave earlier lambdas with dangling references.
    files.reserve(8);
    for (const DecodeCase& c : {DecodeCase{"rgba", 6, false}, DecodeCase{"rgb_adam7", 2, true},
                                DecodeCase{"palette", 3, false}}) {
        files.push_back(picture_file(c.colour_type, c.interlaced));
        const Bytes& file = files.back();
        // Equals 1,048,576 bytes and is used for every colour type, so rates compare by pixels
        // decoded and not by file layout.
        const std::size_t rgba_size = 512 * 512 * 4;
        benchmark::RegisterBenchmark(
            ("PngDecode/" + c.name + "/toolkit").c_str(),
            [&file, rgba_size](benchmark::State& s) { decode_toolkit(s, file, rgba_size); });
        benchmark::RegisterBenchmark(
            ("PngDecode/" + c.name + "/libpng").c_str(),
            [&file, rgba_size](benchmark::State& s) { decode_libpng(s, file, rgba_size); });
    }
}

} // namespace

int main(int argc, char** argv) {
    // Must come before RunSpecifiedBenchmarks, which runs only what is registered by then.
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
