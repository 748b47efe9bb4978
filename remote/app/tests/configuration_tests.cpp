// The configuration file "ZirkRemote.cfg" read at start-up and written at shutdown, against
// images built by hand from the file's byte tables.
#include <gtest/gtest.h>

#include "remote/app/quil_app.h"
#include "remote/app/tests/app_fixture.h"
#include "remote/model/tests/file_bytes.h"

namespace app_test {
namespace {

using model_test::FileBytes;

// The fixed part is 8 bytes: three of magic, one of version, two of flags and two for the entry
// count. The current device's name follows as a 16-bit length and two bytes per character, so the
// version sits at offset 3.
FileBytes Header(uint32_t version, uint32_t flags, uint32_t count, std::u16string_view current) {
    FileBytes b;
    b.text("QvC").u8(version).u16(flags).u16(count).str(current);
    return b;
}

// Entry boundaries of the two-entry image below, from the tables.
constexpr size_t kHeaderSize = 8 + 2 + 2 * 11;                                      // "Bedroom DVD"
// 2 + 20 + 20 + 20 + 4 = 66 bytes. With the 32 of the header, the first entry ends at offset 98.
constexpr size_t kFirstEntrySize = 2 + (2 + 2 * 9) + (2 + 2 * 9) + (2 + 2 * 9) + 4; // three strings
// 2 + 24 + 2 + 2 + 4 = 34 bytes, as an empty string still takes its 2-byte length. The second
// entry therefore ends at offset 132 and the port at 144.
constexpr size_t kSecondEntrySize = 2 + (2 + 2 * 11) + 2 + 2 + 4;
constexpr size_t kPortSize = 2 + 2 * 5;

// The current device is the second entry on purpose: a reader that lost the stored name would fall
// back to the first one, and the tests would see it.
std::string TwoEntryFile() {
    // In the file's flags 1 stands for the hints and 4 for unmapping buttons. Each entry has flags
    // of its own, where 1 is the picture, 2 transparent buttons and 4 sounds.
    FileBytes b = Header(1, 1 | 4, 2, u"Bedroom DVD");
    // Picture and sounds on, a colour of its own.
    b.u16(1 | 4).str(u"Living TV").str(u"\\back.bmp").str(u"\\tick.wav").u32(0x00102030);
    // Transparent buttons, no files, the default colour.
    b.u16(2).str(u"Bedroom DVD").str(u"").str(u"").u32(0x00C8C8C8);
    // The port and the rotation close the file, so they are reached only when every entry before
    // them was read at its right length.
    b.str(u"COM3:").u32(1);
    return b.bytes();
}

std::string WithVersion(char version) {
    std::string image = TwoEntryFile();
    // Offset 3 is the byte straight after the magic; everything behind it stays a well-formed
    // version 1 body, so only the version can make the reader stop.
    image[3] = version;
    return image;
}

using Configuration = AppTest;

TEST_F(Configuration, GoldenFileReadsIntoTheSet) {
    std::string image = TwoEntryFile();
    // Ties the size constants to the image: 32 + 66 + 34 + 12 + 4 = 148. The test that cuts the
    // file takes its boundaries from them, so a changed image must fail here first.
    ASSERT_EQ(image.size(), kHeaderSize + kFirstEntrySize + kSecondEntrySize + kPortSize + 4);
    WriteConfig(image);
    CQuilApp app;
    app.LoadConfiguration();

    EXPECT_EQ(app.GetDeviceSet().GetVersion(), 1);
    EXPECT_TRUE(app.GetShowHints());
    EXPECT_TRUE(app.GetUnmapButtons());
    EXPECT_EQ(app.GetCurrentDeviceName(), L"Bedroom DVD");
    EXPECT_EQ(app.GetIrPort(), L"COM3:");
    EXPECT_EQ(app.GetButtonRotation(), 1u);
    const auto& devices = app.GetDeviceSet().GetDevices();
    ASSERT_EQ(devices.GetCount(), 2);
    const CDeviceEntry& living = devices.GetHead();
    EXPECT_EQ(living.m_name, L"Living TV");
    EXPECT_TRUE(living.m_pictureOn);
    EXPECT_FALSE(living.m_transparentButtons);
    EXPECT_TRUE(living.m_soundsOn);
    EXPECT_EQ(living.m_picturePath, L"\\back.bmp");
    EXPECT_EQ(living.m_soundPath, L"\\tick.wav");
    EXPECT_EQ(living.m_backgroundColor, 0x00102030u);
    const CDeviceEntry& bedroom = app.GetCurrentDeviceEntry();
    // Compares addresses: the current entry is the element in the list itself, not a copy, so what
    // a screen changes through it reaches the file.
    EXPECT_EQ(&bedroom, &devices.GetTail());
    EXPECT_FALSE(bedroom.m_pictureOn);
    EXPECT_TRUE(bedroom.m_transparentButtons);
    EXPECT_FALSE(bedroom.m_soundsOn);
}

TEST_F(Configuration, GoldenFileIsWrittenBackByteForByteAtExit) {
    std::string image = TwoEntryFile();
    WriteConfig(image);
    CQuilApp app;
    app.LoadConfiguration();
    // Exit can be called without InitInstance, so the round trip needs no window. Loading has to
    // come first, or the construction defaults would be saved instead.
    app.ExitInstance();
    EXPECT_EQ(ReadConfig(), image);
}

// A file written by an earlier version may name a device twice: the first entry and its
// settings stay, the rest of the file is still read, and the file is written back with one.
TEST_F(Configuration, ADeviceNamedTwiceIsReadOnceWithItsFirstSettings) {
    // The count is the number of stored entries, 3, and not of different names. The repeated entry
    // must still be read to its end, or "DVD" and the port would be looked for at the wrong
    // offset.
    FileBytes b = Header(1, 1, 3, u"TV");
    b.u16(4).str(u"TV").str(u"").str(u"\\tick.wav").u32(0x00102030);
    // Differs from the first "TV" in flags, sound and colour, so that settings taken from the
    // wrong entry show up below.
    b.u16(0).str(u"TV").str(u"").str(u"").u32(0x00C8C8C8);
    b.u16(0).str(u"DVD").str(u"").str(u"").u32(0x00C8C8C8);
    b.str(u"COM3:").u32(2);
    WriteConfig(b.bytes());
    CQuilApp app;
    app.LoadConfiguration();
    const auto& devices = app.GetDeviceSet().GetDevices();
    ASSERT_EQ(devices.GetCount(), 2);
    EXPECT_EQ(devices.GetHead().m_name, L"TV");
    EXPECT_TRUE(devices.GetHead().m_soundsOn);
    EXPECT_EQ(devices.GetHead().m_backgroundColor, 0x00102030u);
    EXPECT_EQ(devices.GetTail().m_name, L"DVD");
    EXPECT_EQ(app.GetIrPort(), L"COM3:");
    EXPECT_EQ(app.GetButtonRotation(), 2u);
    // From "TV" the steps go to "DVD" and round to "TV" again, which a second "TV" left in the
    // list would prevent.
    ASSERT_TRUE(app.GetDeviceSet().SelectNext());
    EXPECT_EQ(app.GetCurrentDeviceName(), L"DVD");
    ASSERT_TRUE(app.GetDeviceSet().SelectNext());
    EXPECT_EQ(app.GetCurrentDeviceName(), L"TV");
    app.ExitInstance();
    FileBytes expected = Header(1, 1, 2, u"TV");
    expected.u16(4).str(u"TV").str(u"").str(u"\\tick.wav").u32(0x00102030);
    expected.u16(0).str(u"DVD").str(u"").str(u"").u32(0x00C8C8C8);
    expected.str(u"COM3:").u32(2);
    EXPECT_EQ(ReadConfig(), expected.bytes());
}

TEST_F(Configuration, ChangesMadeDuringTheRunAreWrittenAtExit) {
    CQuilApp app;
    app.LoadConfiguration(); // no file: construction defaults
    EXPECT_EQ(app.GetCurrentDeviceName(), L"");
    app.AddDevice(L"TV");
    app.AddDevice(L"Radio");
    // Goes to the set directly, since SelectDevice would also try to open a device file. Without
    // this line the current name would be repaired to "TV", the first member.
    app.GetDeviceSet().SetCurrentName(L"Radio");
    app.SetShowHints(FALSE);
    app.SetButtonRotation(3);
    app.GetCurrentDeviceEntry().m_soundsOn = TRUE;
    app.ExitInstance();

    // Flags 4: hints were switched off, while unmapping buttons keeps its default of on.
    FileBytes expected = Header(1, 4, 2, u"Radio");
    expected.u16(0).str(u"TV").str(u"").str(u"").u32(0x00C8C8C8);
    expected.u16(4).str(u"Radio").str(u"").str(u"").u32(0x00C8C8C8);
    expected.str(u"").u32(3);
    EXPECT_EQ(ReadConfig(), expected.bytes());
}

TEST_F(Configuration, StoredColourZeroReadsAsTheDefaultColour) {
    FileBytes b = Header(1, 0, 1, u"TV");
    // A stored colour of 0 is replaced on reading, so black cannot be kept as a background through
    // a restart.
    b.u16(0).str(u"TV").str(u"").str(u"").u32(0);
    b.str(u"").u32(0);
    WriteConfig(b.bytes());
    CQuilApp app;
    app.LoadConfiguration();
    EXPECT_EQ(app.GetCurrentDeviceEntry().m_backgroundColor, 0x00C8C8C8u);
    EXPECT_FALSE(app.GetShowHints());
    EXPECT_FALSE(app.GetUnmapButtons());
}

// Reading stops at the header and the set stays as constructed. The version is the exception: 0
// and 2 are refused, yet GetVersion still reports them.
TEST_F(Configuration, DamagedHeadersLeaveTheDefaults) {
    struct Case {
        const char* what;
        std::string bytes;
        BYTE version;
    } cases[] = {
        {"only magic and version", FileBytes().text("QvC").u8(1).bytes(), 1},
        {"wrong magic", FileBytes().text("QVC").raw(TwoEntryFile().substr(3)).bytes(), 1},
        {"short magic", "Qv", 1},
        {"version 0", WithVersion(0), 0},
        {"version 2", WithVersion(2), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(c.bytes);
        // A new application for each case, so that nothing read from one image can pass for a
        // default in the next.
        CQuilApp app;
        app.LoadConfiguration();
        EXPECT_TRUE(app.GetShowHints());
        EXPECT_TRUE(app.GetUnmapButtons());
        EXPECT_TRUE(app.GetDeviceSet().GetDevices().IsEmpty());
        EXPECT_EQ(app.GetIrPort(), L"");
        EXPECT_EQ(app.GetButtonRotation(), 0u);
        EXPECT_EQ(app.GetDeviceSet().GetVersion(), c.version);
    }
}

// A file of another version is read no further; the devices chosen in that run must still be
// there at the next start.
TEST_F(Configuration, FileOfAnotherVersionIsRewrittenReadably) {
    WriteConfig(WithVersion(2));
    {
        CQuilApp app;
        app.LoadConfiguration();
        EXPECT_TRUE(app.GetDeviceSet().GetDevices().IsEmpty());
        app.AddDevice(L"Chosen");
        app.ExitInstance();
    }
    // The set was loaded as version 2 but is stored as version 1. Writing the loaded number back
    // would make the next start refuse the file and lose "Chosen".
    EXPECT_EQ(ReadConfig()[3], 1);
    CQuilApp next;
    next.LoadConfiguration();
    // Nothing made "Chosen" current by name; it is so because the repair picks the first member.
    EXPECT_EQ(next.GetCurrentDeviceName(), L"Chosen");
}

// A cut anywhere keeps the entries read whole before it; the port and the rotation are taken
// when they were read whole.
TEST_F(Configuration, FileCutAtEveryOffsetKeepsTheWholeEntries) {
    std::string image = TwoEntryFile();
    const size_t firstEnd = kHeaderSize + kFirstEntrySize;
    const size_t secondEnd = firstEnd + kSecondEntrySize;
    // Stops one byte short of the whole image, so the rotation always lacks at least its last byte
    // and stays 0, although the image holds 1.
    for (size_t cut = 0; cut < image.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        WriteConfig(image.substr(0, cut));
        CQuilApp app;
        app.LoadConfiguration();
        const auto& devices = app.GetDeviceSet().GetDevices();
        // A cut at 97 keeps no entry, at 98 the first, at 131 still one and at 132 both. The port
        // appears from 144 on.
        INT_PTR kept = cut < firstEnd ? 0 : cut < secondEnd ? 1 : 2;
        // Must end the test on a mismatch, because GetHead below needs a list that is not empty.
        ASSERT_EQ(devices.GetCount(), kept);
        if (kept > 0) {
            EXPECT_EQ(devices.GetHead().m_name, L"Living TV");
        }
        EXPECT_EQ(app.GetIrPort(), cut < secondEnd + kPortSize ? L"" : L"COM3:");
        EXPECT_EQ(app.GetButtonRotation(), 0u);
    }
}

// An empty current name or port in the file does not replace the one in memory, whereas the device
// list and the rotation are replaced.
TEST_F(Configuration, EmptyStoredNamesKeepWhatASecondReadFindsInMemory) {
    FileBytes b = Header(1, 1, 1, u"");
    b.u16(0).str(u"TV").str(u"").str(u"").u32(5);
    b.str(u"").u32(2);
    WriteConfig(b.bytes());
    CQuilApp app;
    app.AddDevice(L"Radio");
    app.GetDeviceSet().SetCurrentName(L"Radio");
    app.SetIrPort(L"COM2:");
    app.LoadConfiguration();
    // The stored current name is empty, so "Radio" stays stored, and is repaired to "TV".
    EXPECT_EQ(app.GetIrPort(), L"COM2:");
    EXPECT_EQ(app.GetButtonRotation(), 2u);
    // Also shows that loading dropped the devices held before: had "Radio" stayed in the list, it
    // would still be current.
    EXPECT_EQ(app.GetCurrentDeviceName(), L"TV");
}

TEST_F(Configuration, FailedSaveLeavesThePreviousFile) {
    std::string image = TwoEntryFile();
    WriteConfig(image);
    // A folder takes the name the save needs for its new file, so the save fails before the
    // configuration itself is touched.
    ASSERT_TRUE(CreateDirectoryW((std::wstring(kConfigPath) + L".new").c_str(), nullptr));
    CQuilApp app;
    app.LoadConfiguration();
    // Makes the set differ from the file; otherwise a save that went through would write the same
    // bytes and the test could not tell.
    app.ClearDevices();
    app.ExitInstance();
    EXPECT_EQ(ReadConfig(), image);
}

} // namespace
} // namespace app_test

TEST(ApplicationObject, TheViewsReachTheLivingApplication) {
    // Holds only while no other test in the process leaves an application object alive, as the
    // constructor registers the object and the destructor takes it back.
    EXPECT_EQ(GetQuilApp(), nullptr);
    {
        CQuilApp app;
        EXPECT_EQ(GetQuilApp(), &app);
    }
    EXPECT_EQ(GetQuilApp(), nullptr);
}
