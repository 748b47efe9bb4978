/*
 * Exercises the handheld's file calls against a temporary device: reading, writing and seeking,
 * creation modes, sharing between handles, deleting and moving, attributes, searches, time stamps,
 * mappings and stream devices. Each test works through the public calls and then checks both the
 * result and GetLastError, often looking at the stored content through the TempDevice as well. The
 * helpers open, read_all and write shorten the common calls; they make no other call after the one
 * they wrap, so its last error can still be read. Handles are closed before content is checked or
 * a file is deleted, because an open handle can refuse both.
 */
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/timing.h"
#include "platform/testing/temp_device.h"

using handheld::testing::TempDevice;

namespace {

HANDLE open(const wchar_t* name, DWORD access, DWORD share, DWORD creation) {
    return CreateFileW(name, access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads from the current position, not from the start. A failed read ends the loop just as the end
// of the file does, so an unreadable handle gives an empty string.
std::string read_all(HANDLE file) {
    std::string out;
    char buffer[7]; // odd size on purpose: reads continue where they stopped
    DWORD got = 0;
    // Eight bytes arrive as 7, then 1, then a successful read of 0 that ends the loop.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        out.append(buffer, got);
    return out;
}

// A short write counts as a failure, even when the call itself reports success.
bool write(HANDLE file, std::string_view bytes) {
    DWORD done = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
           done == bytes.size();
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own device.
class KernelFiles : public ::testing::Test {
  protected:
    TempDevice device;
};

TEST_F(KernelFiles, WritesReadsSeeksAndTruncates) {
    HANDLE file = open(L"\\data.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    ASSERT_TRUE(write(file, "Hello, handheld"));
    EXPECT_EQ(GetFileSize(file, nullptr), 15u);

    EXPECT_EQ(SetFilePointer(file, 7, nullptr, FILE_BEGIN), 7u);
    EXPECT_EQ(read_all(file), "handheld");
    // The read before left the position at the end, 15, so going back 8 lands on 7 again.
    EXPECT_EQ(SetFilePointer(file, -8, nullptr, FILE_CURRENT), 7u);
    ASSERT_TRUE(write(file, "H"));
    // 15 - 3 = 12, which is where `eld` begins; the one-byte write above replaced a byte and did
    // not change the length.
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 12u);
    EXPECT_EQ(read_all(file), "eld");

    // Reading at the end succeeds with nothing read.
    char byte = 0;
    // Starts at a value the read cannot produce, so the check below shows that zero was really
    // stored.
    DWORD got = 99;
    EXPECT_TRUE(ReadFile(file, &byte, 1, &got, nullptr));
    EXPECT_EQ(got, 0u);

    // Seeking before the start fails and leaves the position.
    EXPECT_EQ(SetFilePointer(file, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    // Moving by 0 from the current position is the way to ask where it is.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 15u);

    // Cut at 5, then extend past the end with a gap of zeros.
    SetFilePointer(file, 5, nullptr, FILE_BEGIN);
    // The file ends at the current position, so the seek before it decides the new length.
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_EQ(GetFileSize(file, nullptr), 5u);
    // Moving past the end does not lengthen the file; the write at 8 does, giving 9 bytes with
    // zeros at 5 to 7.
    SetFilePointer(file, 8, nullptr, FILE_BEGIN);
    ASSERT_TRUE(write(file, "!"));
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_TRUE(CloseHandle(file));
    // The explicit length is needed, since the literal would otherwise end at its first zero.
    EXPECT_EQ(device.read_file(L"\\data.bin"), std::string("Hello\0\0\0!", 9));

    // A closed handle is no handle.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ReadFile(file, &byte, 1, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(KernelFiles, HighPartOfThePositionAndSize) {
    HANDLE file = open(L"\\big.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    LONG high = 1;
    // The position is 1 * 2^32 + 16; the low half is returned and the high half goes through the
    // pointer.
    EXPECT_EQ(SetFilePointer(file, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    // The high part is both input and output: it must be 0 here for a move by nothing, and it
    // comes back as 1.
    high = 0;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_CURRENT), 16u);
    EXPECT_EQ(high, 1);
    DWORD size_high = 7;
    // The position lies beyond 4 GB, yet the size stays 0 because nothing was written.
    EXPECT_EQ(GetFileSize(file, &size_high), 0u);
    EXPECT_EQ(size_high, 0u);
    CloseHandle(file);
}

TEST_F(KernelFiles, CreationDispositions) {
    device.write_file(L"\\old.txt", "old");
    struct Case {
        const wchar_t* name;
        DWORD creation;
        bool opens;
        // Checked for successful opens too: OPEN_ALWAYS and CREATE_ALWAYS succeed on an existing
        // file and still leave ERROR_ALREADY_EXISTS, which is how a caller learns that it was
        // there.
        DWORD error;
        // Null means that no such file may exist afterwards.
        const char* content_after;
    } cases[] = {
        {L"\\old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        {L"\\old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
        {L"\\old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        {L"\\old.txt", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {L"\\old.txt", TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
        {L"\\new.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {L"\\new.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {L"\\new.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {L"\\new.txt", CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        {L"\\new.txt", CREATE_NEW, true, ERROR_SUCCESS, ""},
        {L"\\missing\\new.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
        {L"\\new.txt", 0, false, ERROR_INVALID_PARAMETER, nullptr},
    };
    for (const auto& c : cases) {
        // Puts both names back to the same state before each row, so a row does not depend on what
        // an earlier one created or emptied.
        device.write_file(L"\\old.txt", "old");
        DeleteFileW(L"\\new.txt");
        HANDLE file = open(c.name, GENERIC_READ | GENERIC_WRITE, 0, c.creation);
        SCOPED_TRACE(testing::Message() << "creation " << c.creation);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        // Closed before the content is read, since the handle was opened without sharing.
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        if (c.content_after)
            EXPECT_EQ(device.read_file(c.name), c.content_after);
        else
            EXPECT_FALSE(device.exists(c.name));
    }
}

// Both handles share reading and writing, so the second open is not refused for sharing and the
// failures come from the access each handle asked for.
TEST_F(KernelFiles, AccessIsCheckedPerHandle) {
    device.write_file(L"\\a.txt", "abc");
    HANDLE reader =
        open(L"\\a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_FALSE(write(reader, "x"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SetEndOfFile(reader));
    HANDLE writer =
        open(L"\\a.txt", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    char buffer[4];
    DWORD got = 0;
    EXPECT_FALSE(ReadFile(writer, buffer, 4, &got, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(reader);
    CloseHandle(writer);
    // Opening a folder as a file is refused.
    EXPECT_EQ(open(L"\\", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// The check goes both ways: the second access must be allowed by the first share, and the first
// access by the second share. A reader sharing only reads refuses a writer, and a writer sharing
// everything still blocks a reader that shares only reads. A handle with access 0 conflicts with
// nothing, even without sharing.
TEST_F(KernelFiles, ShareModesHoldBetweenHandles) {
    constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = R | W;
    constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SRW = SR | SW;
    struct Case {
        DWORD first_access, first_share, second_access, second_share;
        bool second_opens;
    } cases[] = {
        {R, SR, R, SR, true},   {R, SR, W, SRW, false},  {R, 0, R, SRW, false},
        {W, SR, R, SRW, true},  {W, SRW, R, SR, false},  {W, SRW, R, SRW, true},
        {W, SW, W, SW, true},   {RW, 0, 0, 0, true},     {0, 0, RW, 0, true},
        {R, SRW, RW, SR, true}, {RW, SRW, R, SR, false}, {W, 0, W, SRW, false},
    };
    device.write_file(L"\\shared.txt", "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first_access << "/" << c.first_share << " then "
                                        << c.second_access << "/" << c.second_share);
        HANDLE first = open(L"\\shared.txt", c.first_access, c.first_share, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        // Spelled in capitals to show that sharing belongs to the file and not to the name it was
        // opened by.
        HANDLE second = open(L"\\SHARED.TXT", c.second_access, c.second_share, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.second_opens);
        if (second == INVALID_HANDLE_VALUE)
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        else
            CloseHandle(second);
        CloseHandle(first);
    }
    // Once the first handle is closed the file opens again.
    HANDLE only = open(L"\\shared.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    HANDLE refused = open(L"\\shared.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_EQ(refused, INVALID_HANDLE_VALUE);
    CloseHandle(only);
    HANDLE again = open(L"\\shared.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

// Sharing has to be checked before the file is emptied; in the other order the open would fail and
// the content would be gone all the same.
TEST_F(KernelFiles, ARefusedCreateAlwaysLeavesTheContent) {
    device.write_file(L"\\keep.txt", "precious");
    HANDLE holder = open(L"\\keep.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_EQ(open(L"\\keep.txt", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(holder);
    EXPECT_EQ(device.read_file(L"\\keep.txt"), "precious");
}

TEST_F(KernelFiles, OpenFilesCannotBeDeletedOrMoved) {
    device.write_file(L"\\busy.txt", "x");
    // Sharing reads and writes does not include deleting, so both DeleteFileW and MoveFileW are
    // refused until the handle is closed.
    HANDLE holder =
        open(L"\\busy.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_FALSE(DeleteFileW(L"\\busy.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFileW(L"\\busy.txt", L"\\moved.txt"));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(holder);
    EXPECT_TRUE(MoveFileW(L"\\busy.txt", L"\\moved.txt"));
    EXPECT_TRUE(DeleteFileW(L"\\MOVED.txt"));
    EXPECT_FALSE(device.exists(L"\\moved.txt"));
}

TEST_F(KernelFiles, DeleteCopyAndMoveReportTheHandheldsErrors) {
    device.write_file(L"\\Docs\\a.txt", "alpha");
    device.write_file(L"\\Docs\\b.txt", "beta");

    EXPECT_FALSE(DeleteFileW(L"\\Docs\\none.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing folder and a missing file in an existing folder are told apart by the error.
    EXPECT_FALSE(DeleteFileW(L"\\Nowhere\\none.txt"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(L"\\Docs"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // TRUE asks the copy to fail if the target exists, so `b.txt` must keep its content.
    EXPECT_FALSE(CopyFileW(L"\\Docs\\a.txt", L"\\Docs\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(device.read_file(L"\\Docs\\b.txt"), "beta");
    // The target is spelled differently from the file on disk; it must overwrite `b.txt` and not
    // create a second file next to it on a host that tells case apart.
    EXPECT_TRUE(CopyFileW(L"\\Docs\\a.txt", L"\\Docs\\B.TXT", FALSE));
    EXPECT_EQ(device.read_file(L"\\Docs\\b.txt"), "alpha");
    EXPECT_FALSE(CopyFileW(L"\\Docs\\none.txt", L"\\Docs\\c.txt", FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Copying a file onto itself must be refused before the target is emptied, as target and
    // source are the same file.
    EXPECT_FALSE(CopyFileW(L"\\Docs\\a.txt", L"\\Docs\\a.txt", FALSE));
    EXPECT_EQ(device.read_file(L"\\Docs\\a.txt"), "alpha");

    // A move does not replace an existing target, unlike a copy with FALSE.
    EXPECT_FALSE(MoveFileW(L"\\Docs\\a.txt", L"\\Docs\\b.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(MoveFileW(L"\\Docs\\none.txt", L"\\Docs\\c.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A folder moves with its content, so the file is found under the new name at once.
    EXPECT_TRUE(MoveFileW(L"\\Docs", L"\\Papers"));
    EXPECT_EQ(device.read_file(L"\\Papers\\a.txt"), "alpha");
    // A folder cannot go into its own subtree.
    EXPECT_FALSE(MoveFileW(L"\\Papers", L"\\Papers\\Inner"));
    // A change of case alone renames.
    EXPECT_TRUE(MoveFileW(L"\\Papers\\a.txt", L"\\Papers\\A.TXT"));
    // Asks the host directly, because the handheld's lookups ignore case and would find the file
    // under the old spelling as well.
    EXPECT_TRUE(std::filesystem::exists(device.root() / "Papers" / "A.TXT"));
}

TEST_F(KernelFiles, FoldersAndAttributes) {
    EXPECT_TRUE(CreateDirectoryW(L"\\My Documents", nullptr));
    // A name that differs only in case is the same folder.
    EXPECT_FALSE(CreateDirectoryW(L"\\my documents", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last part is created; the missing parent `\a` is not made along the way.
    EXPECT_FALSE(CreateDirectoryW(L"\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(L"\\"), FILE_ATTRIBUTE_DIRECTORY);

    HANDLE file = open(L"\\My Documents\\note.txt", GENERIC_WRITE, 0, CREATE_NEW);
    CloseHandle(file);
    // A new file gets the archive attribute, although open passed FILE_ATTRIBUTE_NORMAL.
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents\\note.txt"), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_FALSE(RemoveDirectoryW(L"\\My Documents"));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    // A file is refused for what it is, with an error of its own, not as a folder that still has
    // entries.
    EXPECT_FALSE(RemoveDirectoryW(L"\\My Documents\\note.txt"));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);

    // Read-only: kept across calls, refuses writers and deletion, travels with a move.
    ASSERT_TRUE(SetFileAttributesW(L"\\My Documents\\note.txt",
                                   FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW(L"\\MY DOCUMENTS\\NOTE.TXT"),
              FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(open(L"\\My Documents\\note.txt", GENERIC_WRITE, 0, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(DeleteFileW(L"\\My Documents\\note.txt"));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // Read-only stops writers but not readers.
    HANDLE reader = open(L"\\My Documents\\note.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_TRUE(MoveFileW(L"\\My Documents\\note.txt", L"\\My Documents\\kept.txt"));
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents\\kept.txt") & FILE_ATTRIBUTE_READONLY,
              FILE_ATTRIBUTE_READONLY);

    // Clears the read-only mark, without which the deletion below would be refused as it was
    // before.
    ASSERT_TRUE(SetFileAttributesW(L"\\My Documents\\kept.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents\\kept.txt"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(L"\\My Documents\\kept.txt"));
    EXPECT_TRUE(RemoveDirectoryW(L"\\My Documents"));
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetFileAttributesW(L"\\none.txt", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Collects the names in the order the search reports them, which the callers compare as well.
// `first_error` is written only when the search cannot start, so a caller can tell no match from a
// missing folder.
std::vector<std::wstring> find_all(const wchar_t* pattern, DWORD* first_error = nullptr) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) {
        if (first_error)
            *first_error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled in the first entry, so it is stored before the next one is
    // asked for.
    do {
        names.emplace_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    // FindNextFileW returns FALSE both at the end and on failure; only the last error tells them
    // apart.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST_F(KernelFiles, FindMatchesWildcardsWithoutRegardToCase) {
    for (const wchar_t* name : {L"\\V\\1234.tag", L"\\V\\1234.wav", L"\\V\\-77.TAG", L"\\V\\readme",
                                L"\\V\\a.tag.bak", L"\\V\\b.t"})
        device.write_file(name, "x");
    // Folders are matched by the same patterns as files, so this one appears among the results.
    CreateDirectoryW(L"\\V\\sub.tag", nullptr);
    using Names = std::vector<std::wstring>;
    struct Case {
        const wchar_t* pattern;
        Names expected;
    } cases[] = {
        {L"\\V\\*.tag", {L"-77.TAG", L"1234.tag", L"sub.tag"}},
        {L"\\v\\*.TAG", {L"-77.TAG", L"1234.tag", L"sub.tag"}},
        {L"\\V\\*",
         {L"-77.TAG", L"1234.tag", L"1234.wav", L"a.tag.bak", L"b.t", L"readme", L"sub.tag"}},
        {L"\\V\\*.*",
         {L"-77.TAG", L"1234.tag", L"1234.wav", L"a.tag.bak", L"b.t", L"readme", L"sub.tag"}},
        {L"\\V\\????.*", {L"1234.tag", L"1234.wav"}},
        {L"\\V\\*.t*", {L"-77.TAG", L"1234.tag", L"a.tag.bak", L"b.t", L"sub.tag"}},
        {L"\\V\\README", {L"readme"}},
        {L"/V/b.?", {L"b.t"}},
    };
    for (const auto& c : cases) {
        // Copies each wide character into a char, which works because the patterns are plain
        // ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.pattern, c.pattern + wcslen(c.pattern)));
        EXPECT_EQ(find_all(c.pattern), c.expected);
    }
    DWORD error = 0;
    EXPECT_TRUE(find_all(L"\\V\\*.none", &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(find_all(L"\\W\\*.tag", &error).empty());
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
}

TEST_F(KernelFiles, FindReportsSizeAttributesAndHidesThePlatformsFolder) {
    device.write_file(L"\\five.bin", "12345");
    CreateDirectoryW(L"\\Folder", nullptr);
    // Made directly on the host, and expected to be absent from the listing: the search ends after
    // `five.bin` and `Folder`, without entries for `.` or `..` either.
    std::filesystem::create_directories(device.root() / ".handheld");
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(L"\\*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(std::wstring(data.cFileName), L"five.bin");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_TRUE(FindNextFileW(search, &data));
    EXPECT_EQ(std::wstring(data.cFileName), L"Folder");
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(FindNextFileW(search, &data));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    FindClose(search);
    // The first FindClose ended the search, so its handle is no longer valid.
    EXPECT_FALSE(FindClose(search));
}

TEST_F(KernelFiles, WritesStampTheHandheldsTime) {
    HANDLE file = open(L"\\stamped.txt", GENERIC_WRITE, 0, CREATE_NEW);
    write(file, "x");
    FILETIME written{};
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    FILETIME start{};
    // The stamp can equal the start date only if it comes from the handheld's clock and that clock
    // has not moved since the device was set up.
    SystemTimeToFileTime(&TempDevice::kStartDate, &start);
    EXPECT_EQ(written.dwHighDateTime, start.dwHighDateTime);
    EXPECT_EQ(written.dwLowDateTime, start.dwLowDateTime);
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(L"\\stamped.txt", &data);
    // The entry was copied into `data`, so the search can be closed before it is read.
    FindClose(search);
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
}

// A folder shows the handheld's date when it is made and whenever an entry in it comes, goes or
// moves, not the host's.
TEST_F(KernelFiles, FoldersTakeTheHandheldsTimeWhenTheyChange) {
    FILETIME start{};
    SystemTimeToFileTime(&TempDevice::kStartDate, &start);
    // Searching for the exact name returns the folder's own entry. `data` is zeroed first, so a
    // failed search gives a zero time and not leftover memory.
    auto folder_time = [](const wchar_t* name) {
        WIN32_FIND_DATAW data{};
        HANDLE search = FindFirstFileW(name, &data);
        FindClose(search);
        return data.ftLastWriteTime;
    };
    auto same = [](FILETIME a, FILETIME b) {
        return a.dwHighDateTime == b.dwHighDateTime && a.dwLowDateTime == b.dwLowDateTime;
    };
    ASSERT_TRUE(CreateDirectoryW(L"\\Outer", nullptr));
    EXPECT_TRUE(same(folder_time(L"\\Outer"), start));
    ASSERT_TRUE(CreateDirectoryW(L"\\Outer\\Inner", nullptr));
    CloseHandle(open(L"\\Outer\\Inner\\new.txt", GENERIC_WRITE, 0, CREATE_NEW));
    EXPECT_TRUE(same(folder_time(L"\\Outer"), start));
    EXPECT_TRUE(same(folder_time(L"\\Outer\\Inner"), start));
    // The move changes two folders, the one the file leaves and the one it enters; the deletions
    // that follow change `Outer` again.
    ASSERT_TRUE(MoveFileW(L"\\Outer\\Inner\\new.txt", L"\\Outer\\moved.txt"));
    ASSERT_TRUE(DeleteFileW(L"\\Outer\\moved.txt"));
    ASSERT_TRUE(RemoveDirectoryW(L"\\Outer\\Inner"));
    EXPECT_TRUE(same(folder_time(L"\\Outer"), start));
}

TEST_F(KernelFiles, ReadOnlyMappingsShowTheFile) {
    // Longer than 65536 bytes, so that a second view can begin at that offset and still have 4464
    // bytes behind it.
    std::string content(70000, '\0');
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    device.write_file(L"\\panel.ccf", content);

    HANDLE file = CreateFileForMappingW(L"\\panel.ccf", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A maximum size of 0 takes the file's current length.
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // A length of 0 maps everything from the offset to the end of the mapping.
    auto* whole = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(whole, nullptr);
    auto* tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 65536, 100));
    ASSERT_NE(tail, nullptr);

    // The views outlive the handles, as the panel library relies on.
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(std::memcmp(whole, content.data(), content.size()), 0);
    EXPECT_EQ(std::memcmp(tail, content.data() + 65536, 100), 0);

    // While mapped the file keeps its length and stays put.
    HANDLE writer = open(L"\\panel.ccf", GENERIC_WRITE, 0, OPEN_EXISTING);
    // The new handle stands at position 0, so success would cut away the bytes the views show.
    EXPECT_FALSE(SetEndOfFile(writer));
    EXPECT_EQ(GetLastError(), ERROR_USER_MAPPED_FILE);
    CloseHandle(writer);
    // All file handles are closed by now; the views alone keep the file from being deleted.
    EXPECT_FALSE(DeleteFileW(L"\\panel.ccf"));

    EXPECT_TRUE(UnmapViewOfFile(whole));
    EXPECT_TRUE(UnmapViewOfFile(tail));
    // A view can be given back once; after that its address is no longer known.
    EXPECT_FALSE(UnmapViewOfFile(tail));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
    EXPECT_TRUE(DeleteFileW(L"\\panel.ccf"));
}

TEST_F(KernelFiles, MappingRefusals) {
    device.write_file(L"\\empty.bin", "");
    device.write_file(L"\\small.bin", "0123456789");
    HANDLE empty = open(L"\\empty.bin", GENERIC_READ, 0, OPEN_EXISTING);
    // With a size of 0 the length comes from the file, and an empty file leaves nothing to map.
    EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
    CloseHandle(empty);

    HANDLE small = open(L"\\small.bin", GENERIC_READ, 0, OPEN_EXISTING);
    // A handle opened for reading cannot back a writable mapping.
    EXPECT_EQ(CreateFileMappingW(small, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    // The file has 10 bytes, and a read-only mapping cannot make it longer to reach 11.
    EXPECT_EQ(CreateFileMappingW(small, nullptr, PAGE_READONLY, 0, 11, nullptr), nullptr);
    HANDLE mapping = CreateFileMappingW(small, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    // An offset must be a multiple of 65536, as in the test above; 4096 is not.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 4096, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MAPPED_ALIGNMENT);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 11), nullptr);
    // A file handle is valid, but it is not a mapping.
    EXPECT_EQ(MapViewOfFile(small, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(mapping);
    CloseHandle(small);
}

// A stream device that echoes what was written and records how it was opened.
class EchoDevice : public handheld::KernelObject {
  public:
    // Hands out the oldest bytes first and at most what is there. With nothing pending it succeeds
    // with 0 bytes, which is the end that read_all waits for.
    bool read(void* buffer, DWORD size, DWORD* done) override {
        DWORD n = std::min<DWORD>(size, static_cast<DWORD>(pending.size()));
        std::memcpy(buffer, pending.data(), n);
        pending.erase(0, n);
        *done = n;
        return true;
    }
    bool write(const void* buffer, DWORD size, DWORD* done) override {
        pending.append(static_cast<const char*>(buffer), size);
        *done = size;
        return true;
    }
    // Bytes written and not yet read back, in order.
    std::string pending;
};

std::u16string opened_name;
DWORD opened_access = 0;

// Leaves the name and access in the globals above for the test to inspect. `ECO9:` stands for a
// port that is busy: it sets its own error and returns no device.
std::shared_ptr<handheld::KernelObject> open_echo(const std::u16string& name, DWORD access, DWORD) {
    opened_name = name;
    opened_access = access;
    if (name == u"ECO9:") {
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    return std::make_shared<EchoDevice>();
}

TEST_F(KernelFiles, DeviceNamesOpenTheRegisteredDevice) {
    handheld::register_stream_device(u"ECO", open_echo);
    HANDLE port =
        CreateFileW(L"eco3:", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // The opener gets the name in capitals although the caller wrote it in small letters.
    EXPECT_EQ(opened_name, u"ECO3:");
    EXPECT_EQ(opened_access, GENERIC_READ | GENERIC_WRITE);
    ASSERT_TRUE(write(port, "ping"));
    EXPECT_EQ(read_all(port), "ping");
    // A stream has no position to move, so even a move to the start fails.
    EXPECT_EQ(SetFilePointer(port, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(port));

    EXPECT_EQ(CreateFileW(L"ECO9:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    // The error set by the opener must reach the caller unchanged.
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Has the form of a device name, but nothing is registered for its prefix, so it counts as not
    // found and not as a bad name.
    EXPECT_EQ(CreateFileW(L"XYZ1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Not a device name: a colon is no part of a file name.
    EXPECT_EQ(CreateFileW(L"ECO:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

TEST_F(KernelFiles, FreeSpaceOfTheRootsVolume) {
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"\\", &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, total.QuadPart);
    // The folder does not exist, so the call fails before any result is needed.
    EXPECT_FALSE(GetDiskFreeSpaceExW(L"\\none", nullptr, nullptr, nullptr));
}

} // namespace
