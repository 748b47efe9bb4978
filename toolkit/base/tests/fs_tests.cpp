/*
 * Checks date arithmetic and its text and binary forms, then file information and file search. The
 * date tests mostly start from the date helper and compare formatted text or the raw file time.
 * The file tests work on a TempDevice: they create files there, act through FileInfo or
 * find_files, and look at the device again to confirm the effect.
 */
#include <gtest/gtest.h>

#include "platform/kernel/files.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/fs/date_time.h"
#include "toolkit/base/fs/file_info.h"
#include "toolkit/base/fs/find_files.h"
#include "toolkit/base/io/memory_stream.h"

namespace {

using handheld::testing::TempDevice;

DateTime date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    DateTime value;
    value.set_date(y, mo, d);
    value.set_time(h, mi, s);
    return value;
}

TEST(DateTimes, ArithmeticAcrossMonthsYearsAndLeapDays) {
    DateTime december = date(2004, 12, 15);
    // Month 13 carries over into January of the next year.
    december.add_months(1);
    EXPECT_EQ(december.format_readable(), L"2005-01-15 00:00:00");

    DateTime january = date(2004, 1, 31, 8);
    uint64_t before = january.file_time();
    // Leads to February 2005. Afterwards the calendar fields and the file time disagree, so code
    // that uses one of them after add_months must not take the other as equal to it.
    january.add_months(13);
    EXPECT_EQ(january.year(), 2005);
    EXPECT_EQ(january.month(), 2);
    EXPECT_EQ(january.day(), 31);           // no such day: the record keeps it
    EXPECT_EQ(january.file_time(), before); // the count keeps its old value

    DateTime march = date(2004, 3, 1);
    march.add_days(-1);
    EXPECT_EQ(march.format_date(), L"20040229");
    // From 29 February 00:00, 25 hours lead to 1 March 01:00, 61 minutes back to 29 February
    // 23:59, and 3661 seconds on to 1 March 01:00:01. Each step crosses the leap day's end.
    march.add_hours(25);
    march.add_minutes(-61);
    march.add_seconds(3661);
    EXPECT_EQ(march.format(), L"20040301T010001");
    march.add_years(-4);
    EXPECT_EQ(march.format_date_hour_minute(), L"20000301T0100");
    EXPECT_TRUE(date(2000, 1, 1) < date(2000, 1, 2));
    EXPECT_EQ(date(2000, 1, 1).compare(date(2000, 1, 1)), 0);
    // A default value is file time 0, which is the start of 1601.
    EXPECT_EQ(DateTime().format_readable(), L"1601-01-01 00:00:00");
}

TEST(DateTimes, CompactTextParsing) {
    EXPECT_EQ(DateTime::parse(L"20040115T1030").format_readable(), L"2004-01-15 10:30:00");
    EXPECT_EQ(DateTime::parse(L"20040115T103045").format(), L"20040115T103045");
    EXPECT_EQ(DateTime::parse(L"20040115").format(), L"20040115T000000");
    // Unreadable text gives file time 0, the same as a default value, so a caller cannot tell a
    // failure from the first moment of 1601.
    for (const wchar_t* bad : {L"2004115", L"20040115T103", L"2004x115", L""}) {
        EXPECT_EQ(DateTime::parse(bad).file_time(), 0u) << bad;
    }
}

TEST(DateTimes, NumberTextAndStreams) {
    DateTime value = date(2005, 3, 1, 9, 5, 7);
    std::string text;
    value.write_text(text);
    EXPECT_EQ(text, "2005 03 01 09 05 07");
    DateTime back;
    EXPECT_NE(back.read_text(text.data(), text.data() + text.size()), nullptr);
    EXPECT_EQ(back, value);
    std::string short_text = "2005 03 01 09";
    DateTime kept = date(1999, 1, 1);
    // Four of the six numbers can be read, but the value is left as it was: it changes only when
    // all are there.
    EXPECT_EQ(kept.read_text(short_text.data(), short_text.data() + short_text.size()), nullptr);
    EXPECT_EQ(kept, date(1999, 1, 1));

    // Sink that keeps the written bytes in memory. It refuses to seek, so write has to put out its
    // bytes strictly in order.
    class Collect : public OctetStreamOut {
      public:
        uint32_t write_block(const void* b, uint32_t n) override {
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(b),
                         static_cast<const uint8_t*>(b) + n);
            return n;
        }
        uint32_t size() override { return static_cast<uint32_t>(bytes.size()); }
        bool seek(uint32_t) override { return false; }
        uint32_t tell() override { return size(); }
        std::vector<uint8_t> bytes;
    } out;
    DateTime stamp;
    stamp.set_file_time(0x01C3DB4E12345678ull);
    EXPECT_TRUE(stamp.write(out));
    // The upper 32 bits come first, and each half is little-endian: 01C3DB4E is stored as 4E DB C3
    // 01, then 12345678 as 78 56 34 12. A plain little-endian 64-bit value would have the halves
    // the other way round.
    EXPECT_EQ(out.bytes, (std::vector<uint8_t>{0x4E, 0xDB, 0xC3, 0x01, 0x78, 0x56, 0x34, 0x12}));
    MemoryOctetStreamIn in(out.bytes);
    DateTime read;
    EXPECT_TRUE(read.read(in));
    EXPECT_EQ(read.file_time(), 0x01C3DB4E12345678ull);
    MemoryOctetStreamIn short_in(std::vector<uint8_t>{1, 2, 3});
    // Three bytes are too few for the eight of a stamp. The read fails and keeps the earlier
    // value.
    EXPECT_FALSE(read.read(short_in));
    EXPECT_EQ(read.file_time(), 0x01C3DB4E12345678ull);
}

