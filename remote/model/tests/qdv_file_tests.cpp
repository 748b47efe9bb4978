// Reading and writing ".qdv" files against images built by hand from the file's byte tables.
#include <gtest/gtest.h>

#include "remote/model/archive_string.h"
#include "remote/model/model_strings.h"
#include "remote/model/tests/file_bytes.h"
#include "remote/model/tests/model_fixture.h"

namespace model_test {
namespace {

// 40 durations, marks and spaces, in microseconds.
std::vector<int32_t> LearnedDurations() {
    std::vector<int32_t> list;
    for (int i = 0; i < 20; ++i) {
        list.push_back(572 + i);
        list.push_back(-(1000 + 10 * i));
    }
    return list;
}

FileBytes Header(std::u16string_view name, uint8_t kind = 0) {
    FileBytes b;
    b.text("ZCR").u8(1).u8(0).u8(kind).u8(0).str(name);
    b.zeros(48 - b.size());
    return b;
}

// Record offsets of the three-button image below, from the tables.
constexpr size_t kFirstButton = 48;
constexpr size_t kChannelSize = 24 + 2 * (3 + 0 + 6 + 6); // "CH1", "", "CHANAL", "LABEL1"
constexpr size_t kPowerFixed = 24 + 2 * (2 + 5 + 2 + 7);  // "PW", "Power", "PW", "LABELPW"
constexpr size_t kLearnedRecord = 4 + 4 * 40;
constexpr size_t kPauseRecord = 4;
constexpr size_t kPowerSize = kPowerFixed + kLearnedRecord + kPauseRecord;
constexpr size_t kVoiceSize = 24 + 2 * 7; // "<Voice>"

// Three buttons: one without codes, one with a learned code and a pause, the voice button.
// The header name has 19 characters, so one padding byte follows it.
std::string ThreeButtonFile() {
    FileBytes b = Header(u"Living room TV 1234");
    // Button without codes: S = 24 + 2 × characters, no code count.
    b.u16(kChannelSize).u16(0).u32(0x00FF3264).u16(0).u16(1).u16(1).u16(0);
    b.str(u"CH1").str(u"").str(u"CHANAL").str(u"LABEL1");
    // Button with a learned code (period 26, repeat start 34) and a pause of 1500 ms.
    b.u16(kPowerSize).u16(7).u32(0x003200FF).u16(0xC1).u16(145).u16(225).u16(0);
    b.str(u"PW").str(u"Power").str(u"PW").str(u"LABELPW");
    b.u16(2);
    b.u16(kLearnedRecord).u16(0x1A22);
    for (int32_t d : LearnedDurations())
        b.i32(d);
    b.u16(kPauseRecord).u16(0x05DC);
    // The voice button as a default-constructed button writes it: kind -1 as 0xFFFF.
    b.u16(kVoiceSize).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0xFFFF);
    b.str(u"").str(u"<Voice>").str(u"").str(u"");
    return b.bytes();
}

using QdvFile = ModelTest;

TEST_F(QdvFile, GoldenFileReadsIntoTheTabledObjects) {
    std::string image = ThreeButtonFile();
    ASSERT_EQ(image.size(),
              kFirstButton + kChannelSize + kPowerSize + 2 + kVoiceSize); // + code count
    WriteDevice(image);
    CButtonLayout layout(L"", -1, kDevicePath, FALSE);

    EXPECT_EQ(layout.GetVersion(0), 1);
    EXPECT_EQ(layout.GetVersion(1), 0);
    EXPECT_EQ(layout.GetKind(), kReceiverDevice);
    EXPECT_EQ(layout.GetName(), L"Living room TV 1234");
    EXPECT_FALSE(layout.IsModified());
    auto buttons = Buttons(layout);
    ASSERT_EQ(buttons.size(), 3u);

    const CButtonModel& channel = *buttons[0];
    EXPECT_TRUE(channel.IsLoaded());
    EXPECT_EQ(channel.GetColor(), 0x00FF3264u);
    EXPECT_EQ(channel.GetFaceColor(), 0x00FF3264u);
    EXPECT_EQ(channel.GetX(), 1);
    EXPECT_EQ(channel.GetY(), 1);
    EXPECT_EQ(channel.GetKind(), kMainButton);
    EXPECT_EQ(channel.GetKeyName(), L"CH1");
    EXPECT_EQ(channel.GetCommandName(), L"");
    EXPECT_EQ(channel.GetFace(), L"CHANAL");
    EXPECT_EQ(channel.GetLabel(), L"LABEL1");
    EXPECT_EQ(channel.GetCodeCount(), 0);

    const CButtonModel& power = *buttons[1];
    EXPECT_EQ(power.GetReserved(), 7);
    EXPECT_EQ(power.GetHardwareKey(), 0xC1);
    EXPECT_EQ(power.GetX(), 145);
    EXPECT_EQ(power.GetY(), 225);
    EXPECT_EQ(power.GetCommandName(), L"Power");
    ASSERT_EQ(power.GetCodeCount(), 2);
    const CIrCode& learned = CodeAt(power, 0);
    EXPECT_FALSE(learned.IsPause());
    EXPECT_EQ(learned.GetCarrierPeriod(), 26);
    EXPECT_EQ(learned.GetRepeatStart(), 34);
    EXPECT_EQ(learned.GetRecordSize(), kLearnedRecord);
    EXPECT_EQ(Durations(learned), LearnedDurations());
    const CIrCode& pause = CodeAt(power, 1);
    EXPECT_TRUE(pause.IsPause());
    EXPECT_EQ(pause.GetParameter(), 1500);
    EXPECT_EQ(pause.GetDataSize(), 0);

    const CButtonModel& voice = *buttons[2];
    EXPECT_EQ(voice.GetCommandName(), VoiceCommandName());
    EXPECT_EQ(voice.GetKind(), 65535);
}

TEST_F(QdvFile, GoldenFileIsWrittenBackByteForByte) {
    std::string image = ThreeButtonFile();
    WriteDevice(image);
    CButtonLayout layout(L"", -1, kDevicePath, FALSE);
    StoreLayout(layout);
    EXPECT_EQ(ReadDevice(), image);
}

TEST_F(QdvFile, NewLayoutIsWrittenAsTheTablesSay) {
    CButtonLayout layout(L"Hall", kCustomDevice, L"", FALSE);
    layout.GetButtons().RemoveAll();
    CButtonModel blank(TRUE);
    blank.SetKind(kMainButton);
    layout.AddButton(blank, nullptr);
    IrCodeBuffer ten{};
    ten.period = 26;
    ten.repeatStart = 4;
    for (int i = 0; i < 10; ++i)
        ten.durations[ten.count++] = (i % 2) ? -600 : 560;
    blank.AddCode(CIrCode(ten));
    layout.AddButton(blank, nullptr);
    layout.AddVoiceButton();
    StoreLayout(layout);

    FileBytes expected = Header(u"Hall", 100);
    // Empty strings and no codes: S = 24 and no code count.
    expected.u16(24).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0);
    expected.str(u"").str(u"").str(u"").str(u"");
    // One code of 10 durations: S = 24 + 44, then the count 1 and the record.
    expected.u16(68).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0);
    expected.str(u"").str(u"").str(u"").str(u"");
    expected.u16(1).u16(44).u16(26 * 256 + 4);
    for (int i = 0; i < 10; ++i)
        expected.i32((i % 2) ? -600 : 560);
    expected.u16(kVoiceSize).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0xFFFF);
    expected.str(u"").str(u"<Voice>").str(u"").str(u"");
    EXPECT_EQ(ReadDevice(), expected.bytes());
}

