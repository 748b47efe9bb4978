/*
 * Checks ZipReader against archives made by the zip command, by Python's zipfile module and by
 * hand as byte arrays. The fixture puts source files on a temporary device, a shell command run in
 * their folder packs them into the device's root, and the reader then opens the result by its
 * device path. An empty name from `next_entry` means the scan is over, whether the archive ended,
 * was damaged or held an entry the reader does not handle. The damage tests skip the tools and
 * feed local headers straight from memory.
 */
#include <gtest/gtest.h>

#include "platform/testing/temp_device.h"
#include "toolkit/base/io/memory_stream.h"
#include "toolkit/base/tests/test_support.h"
#include "toolkit/base/zip/zip_reader.h"

namespace {

using handheld::testing::TempDevice;
using toolkit_test::run;
using toolkit_test::shell_quoted;

// The defaulted comparison lets a whole scan be checked against a literal list, in archive order.
struct Entry {
    std::wstring name;
    std::string data;
    bool operator==(const Entry&) const = default;
};

// Reads from the reader's current entry onward until `next_entry` gives an empty name, so a scan
// cut short by damage looks like a shorter list, not an error.
std::vector<Entry> scan(ZipReader& reader) {
    std::vector<Entry> entries;
    for (std::wstring name = reader.next_entry(); !name.empty(); name = reader.next_entry()) {
        std::string data(reader.size(), '\0');
        // A short read is reported but does not stop the scan; the bytes not filled stay NUL in
        // the collected entry.
        EXPECT_EQ(reader.read(data.data(), reader.size()), reader.size());
        entries.push_back({name, data});
    }
    return entries;
}

class ZipReading : public testing::Test {
  protected:
    void SetUp() override {
        device_.write_file(L"\\src\\readme.txt", "read me first\n");
        // The explicit length keeps the NUL inside the data: 2 control bytes, 10 of text, the NUL
        // and a final 0x01 make 14.
        device_.write_file(L"\\src\\dialogs.SKIN", std::string("\x21\x04skin bytes\0\x01", 14));
        device_.write_file(L"\\src\\big.txt", std::string(5000, 'z'));
    }
    std::string host(const wchar_t* path) { return device_.host_path(path).string(); }
    // Commands run inside \src, so `../a.zip` is `\a.zip` for the reader. The ASSERT leaves only
    // this helper: after a failed command the calling test goes on.
    void shell(const std::string& command) {
        auto result = run("cd " + shell_quoted(host(L"\\src")) + " && " + command);
        ASSERT_EQ(result.status, 0) << command << "\n" << result.output;
    }
    TempDevice device_;
};

TEST_F(ZipReading, StoredEntriesFromDebianZipWithAndWithoutExtraFields) {
    for (std::string options : {"-0", "-0 -X"}) {
        // The old archive has to go first, because zip updates an existing file instead of
        // starting anew. `-X` leaves out the extra fields, so the two rounds give different header
        // lengths before the data.
        shell("rm -f ../a.zip && zip -q " + options + " ../a.zip readme.txt dialogs.SKIN");
        ZipReader reader(L"\\a.zip");
        EXPECT_EQ(scan(reader), (std::vector<Entry>{{L"readme.txt", "read me first\n"},
                                                    {L"dialogs.SKIN",
                                                     std::string("\x21\x04skin bytes\0\x01", 14)}}))
            << options;
    }
}

TEST_F(ZipReading, FindIgnoresCaseAndATrailingSeparatorAndRewinds) {
    device_.write_file(L"\\src\\a", "A");
    device_.write_file(L"\\src\\skin", "S");
    shell("zip -q -0 ../b.zip a skin");
    ZipReader reader(L"\\b.zip");
    ASSERT_TRUE(reader.find(L"Skin"));
    char c = 0;
    // A successful `find` leaves the reader at the start of that entry's data, ready to read.
    EXPECT_EQ(reader.read(&c, 1), 1u);
    EXPECT_EQ(c, 'S');
    EXPECT_TRUE(reader.find(L"SKIN/"));
    // Entry `a` lies before `skin`, so finding it now takes a return to the start of the archive.
    EXPECT_TRUE(reader.find(L"a"));
    EXPECT_FALSE(reader.find(L"b"));
}

TEST_F(ZipReading, TheFirstDeflatedEntryEndsTheScan) {
    // 5000 equal bytes shrink well, so zip really deflates big.txt; the second command appends a
    // stored entry behind it.
    shell("zip -q -9 ../deflated.zip big.txt && zip -q -0 ../deflated.zip readme.txt");
    ZipReader reader(L"\\deflated.zip");
    EXPECT_EQ(reader.next_entry(), L"");
    // The stored entry is out of reach even by name, since `find` does not get past the deflated
    // one.
    EXPECT_FALSE(reader.find(L"readme.txt"));
}

TEST_F(ZipReading, StoredEntriesFromPythonZipfile) {
    shell("/usr/bin/python3 -c \"import zipfile\n"
          "with zipfile.ZipFile('../py.zip', 'w', zipfile.ZIP_STORED) as z:\n"
          "    z.write('readme.txt'); z.writestr('empty', b''); z.write('big.txt')\"");
    ZipReader reader(L"\\py.zip");
    auto entries = scan(reader);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (Entry{L"readme.txt", "read me first\n"}));
    // An entry without data still has a name, so it does not end the scan and big.txt follows it.
    EXPECT_EQ(entries[1], (Entry{L"empty", ""}));
    EXPECT_EQ(entries[2], (Entry{L"big.txt", std::string(5000, 'z')}));
}

