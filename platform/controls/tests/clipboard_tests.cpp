/*
 * Checks how text lies in the clipboard and who may open, fill and empty it, through the window
 * API and the clipboard namespace's own text functions. The expected bytes come from an outside
 * converter, so that the platform's conversion is not measured against itself. Both tests use the
 * same clipboard, and each closes what it opens.
 */
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/controls/clipboard.h"
#include "platform/kernel/memory.h"

namespace handheld::controls::test {
namespace {

// The UTF-16LE bytes of UTF-8 text, as iconv makes them.
std::string utf16le_by_iconv(const std::string& utf8) {
    std::string command = "printf '%s' '" + utf8 + "' | iconv -f UTF-8 -t UTF-16LE";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    // A pipe that cannot be opened gives an empty string, which the caller's size check reports.
    if (!pipe)
        return out;
    char buffer[256];
    size_t n;
    // The length is passed along because the bytes contain zeros: "G" comes as 47 00.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(Clipboard, UnicodeTextIsStoredAsTheHandheldStoresIt) {
    // "Grüße" and a character outside the basic plane, as UTF-16 units one per wchar_t.
    std::wstring text = {L'G', L'r', 0x00FC, 0x00DF, L'e', L' ', 0xD83D, 0xDCFA};
    ASSERT_TRUE(clipboard::set_text(text));
    std::string expected = utf16le_by_iconv("Grüße 📺");
    // Six units up to the space and two for the surrogate pair make 8 units, 16 bytes.
    ASSERT_EQ(expected.size(), 16u) << "iconv is needed for this check";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    // 16 bytes and the closing unit make 18.
    ASSERT_EQ(LocalSize(data), expected.size() + 2) << "two bytes a unit and a zero unit";
    EXPECT_EQ(std::string(static_cast<const char*>(data), expected.size()), expected);
    EXPECT_EQ(static_cast<const char*>(data)[expected.size()], 0);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(clipboard::text(), text);
}

TEST(Clipboard, OpenCloseRulesFormatsAndOwnership) {
    EXPECT_FALSE(CloseClipboard()) << "not open";
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "reading needs the clipboard open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    bool other_thread_opened = true;
    // Joining at once makes the flag ready to read while this thread still has the clipboard open.
    std::thread([&] { other_thread_opened = OpenClipboard(nullptr) != FALSE; }).join();
    EXPECT_FALSE(other_thread_opened) << "one opener at a time";
    EXPECT_TRUE(EmptyClipboard());
    UINT mine = RegisterClipboardFormatW(L"Zirk Codes");
    EXPECT_GE(mine, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(L"zirk codes"), mine) << "names compare without case";
    EXPECT_NE(RegisterClipboardFormatW(L"Other"), mine);
    EXPECT_EQ(RegisterClipboardFormatW(L""), 0u);
    HLOCAL first = LocalAlloc(LMEM_MOVEABLE, 4);
    HLOCAL second = LocalAlloc(LMEM_MOVEABLE, 8);
    // From here on the clipboard owns the blocks, so the test frees neither.
    EXPECT_EQ(SetClipboardData(mine, first), first);
    EXPECT_EQ(SetClipboardData(mine, second), second) << "replacing frees the first block";
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_EQ(EnumClipboardFormats(0), mine);
    EXPECT_TRUE(IsClipboardFormatAvailable(mine));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    wchar_t name[32] = {};
    // The count leaves out the closing zero.
    EXPECT_EQ(GetClipboardFormatNameW(mine, name, 32), 10);
    EXPECT_EQ(std::wstring(name), L"Zirk Codes");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(mine));
    EXPECT_TRUE(CloseClipboard());
    bool now_opened = false;
    std::thread([&] {
        now_opened = OpenClipboard(nullptr) != FALSE;
        // Closed by the thread that opened it.
        CloseClipboard();
    }).join();
    EXPECT_TRUE(now_opened);
    EXPECT_EQ(clipboard::text(), L"");
}

} // namespace
} // namespace handheld::controls::test
