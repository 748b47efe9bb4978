/*
 * Drives CFile against a temporary device that the fixture sets up for each test. A test seeds
 * files through the device or creates them with Open, works on them through CFile, and then
 * compares return values, positions and error causes. Stored bytes are read back through the
 * device once the CFile is closed, so they show what reached the file and not what the object
 * believes.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/classlib/file.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/testing/temp_device.h"

namespace {

using handheld::testing::TempDevice;

class CFileTest : public ::testing::Test {
  protected:
    // gtest constructs a new fixture for each test, so the device exists before the body runs and
    // goes away after the body's own CFile objects.
    TempDevice device;
};

TEST_F(CFileTest, OpenMissingFileFailsWithTheCause) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(L"\\missing.qdv", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(error.m_strFileName, L"\\missing.qdv");
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_FALSE(file.Open(L"\\no folder\\x.cfg", CFile::modeRead)); // no exception object
    // An empty name is refused as well; just the return value is checked here, not the cause left
    // in error.
    EXPECT_FALSE(file.Open(L"", CFile::modeRead, &error));
    // Calls on a file that is not open do nothing.
    char byte;
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.Seek(0, CFile::begin), -1);
    // Write and Close return nothing to compare, so the test asks no more than that they come
    // back.
    file.Write("x", 1);
    file.Close();
}

TEST_F(CFileTest, WriteThenReadBackWithShortReadAtTheEnd) {
    {
        CFile out;
        ASSERT_TRUE(out.Open(L"\\data.bin", CFile::modeCreate | CFile::modeWrite));
        out.Write("abcdef", 6);
        // Length and position both count the six bytes while the file is still open.
        EXPECT_EQ(out.GetLength(), 6u);
        EXPECT_EQ(out.GetPosition(), 6u);
    } // the destructor closes the file
    EXPECT_EQ(device.read_file(L"\\data.bin"), "abcdef");

    CFile in;
    // The file was created in lower case, so this open also shows that names ignore case.
    ASSERT_TRUE(in.Open(L"\\DATA.BIN", CFile::modeRead | CFile::typeBinary));
    char buffer[16] = {};
    EXPECT_EQ(in.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // After the first four of six bytes, a request for 10 gives the 2 that remain. The next one
    // gives 0, which is how a caller recognises the end.
    EXPECT_EQ(in.Read(buffer, 10), 2u); // short at the end
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(in.Read(buffer, 10), 0u);
    EXPECT_EQ(in.Read(buffer, 0), 0u);
}

TEST_F(CFileTest, CreateTruncatesUnlessNoTruncate) {
    device.write_file(L"\\keep.bin", "123456");
    device.write_file(L"\\cut.bin", "123456");
    CFile keep;
    // With modeNoTruncate the six bytes survive and the position starts at 0, so two written bytes
    // give ab3456 and not 123456ab.
    ASSERT_TRUE(
        keep.Open(L"\\keep.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(keep.GetLength(), 6u);
    keep.Write("ab", 2); // from the start
    keep.Close();
    EXPECT_EQ(device.read_file(L"\\keep.bin"), "ab3456");

    CFile cut;
    ASSERT_TRUE(cut.Open(L"\\cut.bin", CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(cut.GetLength(), 0u);
    cut.Close();
    EXPECT_EQ(device.read_file(L"\\cut.bin"), "");

    // modeNoTruncate does not require an existing file: a missing one is still created.
    CFile fresh;
    ASSERT_TRUE(
        fresh.Open(L"\\new.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    fresh.Close();
    EXPECT_TRUE(device.exists(L"\\new.bin"));
}

TEST_F(CFileTest, SeekFromEachOriginAndSetLength) {
    device.write_file(L"\\s.bin", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open(L"\\s.bin", CFile::modeReadWrite));
    // The rows run in order on one open file, so those from current build on the row before: 3,
    // then 3 + 2 = 5, then 5 - 1 = 4. With ten bytes, -2 from the end is 8, and 5 from the end is
    // 15, since a position past the end is allowed.
    struct Case {
        LONG offset;
        UINT from;
        LONG expected;
    } cases[] = {
        {3, CFile::begin, 3}, {2, CFile::current, 5}, {-1, CFile::current, 4}, {-2, CFile::end, 8},
        {0, CFile::end, 10},  {5, CFile::end, 15},    {0, CFile::begin, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file.Seek(c.offset, c.from), c.expected);
        EXPECT_EQ(file.GetPosition(), static_cast<DWORD>(c.expected));
    }
    file.Seek(4, CFile::begin);
    EXPECT_EQ(file.Seek(-5, CFile::current), -1); // before the start: refused, position kept
    EXPECT_EQ(file.GetPosition(), 4u);
    // An origin other than begin, current or end is refused with -1 too.
    EXPECT_EQ(file.Seek(0, 7), -1);
    // Still 10: the earlier seek to 15 moved the position without lengthening the file.
    EXPECT_EQ(file.SeekToEnd(), 10u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);

    // Cutting the file below the position pulls the position back to the new end, from 8 to 5.
    // Growing it to 7 afterwards leaves the position at 5.
    file.Seek(8, CFile::begin);
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    EXPECT_EQ(file.GetPosition(), 5u);
    file.SetLength(7);
    EXPECT_EQ(file.GetLength(), 7u);
    EXPECT_EQ(file.GetPosition(), 5u);
    file.Flush();
    file.Close();
    std::string bytes = device.read_file(L"\\s.bin");
    ASSERT_EQ(bytes.size(), 7u);
    // Just the five original bytes are compared; the content of the two added by growing is left
    // open.
    EXPECT_EQ(bytes.substr(0, 5), "01234");
}

TEST_F(CFileTest, ShareModesBetweenOpenFiles) {
    device.write_file(L"\\shared.cfg", "x");
    struct Case {
        UINT first;
        UINT second;
        bool second_opens;
    } cases[] = {
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyNone, CFile::modeWrite | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, true},
        {CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {CFile::modeRead | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {CFile::modeRead, CFile::modeRead, false}, // shareCompat is exclusive
        {CFile::modeRead | CFile::shareDenyRead, CFile::modeRead | CFile::shareDenyNone, false},
    };
    // Both files are local to the loop body and close before the next row, whose result a leftover
    // open file would otherwise decide.
    for (const auto& c : cases) {
        CFile first;
        ASSERT_TRUE(first.Open(L"\\shared.cfg", c.first));
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open(L"\\shared.cfg", c.second, &error) != 0, c.second_opens)
            << std::hex << c.first << " then " << c.second;
        if (!c.second_opens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
    }
}

TEST_F(CFileTest, NamesHandlesAndReopening) {
    ASSERT_TRUE(CreateDirectoryW(L"\\Devices", nullptr));
    CFile file;
    ASSERT_TRUE(file.Open(L"\\Devices\\TV.qdv", CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(file.GetFilePath(), L"\\Devices\\TV.qdv");
    EXPECT_EQ(file.GetFileName(), L"TV.qdv");
    CFileException error;
    // One object holds one file at a time. The name itself is fine: the same Open succeeds below,
    // once Close has run.
    EXPECT_FALSE(file.Open(L"\\other.bin", CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(file.GetFilePath(), L"\\Devices\\TV.qdv"); // the open file is kept
    HANDLE handle = file;
    EXPECT_EQ(handle, file.m_hFile);
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_TRUE(file.GetFilePath().IsEmpty());
    EXPECT_TRUE(file.Open(L"\\other.bin", CFile::modeCreate | CFile::modeWrite));
    file.Abort();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    file.Abort(); // twice is harmless
}

TEST_F(CFileTest, WritingAFileOpenedForReadingChangesNothing) {
    device.write_file(L"\\ro.bin", "abc");
    CFile file;
    ASSERT_TRUE(file.Open(L"\\ro.bin", CFile::modeRead));
    file.Write("zzz", 3);
    // Write has no return value, so a refusal shows in the last error, which must be read before
    // another call replaces it.
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    file.Close();
    EXPECT_EQ(device.read_file(L"\\ro.bin"), "abc");
}

} // namespace
