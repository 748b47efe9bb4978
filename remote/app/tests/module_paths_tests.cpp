// Program paths and the device-file type of a path.
#include <gtest/gtest.h>

#include "platform/kernel/device_root.h"
#include "remote/app/module_paths.h"
#include "remote/app/tests/app_fixture.h"
#include "remote/model/tests/file_bytes.h"

namespace app_test {
namespace {

using model_test::FileBytes;
using ProgramFiles = AppTest;

// The second check moves the program to the root, where the folder is the single backslash and not
// an empty text.
TEST_F(ProgramFiles, ModuleFolderEndsWithABackslash) {
    EXPECT_EQ(GetModuleFolder(), kProgramFolder);
    handheld::device_root::set_module_path(L"\\Remote.exe");
    EXPECT_EQ(GetModuleFolder(), L"\\");
}

TEST(ModulePaths, PathFolderIsCutAfterTheLastBackslash) {
    // The backslash itself is kept. A path that already ends in one comes back unchanged, and a
    // bare name counts as lying in the root.
    EXPECT_EQ(GetPathFolder(L"\\My Documents\\Quodrem back\\sky.bmp"),
              L"\\My Documents\\Quodrem back\\");
    EXPECT_EQ(GetPathFolder(L"\\file.wav"), L"\\");
    EXPECT_EQ(GetPathFolder(L"\\folder\\"), L"\\folder\\");
    EXPECT_EQ(GetPathFolder(L"name"), L"\\");
}

TEST_F(ProgramFiles, FileExistsWhenItOpensForReading) {
    device_.write_file(L"\\a.qdv", "x");
    // Names match without regard to case, and an existing folder does not count as a file.
    EXPECT_TRUE(FileExists(L"\\a.qdv"));
    EXPECT_TRUE(FileExists(L"\\A.QDV"));
    EXPECT_FALSE(FileExists(L"\\b.qdv"));
    EXPECT_FALSE(FileExists(L"\\Program Files"));
}

// The start of a device file: three letters, two bytes, then the kind byte at offset 5, which is
// the only part that varies between the fixtures.
std::string QdvHead(uint8_t kind) {
    return FileBytes().text("ZCR").u8(1).u8(0).u8(kind).u8(0).str(u"TV").zeros(35).bytes();
}

TEST_F(ProgramFiles, DeviceFileTypeFollowsExtensionAndKindByte) {
    device_.write_file(L"\\Devices\\receiver.qdv", QdvHead(0));
    device_.write_file(L"\\Devices\\player.QDV", QdvHead(1));
    device_.write_file(L"\\Devices\\custom.qdv", QdvHead(100));
    device_.write_file(L"\\Devices\\two.qdv", QdvHead(2));
    device_.write_file(L"\\Devices\\high.qdv", QdvHead(200));
    device_.write_file(L"\\Devices\\magic.qdv", "ZCX\1\0\0\0");
    // Ends before offset 5, so there is no kind byte to read.
    device_.write_file(L"\\Devices\\short.qdv", "ZCR\1\0");
    device_.write_file(L"\\Devices\\qdv", QdvHead(1));
    device_.write_file(L"\\qdv", QdvHead(1));
    device_.write_file(L"\\Devices\\ccf", "");
    device_.write_file(L"\\Devices\\text.txt", QdvHead(0));
    struct Case {
        // The kind byte is read as signed, so 200 gives -56. Kind 2 is refused because 2 is the
        // answer for a CCF file, which is decided by the extension alone, without opening
        // anything. A path without a dot is compared whole: "qdv" matches and finds the file in
        // the root, while "\Devices\qdv" does not match.
        const wchar_t* path;
        int type;
    } cases[] = {
        {L"\\Devices\\receiver.qdv", 0},
        {L"\\Devices\\player.QDV", 1},
        {L"\\Devices\\custom.qdv", 100},
        {L"\\Devices\\two.qdv", -1}, // not taken for a CCF file
        {L"\\Devices\\high.qdv", 200 - 256},
        {L"\\Devices\\magic.qdv", -1},
        {L"\\Devices\\short.qdv", -1},
        {L"\\Devices\\missing.qdv", -1},
        {L"\\Devices\\missing.CcF", 2}, // not opened
        {L"\\Devices\\qdv", -1},        // no dot: the whole path is the extension
        {L"qdv", 1},
        {L"\\Devices\\ccf", -1},
        {L"ccf", 2},
        {L"\\Devices\\text.txt", -1},
        {L"\\Devices\\archive.qdv.bak", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDeviceFileType(c.path), c.type)
            << testing::PrintToString(std::wstring(c.path));
}

} // namespace
} // namespace app_test