TEST_F(QdvFile, VoiceButtonIsAddedOnlyWhenTheFileLacksIt) {
    FileBytes without = Header(u"TV");
    without.u16(kChannelSize).u16(0).u32(0x00FF3264).u16(0).u16(1).u16(1).u16(0);
    without.str(u"CH1").str(u"").str(u"CHANAL").str(u"LABEL1");
    WriteDevice(without.bytes());
    CButtonLayout added(L"", -1, kDevicePath, FALSE);
    auto buttons = Buttons(added);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->GetCommandName(), VoiceCommandName());
    EXPECT_TRUE(buttons[1]->IsLoaded());
    EXPECT_EQ(buttons[1]->GetKind(), -1);
    EXPECT_TRUE(added.IsModified());
    // Writing clears the flag, and the written file then has its voice button.
    StoreLayout(added);
    EXPECT_FALSE(added.IsModified());
    CButtonLayout reread(L"", -1, kDevicePath, FALSE);
    EXPECT_FALSE(reread.IsModified());
    EXPECT_EQ(Buttons(reread).size(), 2u);
}

TEST_F(QdvFile, DamagedHeadersGiveOnlyTheVoiceButton) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wrong magic", FileBytes().text("ZCX").raw(Header(u"TV").bytes().substr(3)).bytes()},
        {"header ends early", Header(u"TV").bytes().substr(0, 20)},
        {"empty file", ""},
        {"file ends right after the header", Header(u"TV").bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDevice(c.bytes);
        CButtonLayout layout(L"", -1, kDevicePath, FALSE);
        auto buttons = Buttons(layout);
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0]->GetCommandName(), VoiceCommandName());
        EXPECT_TRUE(layout.IsModified());
    }
}

