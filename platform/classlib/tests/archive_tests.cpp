/*
 * Drives CArchive against files on a temporary device and checks both the bytes that land in a
 * file and the values that come back. The round trip stores values of each listed type plus raw
 * bytes, compares the file with a hand-written image, then loads it with the same buffer choice.
 * The other tests cover input that ends early, the moment buffered output reaches the file, the
 * file position after loading, and calls in the wrong direction. Where an archive has a file, the
 * CFile is declared first, so the archive is destroyed while its file still exists.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/testing/temp_device.h"

namespace {

using handheld::testing::TempDevice;

// Byte i is i * 7 + 1 modulo 256: 1, 8, 15, and at i = 37 the sum 260 wraps to 4. As 7 shares no
// factor with 256, the pattern repeats only after 256 bytes, so a smaller shift changes the
// contents.
std::string block_of(size_t size) {
    std::string block(size, '\0');
    for (size_t i = 0; i < size; ++i)
        block[i] = static_cast<char>(i * 7 + 1);
    return block;
}

// The values below, little-endian, as the archive must lay them out.
std::string expected_bytes(const std::string& block) {
    const unsigned char fixed[] = {
        0xAB,                                           // BYTE
        'Z',                                            // char
        0x34, 0x12,                                     // WORD 0x1234
        0xFE, 0xFF,                                     // SHORT -2
        0xEF, 0xBE, 0xAD, 0xDE,                         // DWORD 0xDEADBEEF
        0xFD, 0xFF, 0xFF, 0xFF,                         // LONG -3
        0x07, 0x00, 0x00, 0x00,                         // int 7
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // ULONGLONG
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // LONGLONG -1
        0x01,                                           // bool
        0x00, 0x00, 0xC0, 0x3F,                         // float 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, // double 2.0
        'Z',  'C',  'R',                                // raw bytes
    };
    // The explicit length keeps the zero bytes inside the table, where a C string would stop. The
    // 50 fixed bytes come first, so a block of 5000 gives a file of 5050.
    return std::string(reinterpret_cast<const char*>(fixed), sizeof fixed) + block;
}

struct BufferChoice {
    int size;
    bool caller_buffer;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BufferChoice.
void PrintTo(const BufferChoice& choice, std::ostream* out) {
    *out << choice.size << (choice.caller_buffer ? " bytes, caller's buffer" : " bytes");
}

class CArchiveRoundTrip : public ::testing::TestWithParam<BufferChoice> {
  protected:
    TempDevice device;
};

TEST_P(CArchiveRoundTrip, StoreThenLoadEveryType) {
    const BufferChoice choice = GetParam();
    const std::string block = block_of(5000); // larger than every buffer
    // Declared outside the inner scope because the storing archive and later the loading one both
    // use this memory.
    std::vector<char> caller(static_cast<size_t>(choice.size));
    void* buffer = choice.caller_buffer ? caller.data() : nullptr;
    {
        CFile file;
        ASSERT_TRUE(file.Open(L"\\round.bin", CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store, choice.size, buffer);
        EXPECT_TRUE(ar.IsStoring());
        EXPECT_FALSE(ar.IsLoading());
        EXPECT_EQ(ar.GetFile(), &file);
        // The casts pick the overload and so the width in the file. The bare literals go out as a
        // 4-byte int, a 4-byte float and an 8-byte double. With a buffer of 1 or 3 bytes, even a
        // DWORD is larger than the whole buffer.
        ar << BYTE(0xAB) << 'Z' << WORD(0x1234) << SHORT(-2) << DWORD(0xDEADBEEF) << LONG(-3) << 7
           << ULONGLONG(0x0102030405060708) << LONGLONG(-1) << true << 1.5f << 2.0;
        // The length 3 leaves out the literal's terminating zero.
        ar.Write("ZCR", 3);
        ar.Write(block.data(), static_cast<UINT>(block.size()));
        ar.Close();
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    // This is fatal on a mismatch, since loading from a wrong file would only add misleading
    // failures.
    ASSERT_EQ(device.read_file(L"\\round.bin"), expected_bytes(block));

    CFile file;
    ASSERT_TRUE(file.Open(L"\\round.bin", CFile::modeRead));
    CArchive ar(&file, CArchive::load, choice.size, buffer);
    EXPECT_TRUE(ar.IsLoading());
    BYTE b;
    char c;
    WORD w;
    SHORT s;
    DWORD d;
    LONG l;
    int i;
    ULONGLONG ull;
    LONGLONG ll;
    bool flag;
    float f;
    double g;
    // The file holds bare values without type tags, so this order must mirror the storing order
    // exactly.
    ar >> b >> c >> w >> s >> d >> l >> i >> ull >> ll >> flag >> f >> g;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(c, 'Z');
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(d, 0xDEADBEEFu);
    EXPECT_EQ(l, -3);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(ull, 0x0102030405060708u);
    EXPECT_EQ(ll, -1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(g, 2.0);
    char magic[3];
    EXPECT_EQ(ar.Read(magic, 3), 3u);
    EXPECT_EQ(std::string(magic, 3), "ZCR");
    // Ten bytes more than were stored: the read asks for 5010 and must report 5000.
    std::string back(block.size() + 10, '\0');
    EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), block.size()); // short read
    EXPECT_EQ(back.substr(0, block.size()), block);
    // Read reports the end of the file through its count alone, so the failure flag stays clear
    // even when it returns 0.
    EXPECT_EQ(ar.Read(back.data(), 1), 0u);
    EXPECT_FALSE(ar.IsReadFailed());
}

// Sizes 1 and 3 split multi-byte values, while 4096 holds all the fixed fields but not the block.
// Sizes 3 and 4096 occur twice, so the suffix is needed to keep the test names unique, as in 3_own
// and 3_caller.
INSTANTIATE_TEST_SUITE_P(BufferSizes, CArchiveRoundTrip,
                         ::testing::Values(BufferChoice{1, false}, BufferChoice{3, false},
                                           BufferChoice{4096, false}, BufferChoice{3, true},
                                           BufferChoice{4096, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.size) +
                                    (info.param.caller_buffer ? "_caller" : "_own");
                         });

class CArchiveTest : public ::testing::Test {
  protected:
    TempDevice device;
};

TEST_F(CArchiveTest, ShortReadAtTheEndOfTheFile) {
    device.write_file(L"\\short.bin", std::string("\x01\x02\x03\x04\x05", 5));
    for (int size : {1, 3, 4096}) {
        CFile file;
        ASSERT_TRUE(file.Open(L"\\short.bin", CFile::modeRead));
        CArchive ar(&file, CArchive::load, size);
        DWORD d = 0;
        ar >> d;
        EXPECT_EQ(d, 0x04030201u);
        EXPECT_FALSE(ar.IsReadFailed());
        char rest[8];
        EXPECT_EQ(ar.Read(rest, 8), 1u) << "buffer " << size; // one byte was left
        // A nonzero start value proves that the failed extraction itself writes the 0.
        WORD w = 0xFFFF;
        ar >> w; // nothing left: the value becomes 0 and the failure shows
        EXPECT_EQ(w, 0);
        EXPECT_TRUE(ar.IsReadFailed());
    }
    // A value cut in the middle.
    CFile file;
    ASSERT_TRUE(file.Open(L"\\short.bin", CFile::modeRead));
    CArchive ar(&file, CArchive::load, 3);
    // Eight bytes are wanted and five exist. The result must be 0, not the partial value
    // 0x0504030201 and not the old 1.
    ULONGLONG big = 1;
    ar >> big;
    EXPECT_EQ(big, 0u);
    EXPECT_TRUE(ar.IsReadFailed());
}

TEST_F(CArchiveTest, StoredBytesReachTheFileOnCloseFlushOrDestruction) {
    const std::string ten = "0123456789";
    {
        CFile file;
        ASSERT_TRUE(file.Open(L"\\a.bin", CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ar.Write(ten.data(), 10);
        EXPECT_EQ(device.read_file(L"\\a.bin"), ""); // still in the buffer
        ar.Flush();
        EXPECT_EQ(device.read_file(L"\\a.bin"), ten);
        // Left unflushed on purpose, so that only the destructor can bring it to the file.
        ar.Write("!", 1);
    } // the archive closes before the file
    EXPECT_EQ(device.read_file(L"\\a.bin"), ten + "!");

    {
        CFile file;
        ASSERT_TRUE(file.Open(L"\\b.bin", CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store, 3);
        ar.Write(ten.data(), 10);
        // Only an upper bound is checked: some of the ten bytes must still wait, but how many is
        // left open.
        EXPECT_LT(device.read_file(L"\\b.bin").size(), 10u); // a buffer's worth waits
        ar.Close();
        EXPECT_EQ(device.read_file(L"\\b.bin"), ten);
        ar.Write("late", 4); // after Close nothing more is written
    }
    EXPECT_EQ(device.read_file(L"\\b.bin"), ten);

    {
        CFile file;
        ASSERT_TRUE(file.Open(L"\\c.bin", CFile::modeCreate | CFile::modeWrite));
        // With this flag the destructor drops what is still buffered, so the created file stays
        // empty.
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.Write(ten.data(), 10);
    }
    EXPECT_EQ(device.read_file(L"\\c.bin"), "");

    {
        CFile file;
        ASSERT_TRUE(file.Open(L"\\d.bin", CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ar.Write(ten.data(), 10);
        // Abort detaches the file as Close does, but discards the ten buffered bytes.
        ar.Abort();
        EXPECT_EQ(ar.GetFile(), nullptr);
    }
    EXPECT_EQ(device.read_file(L"\\d.bin"), "");
}

TEST_F(CArchiveTest, ClosingALoadingArchiveLeavesTheFileAtItsPosition) {
    device.write_file(L"\\pos.bin", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open(L"\\pos.bin", CFile::modeRead));
    {
        CArchive ar(&file, CArchive::load);
        char two[2];
        EXPECT_EQ(ar.Read(two, 2), 2u);
        // The archive may have read ahead. If it took all ten bytes, closing has to move the file
        // back over the eight unread ones, to position 2.
        ar.Close();
    }
    EXPECT_EQ(file.GetPosition(), 2u);
    char next[2];
    EXPECT_EQ(file.Read(next, 2), 2u);
    EXPECT_EQ(std::string(next, 2), "23");
}

TEST_F(CArchiveTest, WrongDirectionDoesNothing) {
    device.write_file(L"\\dir.bin", "abc");
    CFile file;
    // Opened for both directions, so the file's own mode is not what stops the calls below.
    ASSERT_TRUE(file.Open(L"\\dir.bin", CFile::modeReadWrite));
    {
        CArchive loading(&file, CArchive::load);
        loading.Write("zzz", 3);
        loading << DWORD(1);
    }
    {
        CArchive storing(&file, CArchive::store);
        char byte;
        EXPECT_EQ(storing.Read(&byte, 1), 0u);
    }
    file.Close();
    EXPECT_EQ(device.read_file(L"\\dir.bin"), "abc");
    CArchive detached(nullptr, CArchive::load);
    char byte;
    EXPECT_EQ(detached.Read(&byte, 1), 0u);
}

} // namespace