TEST(DateTimes, LocalFormsFollowTheLocale) {
    TempDevice device;
    DateTime value = date(2005, 3, 1, 14, 5, 7);
    // The short forms have no leading zeros in day, month or hour, and the time drops its seconds:
    // 14:05:07 becomes 2:05 PM.
    EXPECT_EQ(value.format_local_date(), L"3/1/2005");
    EXPECT_EQ(value.format_local_time(), L"2:05 PM");
    // The current date comes from the device, which stands at 1 March 2005, so the result does not
    // depend on the day of the run.
    EXPECT_EQ(DateTime::now().format_date(), L"20050301");
}

TEST(FileInformation, SnapshotOfAFileAndOfAMissingPath) {
    TempDevice device;
    device.write_file(L"\\d\\f.txt", "12345");
    FileInfo file(L"\\d\\f.txt");
    EXPECT_TRUE(file.exists());
    EXPECT_FALSE(file.is_directory());
    EXPECT_EQ(file.size(), 5u);
    EXPECT_TRUE(FileInfo(L"\\d").is_directory());
    FileInfo missing(L"\\d\\none.txt");
    // A missing path is not an error for the queries: they answer false or 0, and last_error holds
    // the reason.
    EXPECT_FALSE(missing.exists());
    EXPECT_FALSE(missing.is_directory());
    EXPECT_FALSE(missing.is_read_only());
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_EQ(missing.last_error(), ERROR_FILE_NOT_FOUND);
}

TEST(FileInformation, ReadOnlyKeepsOtherAttributesAndOperationsWork) {
    TempDevice device;
    device.write_file(L"\\d\\f.txt", "data");
    // Gives the file a second attribute, to show that set_read_only changes its own bit and
    // carries the others through.
    ASSERT_TRUE(SetFileAttributesW(L"\\d\\f.txt", FILE_ATTRIBUTE_HIDDEN));
    FileInfo file(L"\\d\\f.txt");
    EXPECT_TRUE(file.set_read_only(true));
    EXPECT_EQ(GetFileAttributesW(L"\\d\\f.txt"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(file.set_read_only(true)); // no change needed
    EXPECT_FALSE(file.remove());           // read-only files refuse deletion
    EXPECT_TRUE(file.set_read_only(false));
    EXPECT_TRUE(file.copy_to(L"\\d\\copy.txt"));
    EXPECT_EQ(device.read_file(L"\\d\\copy.txt"), "data");
    EXPECT_TRUE(file.move_to(L"\\d\\moved.txt"));
    EXPECT_TRUE(device.exists(L"\\d\\moved.txt"));
    FileInfo folder(L"\\d");
    EXPECT_TRUE(folder.create_subdirectory(L"sub"));
    // remove takes an empty folder as well as a file.
    EXPECT_TRUE(FileInfo(L"\\d\\sub").remove());
    // Creates the missing parents too, and accepts a trailing backslash.
    make_directories(L"\\x\\y\\z\\");
    EXPECT_TRUE(FileInfo(L"\\x\\y\\z").is_directory());
    delete_file(L"\\d\\copy.txt");
    EXPECT_FALSE(device.exists(L"\\d\\copy.txt"));
}

class Recorder : public FileSearchVisitor {
  public:
    bool on_file(const std::wstring& path) override {
        visits.push_back(L"file " + path);
        // False stops the search. The count is tested before it is lowered and the visit is
        // already logged, so with 0 left the first file is still recorded and then refused.
        return files_left-- > 0;
    }
    bool on_folder(const std::wstring& path) override {
        visits.push_back(L"folder " + path);
        return true;
    }
    std::vector<std::wstring> visits;
    int files_left = 1000;
};

TEST(FileSearch, RecursiveVisitsAndStops) {
    TempDevice device;
    device.write_file(L"\\a\\b\\x.txt", "");
    device.write_file(L"\\a\\top.txt", "");
    device.write_file(L"\\a\\skip.bin", "");
    Recorder all;
    EXPECT_TRUE(find_files(all, L"\\a", L"*.txt", L"*", true));
    // Files of a folder come before its subfolders, and a folder is reported before what it
    // contains. skip.bin does not match the file pattern.
    EXPECT_EQ(all.visits, (std::vector<std::wstring>{L"file \\a\\top.txt", L"folder \\a\\b",
                                                     L"file \\a\\b\\x.txt"}));
    Recorder refusing;
    refusing.files_left = 0;
    find_files(refusing, L"\\a", L"*.txt", L"*", true);
    // The refusal ends the whole search and not just this folder: \a\b is never reported.
    EXPECT_EQ(refusing.visits, std::vector<std::wstring>{L"file \\a\\top.txt"});
}

} // namespace