// Repaired: the kind byte comes before the name; a header cut after it keeps it read.
TEST_F(QdvFile, HeaderCutAfterItsKindByteKeepsTheKind) {
    for (size_t cut : {6u, 7u, 20u}) {
        SCOPED_TRACE(cut);
        WriteDevice(Header(u"TV", 7).bytes().substr(0, cut));
        CButtonLayout layout(L"", -1, kDevicePath, FALSE);
        EXPECT_EQ(layout.GetKind(), 7);
    }
}

TEST_F(QdvFile, MissingFileLeavesTheLayoutEmpty) {
    CButtonLayout layout(L"", -1, L"\\Program Files\\ZirkRemote\\Devices\\None.qdv", FALSE);
    EXPECT_TRUE(layout.GetButtons().IsEmpty());
    EXPECT_FALSE(layout.IsModified());
}

TEST_F(QdvFile, CopyingATemplateWithoutCodesDropsCodesAndCommandNames) {
    WriteDevice(ThreeButtonFile());
    CButtonLayout copy(L"Bedroom", kReceiverDevice, kDevicePath, TRUE);
    auto buttons = Buttons(copy);
    ASSERT_EQ(buttons.size(), 3u);
    for (const CButtonModel* button : buttons) {
        EXPECT_EQ(button->GetCodeCount(), 0);
        EXPECT_EQ(button->GetCommandName(), L"");
    }
    EXPECT_EQ(buttons[1]->GetKeyName(), L"PW");
}

// A cut anywhere keeps the buttons read whole before it; a button cut inside its codes keeps
// the codes read whole; the voice button is added whenever the cut lost it.
TEST_F(QdvFile, FileCutAtEveryOffsetKeepsTheWholeButtons) {
    std::string image = ThreeButtonFile();
    WriteDevice(image);
    CButtonLayout whole(L"", -1, kDevicePath, FALSE);
    auto full = Buttons(whole);
    EXPECT_FALSE(whole.IsReadInPart());

    const size_t channelEnd = kFirstButton + kChannelSize;
    const size_t powerStrings = channelEnd + kPowerFixed;
    const size_t firstCode = powerStrings + 2;
    const size_t secondCode = firstCode + kLearnedRecord;
    const size_t powerEnd = secondCode + kPauseRecord;
    for (size_t cut = 0; cut < image.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        WriteDevice(image.substr(0, cut));
        CButtonLayout layout(L"", -1, kDevicePath, FALSE);
        auto buttons = Buttons(layout);
        size_t kept = cut < channelEnd ? 0 : cut < powerStrings ? 1 : 2;
        ASSERT_EQ(buttons.size(), kept + 1);
        for (size_t i = 0; i < kept; ++i)
            EXPECT_TRUE(*buttons[i] == *full[i]);
        if (kept == 2) {
            int codes = cut < secondCode ? 0 : cut < powerEnd ? 1 : 2;
            EXPECT_EQ(buttons[1]->GetCodeCount(), codes);
        }
        EXPECT_EQ(buttons.back()->GetCommandName(), VoiceCommandName());
        EXPECT_TRUE(layout.IsModified());
        // Only a cut between two buttons cannot be told from a file that ends there.
        const bool betweenButtons = cut == kFirstButton || cut == channelEnd || cut == powerEnd;
        EXPECT_EQ(layout.IsReadInPart(), !betweenButtons);
    }
}

