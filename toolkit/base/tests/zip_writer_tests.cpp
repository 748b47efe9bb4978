/*
 * Checks the CRC-32 code and ZipWriter against independent implementations: Python's zlib and
 * zipfile, and the unzip command. The archive tests write files on a temporary device, add them by
 * path, call `finish`, and then have the outside tools and ZipReader read the result. Between them
 * they pin down that entries are stored uncompressed under the bare file name, and that a source
 * which cannot be read still leaves a valid, empty entry.
 */
#include <gtest/gtest.h>

#include "platform/kernel/files.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/tests/test_support.h"
#include "toolkit/base/zip/crc32.h"
#include "toolkit/base/zip/zip_reader.h"
#include "toolkit/base/zip/zip_writer.h"

namespace {

using handheld::testing::TempDevice;
using toolkit_test::run;
using toolkit_test::shell_quoted;

TEST(Crc32, MatchesPythonsZlibOverAssortedData) {
    EXPECT_EQ(crc32_of("abc", 3), 0x352441C2u);
    EXPECT_EQ(crc32_of("", 0), 0u);
    std::string data;
    for (int i = 0; i < 10000; ++i) {
        // The largest product, 9999 * 7919, fits an int; the cast keeps the low 8 bits, which
        // spreads the data over many byte values.
        data.push_back(static_cast<char>((i * 7919) >> 3));
    }
    TempDevice device;
    device.write_file(L"\\data.bin", data);
    auto reference = run("/usr/bin/python3 -c \"import zlib,sys; print(zlib.crc32(open(sys.argv[1],"
                         "'rb').read()))\" " +
                         shell_quoted(device.host_path(L"\\data.bin").string()));
    // This must stop the test on failure, because `std::stoul` throws when the output is not a
    // number.
    ASSERT_EQ(reference.status, 0) << reference.output;
    EXPECT_EQ(file_crc32(L"\\data.bin"), std::stoul(reference.output));
    Crc32 pieces;
    // Cutting the data at an uneven place shows that the running state carries over between
    // updates.
    pieces.update(data.data(), 4321);
    pieces.update(data.data() + 4321, data.size() - 4321);
    EXPECT_EQ(pieces.value(), std::stoul(reference.output));
    // A missing file gives 0, the same as empty data, so the result alone cannot tell the two
    // apart.
    EXPECT_EQ(file_crc32(L"\\missing.bin"), 0u);
}

class ZipWriting : public testing::Test {
  protected:
    std::string host(const wchar_t* path) { return device_.host_path(path).string(); }
    TempDevice device_;
};

TEST_F(ZipWriting, ArchivesPassUnzipAndZipfileAndReadBack) {
    device_.write_file(L"\\in\\a.txt", "abc");
    device_.write_file(L"\\in\\b.bin", "");
    std::string big;
    for (int i = 0; i < 9000; ++i) {
        big.push_back(static_cast<char>(i * 31));
    }
    device_.write_file(L"\\in\\sub\\c.dat", big);
    {
        // The inner scope destroys the writer before other programs open the archive.
        ZipWriter writer(L"\\out.zip");
        writer.add_file(L"\\in\\a.txt");
        writer.add_file(L"\\in\\b.bin");
        writer.add_file(L"\\in\\sub\\c.dat");
        writer.finish();
    }
    std::string archive = shell_quoted(host(L"\\out.zip"));
    auto tested = run("unzip -t " + archive);
    EXPECT_EQ(tested.status, 0) << tested.output;
    // zipfile reads the central directory at the archive's end, while ZipReader further down walks
    // the local headers, so both records of each entry get checked. The printed compress type 0
    // means stored.
    auto listed = run("/usr/bin/python3 -c \"import zipfile,sys,zlib\n"
                      "z = zipfile.ZipFile(sys.argv[1])\n"
                      "assert z.testzip() is None\n"
                      "for i in z.infolist():\n"
                      "    d = z.read(i)\n"
                      "    assert zlib.crc32(d) == i.CRC\n"
                      "    print(i.filename, i.file_size, i.compress_type, '%08x' % i.CRC)\" " +
                      archive);
    ASSERT_EQ(listed.status, 0) << listed.output;
    char big_crc[16];
    // The expected checksum comes from `crc32_of`, but the script has already compared the listed
    // CRC with zlib's own.
    snprintf(big_crc, sizeof big_crc, "%08x", crc32_of(big.data(), big.size()));
    // The folders `\in` and `\in\sub` are gone from the names. An empty file has CRC 0.
    EXPECT_EQ(listed.output, "a.txt 3 0 352441c2\nb.bin 0 0 00000000\nc.dat 9000 0 " +
                                 std::string(big_crc) + "\n");

    ZipReader reader(L"\\out.zip");
    EXPECT_EQ(reader.next_entry(), L"a.txt");
    char text[3];
    EXPECT_EQ(reader.read(text, 3), 3u);
    EXPECT_EQ(std::string(text, 3), "abc");
    EXPECT_EQ(reader.next_entry(), L"b.bin");
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_EQ(reader.next_entry(), L"c.dat");
    EXPECT_EQ(reader.size(), 9000u);
    // After the last entry comes the central directory, which is no local header, so the scan
    // ends.
    EXPECT_EQ(reader.next_entry(), L"");
}

TEST_F(ZipWriting, AnEmptyArchiveIsOneEndRecord) {
    {
        ZipWriter writer(L"\\empty.zip");
        writer.finish();
    }
    std::string bytes = device_.read_file(L"\\empty.zip");
    // The end record is a 4-byte signature and 18 bytes of counts, sizes, offset and comment
    // length, all zero here: 22 bytes. Explicit lengths are needed for the NULs.
    EXPECT_EQ(bytes, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    auto listed = run("/usr/bin/python3 -c \"import zipfile,sys; "
                      "print(len(zipfile.ZipFile(sys.argv[1]).infolist()))\" " +
                      shell_quoted(host(L"\\empty.zip")));
    EXPECT_EQ(listed.output, "0\n");
}

TEST_F(ZipWriting, SameNamesFromTwoFoldersAndUnreadableSourcesStayConsistent) {
    device_.write_file(L"\\x\\same.txt", "first");
    device_.write_file(L"\\y\\same.txt", "second!");
    {
        ZipWriter writer(L"\\dup.zip");
        writer.add_file(L"\\x\\same.txt");
        writer.add_file(L"\\y\\same.txt");
        // A source that does not exist is not left out: it becomes an entry with its name and no
        // data.
        writer.add_file(L"\\nowhere\\gone.txt");
        writer.finish();
    }
    // Reading by the info object instead of the name gives each of the two `same.txt` entries its
    // own data; a lookup by name would find just one of them.
    auto listed = run("/usr/bin/python3 -c \"import zipfile,sys\n"
                      "z = zipfile.ZipFile(sys.argv[1])\n"
                      "assert z.testzip() is None\n"
                      "print([(i.filename, z.read(i)) for i in z.infolist()])\" " +
                      shell_quoted(host(L"\\dup.zip")));
    EXPECT_EQ(listed.output,
              "[('same.txt', b'first'), ('same.txt', b'second!'), ('gone.txt', b'')]\n")
        << listed.output;
}

// A source that exists but cannot be opened (another handle shares nothing) is seen with its
// size and copied as nothing: the header must describe what was written, not what was seen.
TEST_F(ZipWriting, AHeaderDescribesTheBytesActuallyCopied) {
    device_.write_file(L"\\locked.txt", "0123456789");
    device_.write_file(L"\\after.txt", "after");
    // Share mode 0 refuses other opens for as long as this handle lives, so it is closed only
    // after the archive is finished.
    HANDLE holder = CreateFileW(L"\\locked.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the lock the writer could copy the file and the test would prove nothing.
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    {
        ZipWriter writer(L"\\locked.zip");
        writer.add_file(L"\\locked.txt");
        writer.add_file(L"\\after.txt");
        writer.finish();
    }
    CloseHandle(holder);
    auto tested = run("unzip -t " + shell_quoted(host(L"\\locked.zip")));
    EXPECT_EQ(tested.status, 0) << tested.output;
    ZipReader reader(L"\\locked.zip");
    EXPECT_EQ(reader.next_entry(), L"locked.txt");
    // The file holds 10 bytes, but none were copied. A header claiming 10 would send the reader
    // past the start of the next header, and after.txt would not be found.
    EXPECT_EQ(reader.size(), 0u);
    EXPECT_EQ(reader.next_entry(), L"after.txt");
}

} // namespace