// Entries streamed with a data descriptor carry sizes 0 in their local header: the entry reads
// as empty and the scan then meets its data where a header should be, and ends.
TEST_F(ZipReading, StreamedEntriesReadAsEmptyAndEndTheScan) {
    // Pipe offers neither `tell` nor `seek`, which makes zipfile treat the output as unseekable
    // and put the sizes behind the data.
    shell("/usr/bin/python3 -c \"import zipfile\n"
          "class Pipe:\n"
          "    def __init__(s, f): s.f = f\n"
          "    def write(s, b): return s.f.write(b)\n"
          "    def flush(s): s.f.flush()\n"
          "with open('../streamed.zip', 'wb') as f:\n"
          "    with zipfile.ZipFile(Pipe(f), 'w', zipfile.ZIP_STORED) as z:\n"
          "        z.writestr('first.txt', b'streamed data'); z.writestr('second.txt', b'x')\"");
    ZipReader python(L"\\streamed.zip");
    EXPECT_EQ(python.next_entry(), L"first.txt");
    EXPECT_EQ(python.size(), 0u);
    EXPECT_EQ(python.next_entry(), L"");

    // Debian's zip with forced data descriptors writes the sizes in the header as well, then a
    // descriptor after the data: that record is no local header, so the scan ends there.
    shell("zip -q -0 -fd - readme.txt big.txt > ../piped.zip");
    ZipReader piped(L"\\piped.zip");
    EXPECT_EQ(scan(piped), (std::vector<Entry>{{L"readme.txt", "read me first\n"}}));
}

TEST_F(ZipReading, ReadsAndSkipsStayInsideTheEntry) {
    shell("zip -q -0 -X ../c.zip big.txt readme.txt");
    ZipReader reader(L"\\c.zip");
    ASSERT_EQ(reader.next_entry(), L"big.txt");
    std::string buffer(100, '\0');
    // From 4990 only 10 of the 5000 bytes are left, so a request for 100 gives 10 and the next
    // gives 0.
    EXPECT_TRUE(reader.seek(4990));
    EXPECT_EQ(reader.read(buffer.data(), 100), 10u);
    EXPECT_EQ(reader.read(buffer.data(), 100), 0u);
    EXPECT_EQ(reader.tell(), 5000u);
    EXPECT_TRUE(reader.seek(10));
    // `skip` returns the signed distance really moved: 5000 - 10 = 4990 forward, then -5000 back
    // to the entry's start.
    EXPECT_EQ(reader.skip(100000), 4990);
    EXPECT_EQ(reader.skip(-100000), -5000);
    EXPECT_EQ(reader.tell(), 0u);
    EXPECT_EQ(reader.write_block("x", 1), 0u);
    // The read position is back at 0 here, yet the next header is found: moving on does not depend
    // on how much was read.
    EXPECT_EQ(reader.next_entry(), L"readme.txt");
    EXPECT_EQ(reader.entry_offset() + reader.size() + 0u <= device_.read_file(L"\\c.zip").size(),
              true);
}

TEST(ZipReadingDamage, HeadersThatLeaveTheArchiveEndTheScan) {
    TempDevice device;
    std::vector<uint8_t> header = {0x50, 0x4B, 0x03, 0x04, 10,  0,   0,   0,  0,
                                   0,    0,    0,    0,    0,   0,   0,   0,  0, // CRC
                                   5,    0,    0,    0,    5,   0,   0,   0,     // sizes 5 and 5
                                   1,    0,    0,    0,    'a', 'x', 'y', 'z'};
    // The entry claims 5 bytes; only 3 follow its name.
    ZipReader truncated(std::make_unique<MemoryOctetStreamIn>(header));
    // The header takes 30 bytes and the name 1, so data starts at 31 and would end at 36, but the
    // archive has 34 bytes.
    EXPECT_EQ(truncated.next_entry(), L"");
    // Sizes near 4 GiB would wrap the next header offset around to the start.
    auto wrapping = header;
    // Offsets 18 and 22 hold the compressed and uncompressed sizes, low byte first. Both become
    // 0xFFFFFFE2, and 31 + 0xFFFFFFE2 is 1 in 32-bit arithmetic, which would pass a plain check
    // against the archive's end.
    for (int i : {18, 22}) {
        wrapping[i] = 0xE2;
        wrapping[i + 1] = 0xFF;
        wrapping[i + 2] = 0xFF;
        wrapping[i + 3] = 0xFF;
    }
    ZipReader wraps(std::make_unique<MemoryOctetStreamIn>(wrapping));
    EXPECT_EQ(wraps.next_entry(), L"");
    // An extra field longer than what is left.
    auto extra = header;
    // Offset 28 is the low byte of the extra field's length, now 255.
    extra[28] = 0xFF;
    ZipReader long_extra(std::make_unique<MemoryOctetStreamIn>(extra));
    EXPECT_EQ(long_extra.next_entry(), L"");
    ZipReader missing(L"\\none.zip");
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.next_entry(), L"");
}

TEST(ZipReadingDamage, AnEarlierEntryIsStillFoundAfterTheScanMetDamage) {
    std::vector<uint8_t> bytes = {0x50, 0x4B, 0x03, 0x04, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,   0,
                                  0,    0,    1,    0,    0,  0, 1, 0, 0, 0, 1, 0, 0, 0, 'a', 'A'};
    // Only 6 bytes of a second header follow the complete 32-byte entry `a`, so the search for `b`
    // runs into the cut before the search for `a` begins.
    std::vector<uint8_t> cut = {0x50, 0x4B, 0x03, 0x04, 10, 0};
    bytes.insert(bytes.end(), cut.begin(), cut.end());
    ZipReader reader(std::make_unique<MemoryOctetStreamIn>(bytes));
    EXPECT_FALSE(reader.find(L"b"));
    EXPECT_TRUE(reader.find(L"a"));
}

} // namespace