TEST_F(QdvFile, HeaderNameLongerThanTheHeaderIsStoredCut) {
    CButtonLayout layout(L"A name of twenty-six units", kCustomDevice, L"", FALSE);
    StoreLayout(layout);
    std::string written = ReadDevice();
    FileBytes header = Header(u"A name of twenty-si", 100);
    ASSERT_GE(written.size(), 48u);
    EXPECT_EQ(written.substr(0, 48), header.bytes());
    CButtonLayout reread(L"", -1, kDevicePath, FALSE);
    EXPECT_EQ(reread.GetName(), L"A name of twenty-si");
    EXPECT_EQ(Buttons(reread).size(), 13u);
}

// A file written elsewhere whose name runs past offset 48: the buttons follow the name.
TEST_F(QdvFile, NameRunningPastTheHeaderIsReadWithoutSkippingBack) {
    FileBytes b;
    b.text("ZCR").u8(1).u8(0).u8(0).u8(0).str(u"A name of twenty-two u");
    b.u16(kVoiceSize).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0xFFFF);
    b.str(u"").str(u"<Voice>").str(u"").str(u"");
    WriteDevice(b.bytes());
    CButtonLayout layout(L"", -1, kDevicePath, FALSE);
    EXPECT_EQ(layout.GetName(), L"A name of twenty-two u");
    EXPECT_EQ(Buttons(layout).size(), 1u);
    EXPECT_FALSE(layout.IsModified());
}

TEST_F(QdvFile, CodeRecordSizeBelowFourEndsLoading) {
    for (uint32_t size : {0u, 1u, 3u}) {
        SCOPED_TRACE(size);
        FileBytes b = Header(u"TV");
        b.u16(24 + 8).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0);
        b.str(u"").str(u"").str(u"").str(u"");
        b.u16(2).u16(4).u16(100).u16(size).u16(0);
        // What follows must not be read as a button.
        b.u16(kVoiceSize).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0xFFFF);
        b.str(u"").str(u"<Voice>").str(u"").str(u"");
        WriteDevice(b.bytes());
        CButtonLayout layout(L"", -1, kDevicePath, FALSE);
        auto buttons = Buttons(layout);
        ASSERT_EQ(buttons.size(), 2u);
        ASSERT_EQ(buttons[0]->GetCodeCount(), 1); // the pause before the damaged record
        EXPECT_EQ(CodeAt(*buttons[0], 0).GetParameter(), 100);
        EXPECT_TRUE(layout.IsModified()); // the voice button was added, not read
    }
}

