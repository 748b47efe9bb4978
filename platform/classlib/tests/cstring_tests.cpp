/*
 * Pins down the text operations of CString: construction, slicing, searching, case, comparison,
 * editing and direct buffer access. Results pass through w, which turns a CString into a
 * std::wstring of its reported length so that both text and length are compared. Many cases use
 * arguments outside the string, because positions and counts are clamped or ignored instead of
 * failing. Narrow text is read as code page 1252 on its way in. For direct writing, GetBuffer must
 * be followed by ReleaseBuffer, which sets the length again.
 */
#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/classlib/cstring.h"

namespace {

// The length comes from GetLength and not from a terminator, so a wrong stored length makes the
// comparison fail.
std::wstring w(const CString& s) {
    return std::wstring(s.GetString(), s.GetLength());
}

TEST(CString, ConstructionFromWideNarrowAndCharacters) {
    EXPECT_EQ(w(CString()), L"");
    EXPECT_EQ(w(CString(L"abc")), L"abc");
    EXPECT_EQ(w(CString(L"abcdef", 3)), L"abc");
    EXPECT_EQ(w(CString(L"ab", 50)), L"ab"); // a length past the terminator stops there
    EXPECT_EQ(w(CString("ab", 50)), L"ab");
    EXPECT_EQ(w(CString(static_cast<LPCTSTR>(nullptr))), L"");
    // The bytes FC and DF keep their values as code units, while 8A becomes U+0160, so plain
    // widening of each byte would not be enough.
    EXPECT_EQ(w(CString("Gr\xFC\xDF \x8A")), L"Gr\u00FC\u00DF \u0160"); // code page 1252
    EXPECT_EQ(w(CString("abcdef", 2)), L"ab");
    EXPECT_EQ(w(CString(L'x', 3)), L"xxx");
    EXPECT_EQ(w(CString(L'x', -2)), L"");
    EXPECT_EQ(w(CString('\x80')), L"\u20AC");
    CString s;
    s = "\x9C";
    EXPECT_EQ(w(s), L"\u0153");
    s = L'q';
    EXPECT_EQ(w(s), L"q");
}

// A negative start counts as 0 without shortening the count, so Mid(-3, 2) gives "He". Negative
// counts give an empty string, and counts past the end stop at the end.
TEST(CString, MidLeftRightClampTheirArguments) {
    const CString s(L"Hello");
    struct Case {
        CString got;
        const wchar_t* expected;
    } cases[] = {
        {s.Mid(1), L"ello"},     {s.Mid(1, 3), L"ell"},
        {s.Mid(5), L""},         {s.Mid(9), L""},
        {s.Mid(-3), L"Hello"},   {s.Mid(-3, 2), L"He"},
        {s.Mid(2, -1), L""},     {s.Mid(3, 99), L"lo"},
        {s.Left(2), L"He"},      {s.Left(0), L""},
        {s.Left(-1), L""},       {s.Left(99), L"Hello"},
        {s.Right(3), L"llo"},    {s.Right(-1), L""},
        {s.Right(99), L"Hello"}, {CString().Mid(0, 1), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(w(c.got), c.expected);
}

TEST(CString, FindAndReverseFind) {
    const CString s(L"a.b.c");
    EXPECT_EQ(s.Find(L'.'), 1);
    EXPECT_EQ(s.Find(L'.', 2), 3);
    EXPECT_EQ(s.Find(L'.', 4), -1);
    EXPECT_EQ(s.Find(L'.', 5), -1);
    EXPECT_EQ(s.Find(L'.', 99), -1);
    EXPECT_EQ(s.Find(L'.', -7), 1);
    EXPECT_EQ(s.Find(L'z'), -1);
    EXPECT_EQ(s.Find(L"b.c"), 2);
    EXPECT_EQ(s.Find(L"b.c", 3), -1);
    // An empty search text matches at the start position itself.
    EXPECT_EQ(s.Find(L"", 2), 2);
    EXPECT_EQ(s.Find(L"c", 99), -1);
    EXPECT_EQ(s.Find(L"a", -1), 0);
    EXPECT_EQ(s.ReverseFind(L'.'), 3);
    EXPECT_EQ(s.ReverseFind(L'z'), -1);
    EXPECT_EQ(CString().ReverseFind(L'.'), -1);
    // The last backslash of a path, as GetPathFolder cuts it.
    CString path(L"\\Program Files\\ZirkRemote\\Devices\\TV.qdv");
    // The +1 keeps the backslash. For a name without one, -1 + 1 gives Left(0), an empty folder.
    EXPECT_EQ(w(path.Left(path.ReverseFind(L'\\') + 1)), L"\\Program Files\\ZirkRemote\\Devices\\");
}

TEST(CString, CaseMappingCoversCodePage1252Letters) {
    CString s(L"abc xyz \u00E0\u00E9\u00FE\u00FF \u0161\u0153\u017E \u00DF\u00B5\u00F7 123");
    s.MakeUpper();
    // The upper case of U+00FF is U+0178, outside Latin-1. The sharp s, the micro sign and the
    // division sign stay as they are.
    EXPECT_EQ(w(s), L"ABC XYZ \u00C0\u00C9\u00DE\u0178 \u0160\u0152\u017D \u00DF\u00B5\u00F7 123");
    s.MakeLower();
    EXPECT_EQ(w(s), L"abc xyz \u00E0\u00E9\u00FE\u00FF \u0161\u0153\u017E \u00DF\u00B5\u00F7 123");
    CString cyrillic(L"\u0442\u0435\u043B\u0435\u0432\u0438\u0437\u043E\u0440");
    cyrillic.MakeUpper();
    EXPECT_EQ(w(cyrillic), L"\u0422\u0415\u041B\u0415\u0412\u0418\u0417\u041E\u0420");
}

TEST(CString, CompareAndCompareNoCase) {
    CString s(L"Receiver");
    EXPECT_EQ(s.Compare(L"Receiver"), 0);
    // The order is by code unit: 'R' is 0x52 and 'r' is 0x72.
    EXPECT_LT(s.Compare(L"receiver"), 0);
    EXPECT_GT(s.Compare(L"Rec"), 0);
    EXPECT_LT(s.Compare(L"Receivers"), 0);
    EXPECT_EQ(s.CompareNoCase(L"rECEIVER"), 0);
    EXPECT_EQ(CString(L"CCF").CompareNoCase(L"ccf"), 0);
    EXPECT_EQ(CString(L"\u00C9T\u00C9").CompareNoCase(L"\u00E9t\u00E9"), 0);
    EXPECT_LT(CString(L"a").CompareNoCase(L"B"), 0);
    // Case is folded to lower, so '_' sorts before letters.
    EXPECT_LT(CString(L"_x").CompareNoCase(L"Ax"), 0);
    EXPECT_GT(CString(L"x").CompareNoCase(nullptr), 0);
}

TEST(CString, OperatorsCompareConcatenateAndConvert) {
    CString a(L"TV");
    CString b = a + L".qdv";
    EXPECT_EQ(w(b), L"TV.qdv");
    EXPECT_EQ(w(L"\\" + a), L"\\TV");
    EXPECT_EQ(w(a + L'1'), L"TV1");
    EXPECT_EQ(w(L'[' + a), L"[TV");
    EXPECT_EQ(w(a + CString(L"x")), L"TVx");
    b += L'!';
    b += CString(L"?");
    // A narrow operand goes through code page 1252, so this byte is appended as the euro sign.
    b += "\x80";
    EXPECT_EQ(w(b), L"TV.qdv!?\u20AC");
    EXPECT_TRUE(a == L"TV");
    EXPECT_TRUE(L"TV" == a);
    EXPECT_TRUE(a != L"tv");
    EXPECT_TRUE(a == CString(L"TV"));
    EXPECT_TRUE(CString(L"A") < CString(L"B"));
    EXPECT_TRUE(CString(L"B") > L"A");
    EXPECT_TRUE(L"A" <= CString(L"A"));
    LPCTSTR raw = a;
    EXPECT_STREQ(raw, L"TV");
    EXPECT_EQ(wcslen(a), 2u);
    // Appending a string to itself.
    a += a;
    EXPECT_EQ(w(a), L"TVTV");
    // The assigned pointer lies inside the string's own text "TVTV", so the tail has to be taken
    // before the buffer is overwritten.
    a = a.GetString() + 2;
    EXPECT_EQ(w(a), L"TV");

    std::map<CString, int> ordered{{CString(L"b"), 2}, {CString(L"a"), 1}};
    EXPECT_EQ(w(ordered.begin()->first), L"a");
}

TEST(CString, ElementAccessStaysInside) {
    CString s(L"abc");
    EXPECT_EQ(s.GetAt(0), L'a');
    EXPECT_EQ(s[2], L'c');
    EXPECT_EQ(s.GetAt(3), 0);
    EXPECT_EQ(s.GetAt(-1), 0);
    s.SetAt(1, L'X');
    // Index 3 is where the terminator stands; writes there or before the start are ignored, and
    // the length stays 3.
    s.SetAt(3, L'!');
    s.SetAt(-1, L'!');
    EXPECT_EQ(w(s), L"aXc");
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_FALSE(s.IsEmpty());
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, GetBufferAndReleaseBuffer) {
    CString s(L"abc");
    wchar_t* p = s.GetBuffer(10);
    EXPECT_STREQ(p, L"abc"); // the current text is in the buffer
    // Ten characters need eleven units, so the buffer must have room for the terminator beyond the
    // requested ten.
    wcscpy(p, L"0123456789");
    s.ReleaseBuffer();
    EXPECT_EQ(w(s), L"0123456789");

    // A request of 0 still gives access to the existing text, which the next line cuts to four
    // characters.
    p = s.GetBuffer(0);
    p[4] = 0;
    s.ReleaseBuffer(); // -1 measures to the terminator
    EXPECT_EQ(w(s), L"0123");

    p = s.GetBuffer(8);
    wcscpy(p, L"xyzxyz");
    s.ReleaseBuffer(2); // an explicit length wins over the terminator
    EXPECT_EQ(w(s), L"xy");

    // A buffer filled to its last unit without a terminator inside keeps every unit.
    CString full;
    p = full.GetBuffer(4);
    // All four requested units are used, so measuring for a terminator has to stop at 4.
    std::fill(p, p + 4, L'z');
    full.ReleaseBuffer();
    EXPECT_EQ(w(full), L"zzzz");

    // The length becomes 5 at once, with "xy" kept in front. Units 2 to 4 are then written, and no
    // ReleaseBuffer is needed.
    p = s.GetBufferSetLength(5);
    EXPECT_EQ(s.GetLength(), 5);
    p[2] = L'!';
    p[3] = L'?';
    p[4] = L'.';
    EXPECT_EQ(w(s), std::wstring(L"xy!?."));
    s.GetBufferSetLength(1);
    EXPECT_EQ(w(s), L"x");
}

TEST(CString, TrimReplaceInsertDeleteRemove) {
    CString s(L" \t value \r\n");
    s.TrimLeft();
    EXPECT_EQ(w(s), L"value \r\n");
    s.TrimRight();
    EXPECT_EQ(w(s), L"value");
    CString t(L"xxabcxx");
    t.Trim(L'x');
    EXPECT_EQ(w(t), L"abc");
    CString u(L"--==a=-");
    // The argument is a set of characters, not a prefix: '-' and '=' are removed in any order
    // until 'a' stops the trimming.
    u.TrimLeft(L"-=");
    EXPECT_EQ(w(u), L"a=-");
    u.TrimRight(L"-=");
    EXPECT_EQ(w(u), L"a");
    CString blank(L"   ");
    blank.Trim();
    EXPECT_TRUE(blank.IsEmpty());

    CString r(L"FLAT_F1 FLAT_F2");
    EXPECT_EQ(r.Replace(L"FLAT_", L""), 2);
    EXPECT_EQ(w(r), L"F1 F2");
    EXPECT_EQ(r.Replace(L"", L"x"), 0);
    EXPECT_EQ(r.Replace(L'F', L'G'), 2);
    EXPECT_EQ(w(r), L"G1 G2");
    CString grow(L"aaa");
    // Replaced text is not searched again, or "aa" would keep matching. Each of the three letters
    // is doubled once.
    EXPECT_EQ(grow.Replace(L"a", L"aa"), 3);
    EXPECT_EQ(w(grow), L"aaaaaa");

    CString i(L"F1");
    EXPECT_EQ(i.Insert(0, L"FLAT_"), 7);
    EXPECT_EQ(w(i), L"FLAT_F1");
    // A position past the end appends, and a negative one inserts at the front. The return value
    // is the new length.
    EXPECT_EQ(i.Insert(99, L'!'), 8);
    EXPECT_EQ(i.Insert(-5, L'<'), 9);
    EXPECT_EQ(w(i), L"<FLAT_F1!");
    EXPECT_EQ(i.Delete(0, 6), 3);
    EXPECT_EQ(w(i), L"F1!");
    // Only one character is left from index 2, so the count 99 is cut to 1 and the length becomes
    // 2. A start past the end deletes nothing.
    EXPECT_EQ(i.Delete(2, 99), 2);
    EXPECT_EQ(i.Delete(9), 2);
    EXPECT_EQ(w(i), L"F1");
    CString rm(L"a-b-c");
    EXPECT_EQ(rm.Remove(L'-'), 2);
    EXPECT_EQ(w(rm), L"abc");
}

} // namespace
