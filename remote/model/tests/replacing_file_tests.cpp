// Saving never destroys the file it replaces.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "platform/kernel/files.h"
#include "remote/model/replacing_file.h"
#include "remote/model/tests/model_fixture.h"

namespace model_test {
namespace {

using ReplacingFile = ModelTest;

// The two names beside the device file that a save can use: new content is written to .new, and
// the old file waits at .old between the two moves.
const std::wstring kNewPath = std::wstring(kDevicePath) + L".new";
const std::wstring kOldPath = std::wstring(kDevicePath) + L".old";

TEST_F(ReplacingFile, CompleteWriteReplacesTheFileAndLeavesNothingBehind) {
    WriteDevice("previous content");
    CButtonLayout layout(L"TV", kCustomDevice, L"", FALSE);
    ASSERT_TRUE(StoreToFile(layout, kDevicePath));
    // Given a path, the constructor reads the file. The name passed here is empty, so "TV" can
    // only have come from the disk.
    CButtonLayout reread(L"", -1, kDevicePath, FALSE);
    EXPECT_EQ(reread.GetName(), L"TV");
    // This is the number of buttons a kCustomDevice layout starts with, so a change to that
    // default set has to change it here too.
    EXPECT_EQ(reread.GetButtons().GetCount(), 13);
    EXPECT_FALSE(device_.exists(kNewPath));
    EXPECT_FALSE(device_.exists(kOldPath));
}

TEST_F(ReplacingFile, FileThatCannotBeCreatedLeavesTheOldOne) {
    WriteDevice("previous content");
    // A folder in the way of the new file.
    ASSERT_TRUE(CreateDirectoryW(kNewPath.c_str(), nullptr));
    CButtonLayout layout(L"TV", kCustomDevice, L"", FALSE);
    EXPECT_FALSE(StoreToFile(layout, kDevicePath));
    EXPECT_EQ(ReadDevice(), "previous content");
}

TEST_F(ReplacingFile, TargetThatCannotBeMovedKeepsItsContent) {
    WriteDevice("previous content");
    CFile holder;
    // The open handle shares reading and writing but not deletion, and Windows refuses to rename a
    // file held that way.
    ASSERT_TRUE(holder.Open(kDevicePath, CFile::modeRead | CFile::shareDenyNone));
    CButtonLayout layout(L"TV", kCustomDevice, L"", FALSE);
    EXPECT_FALSE(StoreToFile(layout, kDevicePath));
    holder.Close();
    EXPECT_EQ(ReadDevice(), "previous content");
    // The new file could still be written in this case, so the failed save has to remove it again.
    EXPECT_FALSE(device_.exists(kNewPath));
}

TEST_F(ReplacingFile, ReadOnlyTargetIsNotReplaced) {
    WriteDevice("previous content");
    ASSERT_TRUE(SetFileAttributesW(kDevicePath, FILE_ATTRIBUTE_READONLY));
    CButtonLayout layout(L"TV", kCustomDevice, L"", FALSE);
    EXPECT_FALSE(StoreToFile(layout, kDevicePath));
    EXPECT_EQ(ReadDevice(), "previous content");
    EXPECT_FALSE(device_.exists(kNewPath));
}

// The host refuses to let the file grow past a few bytes, as a full volume would.
TEST_F(ReplacingFile, FailedWriteLeavesTheOldFile) {
    // These 16 bytes fit under the 64-byte limit set below, while the stored layout does not.
    WriteDevice("previous content");
    // The block runs in a child process, so the lowered limit ends with it. Ignoring SIGXFSZ turns
    // an oversized write into an error return instead of killing the process. The exit code
    // carries the checks back to the parent.
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 64;
            setrlimit(RLIMIT_FSIZE, &limit);
            CButtonLayout layout(L"TV", kReceiverDevice, L"", FALSE);
            bool stored = StoreToFile(layout, kDevicePath);
            std::exit(
                !stored && ReadDevice() == "previous content" && !device_.exists(kNewPath) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ReplacingFile, ReplacementInterruptedBetweenTheMovesIsUndoneAtTheNextRead) {
    CButtonLayout layout(L"Old", kCustomDevice, L"", FALSE);
    ASSERT_TRUE(StoreToFile(layout, kDevicePath));
    // The program stopped after moving the old file away and before the new one took its place.
    ASSERT_TRUE(MoveFileW(kDevicePath, kOldPath.c_str()));
    // The new file is deliberately unusable: the read has to go back to .old and must not accept
    // .new as the finished save.
    device_.write_file(kNewPath, "half");
    CButtonLayout reread(L"", -1, kDevicePath, FALSE);
    EXPECT_EQ(reread.GetName(), L"Old");
    EXPECT_FALSE(device_.exists(kOldPath));
}

} // namespace
} // namespace model_test