// Repaired: a button whose codes would overflow the 16-bit record size keeps every code. The
// reader uses the size only to tell whether codes follow, so the record says 0xFFFF.
TEST_F(QdvFile, ButtonTooLargeForItsRecordSizeKeepsEveryCode) {
    struct Case {
        const char* what;
        int fullCodes;
        int lastDurations; // a last, shorter code; 0 for none
    } cases[] = {
        // 24 + 8 + 81 × 804 + (4 + 4 × 94) is exactly 65536, which would read as 0.
        {"one byte over", 81, 94},
        {"100 codes of 200 durations", 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CButtonLayout layout(L"TV", kCustomDevice, L"", FALSE);
        CButtonModel big(TRUE);
        big.SetKeyName(L"BIGG");
        IrCodeBuffer full{};
        full.period = 26;
        full.count = IrCodeBuffer::capacity;
        for (int i = 0; i < full.count; ++i)
            full.durations[i] = (i % 2) ? -(1000 + i) : 572;
        for (int i = 0; i < c.fullCodes; ++i)
            big.AddCode(CIrCode(full));
        if (c.lastDurations) {
            full.count = c.lastDurations;
            big.AddCode(CIrCode(full));
        }
        int codes = big.GetCodeCount();
        layout.GetButtons().AddHead(big);
        StoreLayout(layout);
        std::string written = ReadDevice();
        EXPECT_EQ(written.substr(48, 2), std::string("\xFF\xFF"));

        CButtonLayout reread(L"", -1, kDevicePath, FALSE);
        auto after = Buttons(reread);
        ASSERT_EQ(after.size(), Buttons(layout).size());
        EXPECT_EQ(after[0]->GetKeyName(), L"BIGG");
        ASSERT_EQ(after[0]->GetCodeCount(), codes);
        const CIrCode& last = CodeAt(*after[0], codes - 1);
        EXPECT_EQ(last.GetDurationCount(), c.lastDurations ? c.lastDurations : 200);
        EXPECT_EQ(CodeAt(*after[0], codes / 2).GetDurationCount(), 200);
        EXPECT_EQ(after[1]->GetKeyName(), L"FUNC1");
        EXPECT_FALSE(reread.IsModified());
        StoreLayout(reread);
        EXPECT_EQ(ReadDevice(), written);
    }
}

TEST_F(QdvFile, StoredCodeOfMoreThan200DurationsIsKeptWhole) {
    FileBytes b = Header(u"TV");
    b.u16(24 + 4 + 4 * 250).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0);
    b.str(u"").str(u"").str(u"").str(u"");
    b.u16(1).u16(4 + 4 * 250).u16(26 * 256);
    for (int i = 0; i < 250; ++i)
        b.i32((i % 2) ? -1000 : 572);
    WriteDevice(b.bytes());
    CButtonLayout layout(L"", -1, kDevicePath, FALSE);
    const CIrCode& code = CodeAt(*Buttons(layout)[0], 0);
    EXPECT_EQ(code.GetDurationCount(), 250);
    IrCodeBuffer buffer{};
    buffer.count = -1;
    code.FillBuffer(buffer);
    EXPECT_EQ(buffer.count, IrCodeBuffer::capacity);
    EXPECT_EQ(buffer.durations[199], -1000);
}

TEST(ArchiveString, ZeroLengthLeavesTheTargetAndOddLengthKeepsWholeUnits) {
    handheld::testing::TempDevice device;
    const wchar_t* path = L"\\strings.bin";
    // Length 0; length 5 (2 units and an odd byte); then a marker string.
    device.write_file(
        path, FileBytes().u16(0).u16(5).u8(0x61).u8(0).u8(0x62).u8(0).u8(0x63).str(u"end").bytes());
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    CString kept(L"kept");
    UINT bytes = 0;
    EXPECT_TRUE(ReadArchiveString(ar, kept, &bytes));
    EXPECT_EQ(kept, L"kept");
    EXPECT_EQ(bytes, 2u);
    CString odd;
    EXPECT_TRUE(ReadArchiveString(ar, odd, &bytes));
    EXPECT_EQ(odd, L"ab");
    EXPECT_EQ(bytes, 7u);
    CString marker;
    EXPECT_TRUE(ReadArchiveString(ar, marker));
    EXPECT_EQ(marker, L"end");
    EXPECT_FALSE(ReadArchiveString(ar, marker)); // nothing left
}

} // namespace
} // namespace model_test
