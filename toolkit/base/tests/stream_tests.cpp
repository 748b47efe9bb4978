/*
 * Checks the octet streams and what is built on them: integers, length-prefixed strings, text
 * files and device files. Readers are fed from literal octets, while writers go to an in-memory
 * recorder whose capacity a test can cut to force a short write. Failures are mostly read from the
 * stream, which keeps a list of error texts and answers ok() from its state, and not from return
 * values.
 */
#include <gtest/gtest.h>

#include "platform/testing/temp_device.h"
#include "toolkit/base/io/file.h"
#include "toolkit/base/io/memory_stream.h"
#include "toolkit/base/io/text_file.h"

namespace {

using handheld::testing::TempDevice;

MemoryOctetStreamIn stream_of(std::initializer_list<uint8_t> bytes) {
    return MemoryOctetStreamIn(std::vector<uint8_t>(bytes));
}

// Collects what is written, for the serialisers.
class Recorder : public OctetStreamOut {
  public:
    // Takes as many octets as room still allows and returns that count, so a caller sees a short
    // write once room runs out.
    uint32_t write_block(const void* buffer, uint32_t n) override {
        auto* p = static_cast<const uint8_t*>(buffer);
        uint32_t count = std::min(n, room);
        bytes.insert(bytes.end(), p, p + count);
        room -= count;
        return count;
    }
    uint32_t size() override { return static_cast<uint32_t>(bytes.size()); }
    // Output can only be appended, so seeking is refused and the position equals the size.
    bool seek(uint32_t) override { return false; }
    uint32_t tell() override { return size(); }
    std::vector<uint8_t> bytes;
    uint32_t room = UINT32_MAX;
};

TEST(Integers, ReadLittleEndianAndRecordShortReads) {
    auto three = stream_of({1, 2, 3});
    EXPECT_EQ(Stream::read_integer(three, 3), 0x030201u);
    EXPECT_TRUE(three.ok());
    auto short_stream = stream_of({1});
    // A short read gives 0, not the octet that did arrive, so callers must look at ok() to tell it
    // from a stored zero.
    EXPECT_EQ(Stream::read_integer(short_stream, 2), 0u);
    EXPECT_EQ(short_stream.errors(),
              std::vector<std::wstring>{L"Stream::read_integer - can't read some octets"});
    auto any = stream_of({1, 2, 3, 4, 5});
    EXPECT_EQ(Stream::read_integer(any, 5), 0u);
    EXPECT_EQ(any.errors(), std::vector<std::wstring>{L"Stream::read_integer - asked too much"});
}

TEST(Integers, WriteRecordsAShortWrite) {
    Recorder out;
    // The three low octets go out lowest first and the top one, 0x11, is dropped.
    Stream::write_integer(out, 0x11223344, 3);
    EXPECT_EQ(out.bytes, (std::vector<uint8_t>{0x44, 0x33, 0x22}));
    out.room = 1;
    Stream::write_integer(out, 7, 2);
    EXPECT_FALSE(out.ok());
}

TEST(IntegersDeathTest, WritingMoreThanFourOctetsIsFatal) {
    TempDevice device;
    Recorder out;
    // The check runs in a child process, which must end with exit code 3. GoogleTest runs suites
    // whose names end in DeathTest before the others.
    EXPECT_EXIT(Stream::write_integer(out, 1, 5), testing::ExitedWithCode(3), "");
}

TEST(OctetStrings, LengthPrefixSwitchesAt246Octets) {
    // Each unit takes two octets. 122 units make 244, which fits the single prefix octet; 123 make
    // 246, written as 0xF6 (245 + 1, so one length octet follows) and then the length 0xF6. 40000
    // units make 80000 octets, too many for a two-octet length.
    for (size_t units : {0u, 1u, 122u, 123u, 40000u}) {
        std::wstring text(units, L'\u0416');
        Recorder out;
        write_octet_string(out, text);
        if (units == 122) {
            EXPECT_EQ(out.bytes[0], 244);
        }
        if (units == 123) {
            EXPECT_EQ(out.bytes[0], 0xF6);
            EXPECT_EQ(out.bytes[1], 0xF6);
        }
        MemoryOctetStreamIn in(out.bytes);
        EXPECT_EQ(read_octet_string(in), text) << units;
        EXPECT_TRUE(in.ok());
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(OctetStrings, ALengthPastTheStreamIsRefusedWithoutReading) {
    // 245 + 4, then a length of 0x7FFFFFFF octets, then two octets of text.
    auto in = stream_of({0xF9, 0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00});
    EXPECT_EQ(read_octet_string(in), L"");
    EXPECT_FALSE(in.ok());
    // 0xFB is 245 + 6, a length of six octets, more than read_integer accepts. Only the first
    // error is compared, as others may follow it.
    auto too_wide = stream_of({0xFB, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(read_octet_string(too_wide), L"");
    EXPECT_EQ(too_wide.errors().front(), L"Stream::read_integer - asked too much");
}

TEST(TextFiles, Utf16AfterTheMarkAnsiOtherwise) {
    auto utf16 = stream_of({0xFF, 0xFE, 0x41, 0x00});
    EXPECT_EQ(read_text_file(utf16, INT32_MAX), L"A");
    // Five octets cannot be whole UTF-16 units, so the text is read as ANSI, mark and zero octet
    // included. The explicit length 5 keeps the expected string from ending at that zero.
    auto odd = stream_of({0xFF, 0xFE, 0x41, 0x00, 0x42});
    EXPECT_EQ(read_text_file(odd, INT32_MAX), std::wstring(L"\u00FF\u00FEA\u0000B", 5));
    auto ansi = stream_of({'h', 0xE9});
    EXPECT_EQ(read_text_file(ansi, INT32_MAX), L"h\u00E9");
    auto capped = stream_of({'a', 'b', 'c', 'd'});
    EXPECT_EQ(read_text_file(capped, 3), L"abc");
    // 0x00E9 exists in the ANSI code page and becomes one byte; 0x0416 does not and becomes a
    // question mark.
    auto narrow_of_utf16 = stream_of({0xFF, 0xFE, 0xE9, 0x00, 0x16, 0x04});
    EXPECT_EQ(read_text_file_narrow(narrow_of_utf16, INT32_MAX), "\xE9?");
}

TEST(Files, ModesCreateEmptyAppendAndShareForReadingOnly) {
    TempDevice device;
    device.write_file(L"\\d\\f.bin", "old text");
    {
        // Mode 2 keeps the old text and writes after it, or creates the file; mode 1 starts from
        // empty. The inner scopes close each file before the device reads it back.
        File append(L"\\d\\f.bin", 2);
        ASSERT_TRUE(append.ok());
        EXPECT_EQ(append.write_block("+", 1), 1u);
        // The writer shares reading, but a reader that does not share writing cannot open.
        File reader(L"\\d\\f.bin", 0);
        EXPECT_FALSE(reader.ok());
        File second_writer(L"\\d\\f.bin", 1);
        EXPECT_FALSE(second_writer.ok());
        EXPECT_EQ(second_writer.errors(), std::vector<std::wstring>{L"can't open file"});
        EXPECT_EQ(second_writer.write_block("x", 1), 0u);
    }
    EXPECT_EQ(device.read_file(L"\\d\\f.bin"), "old text+");
    {
        File created(L"\\d\\new.bin", 2);
        EXPECT_TRUE(created.ok());
    }
    EXPECT_TRUE(device.exists(L"\\d\\new.bin"));
    {
        File emptied(L"\\d\\f.bin", 1);
        EXPECT_EQ(emptied.write_block("ab", 2), 2u);
    }
    EXPECT_EQ(device.read_file(L"\\d\\f.bin"), "ab");
    File missing(L"\\d\\none.bin", 0);
    EXPECT_FALSE(missing.ok());
}

TEST(Files, PositionsSkipsAndTruncation) {
    TempDevice device;
    device.write_file(L"\\Program Files\\ZirkRemote\\data.bin", "0123456789");
    // The %app_path% prefix expands to the folder written just above, and a forward slash works as
    // a separator.
    File file(L"%app_path%/data.bin", 3);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.size(), 10u);
    EXPECT_EQ(file.read(nullptr, 0), 0u);
    // skip returns the distance moved. The position runs 4, then 7 after the read, then 5; from 8
    // only two of the ten octets remain.
    EXPECT_EQ(file.skip(4), 4);
    EXPECT_EQ(file.tell(), 4u);
    char buffer[3];
    EXPECT_EQ(file.read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "456");
    EXPECT_EQ(file.skip(-2), -2);
    EXPECT_TRUE(file.seek(8));
    EXPECT_EQ(file.read(buffer, 3), 2u);
    EXPECT_TRUE(file.truncate(5));
    EXPECT_EQ(file.size(), 5u);
}

} // namespace
