/*
 * Implements CString on a single std::wstring. Null pointers are read as empty text, and narrow
 * text is widened before it is stored. Signed positions and counts are clamped or tested before
 * they become size_t, so a negative value does not turn into a huge one. Arguments of type LPCTSTR
 * may point into the string being changed, so assignment, appending and insertion work from a
 * copy. GetBuffer lends out the storage directly, and ReleaseBuffer must follow to restore the
 * length.
 */
#include "platform/classlib/cstring.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/classlib/code_page.h"
#include "platform/classlib/module_state.h"
#include "platform/user/resources/resources.h"

using handheld::classlib::to_lower;
using handheld::classlib::to_upper;
using handheld::classlib::widen_1252;

namespace {

// The view does not own the text and ends at its first 0 unit.
std::wstring_view view_of(LPCTSTR text) {
    return text ? std::wstring_view(text) : L"";
}

// The range from tab to carriage return is 9 to 13, so line feed, vertical tab and form feed count
// too. The non-breaking space 0xA0 does not.
bool is_blank(wchar_t unit) {
    return unit == L' ' || (unit >= L'\t' && unit <= L'\r');
}

// `available` must not be negative, as std::clamp needs its lower bound not to exceed the upper
// one.
int clamp_count(int count, int available) {
    return std::clamp(count, 0, available);
}

} // namespace

CString::CString(LPCTSTR text) : text_(view_of(text)) {}

// A length beyond the text's terminator stops at the terminator.
CString::CString(LPCTSTR text, int length) {
    if (text && length > 0)
        text_.assign(text, wcsnlen(text, static_cast<size_t>(length)));
}

CString::CString(LPCSTR text) : text_(widen_1252(text ? std::string_view(text) : "")) {}

CString::CString(LPCSTR text, int length) {
    // strnlen reads at most `length` bytes, so the text needs no terminator when it is that long.
    if (text && length > 0)
        text_ = widen_1252(std::string_view(text, strnlen(text, static_cast<size_t>(length))));
}

// A negative repeat gives an empty string.
CString::CString(wchar_t unit, int repeat)
    : text_(repeat > 0 ? static_cast<size_t>(repeat) : 0, unit) {}

CString::CString(char ch, int repeat)
    : text_(repeat > 0 ? static_cast<size_t>(repeat) : 0, widen_1252(ch)) {}

CString& CString::operator=(LPCTSTR text) {
    std::wstring copy(view_of(text)); // the text may point into this string
    text_.swap(copy);
    return *this;
}

CString& CString::operator=(LPCSTR text) {
    text_ = widen_1252(text ? std::string_view(text) : "");
    return *this;
}

CString& CString::operator=(wchar_t unit) {
    text_.assign(1, unit);
    return *this;
}

CString& CString::operator=(char ch) {
    text_.assign(1, widen_1252(ch));
    return *this;
}

wchar_t CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength())
        return 0;
    return text_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, wchar_t unit) {
    if (index >= 0 && index < GetLength())
        text_[static_cast<size_t>(index)] = unit;
}

CString& CString::operator+=(const CString& text) {
    text_ += text.text_;
    return *this;
}

CString& CString::operator+=(LPCTSTR text) {
    // Keeps the source valid when appending reallocates, as in adding a string's own tail to
    // itself.
    std::wstring copy(view_of(text));
    text_ += copy;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    text_ += widen_1252(text ? std::string_view(text) : "");
    return *this;
}

CString& CString::operator+=(wchar_t unit) {
    text_ += unit;
    return *this;
}

CString& CString::operator+=(char ch) {
    text_ += widen_1252(ch);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, LPCTSTR b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(LPCTSTR a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(const CString& a, wchar_t b) {
    CString result(a);
    result += b;
    return result;
}

CString operator+(wchar_t a, const CString& b) {
    CString result(a);
    result += b;
    return result;
}

int CString::Compare(LPCTSTR text) const {
    // Going through c_str() ends the view at the first 0 unit, so text after an embedded 0 is
    // ignored and strings of different GetLength can compare equal.
    std::wstring_view mine(text_.c_str());
    int order = mine.compare(view_of(text));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCTSTR text) const {
    std::wstring_view mine(text_.c_str());
    std::wstring_view other = view_of(text);
    size_t common = std::min(mine.size(), other.size());
    // Compares folded units over the shared length, then lets the shorter text come first: "ab"
    // against "ABC" gives -1.
    for (size_t i = 0; i < common; ++i) {
        wchar_t a = to_lower(mine[i]);
        wchar_t b = to_lower(other[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (mine.size() == other.size())
        return 0;
    return mine.size() < other.size() ? -1 : 1;
}

CString CString::Mid(int first) const {
    // The whole length is a sufficient count, as the other overload cuts it to what remains.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // `first` is clamped before `count` because the room left depends on it. On 5 units, Mid(3,
    // 10) becomes first 3, count 2.
    first = clamp_count(first, GetLength());
    count = clamp_count(count, GetLength() - first);
    CString result;
    result.text_ = text_.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return result;
}

CString CString::Left(int count) const {
    return Mid(0, count);
}

CString CString::Right(int count) const {
    count = clamp_count(count, GetLength());
    // Right(2) of 5 units is Mid(3, 2).
    return Mid(GetLength() - count, count);
}

int CString::Find(wchar_t unit, int start) const {
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    size_t at = text_.find(unit, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR text, int start) const {
    if (start < 0)
        start = 0;
    // Unlike the single-unit search, a start equal to the length is allowed, because empty text
    // matches there: Find(L"", 5) on 5 units gives 5.
    if (start > GetLength())
        return -1;
    size_t at = text_.find(view_of(text), static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t unit) const {
    size_t at = text_.rfind(unit);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCTSTR units) const {
    // A null or empty set matches nothing and gives -1.
    size_t at = text_.find_first_of(view_of(units));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
    for (auto& unit : text_)
        unit = to_upper(unit);
}

void CString::MakeLower() {
    for (auto& unit : text_)
        unit = to_lower(unit);
}

void CString::MakeReverse() {
    std::reverse(text_.begin(), text_.end());
}

void CString::TrimLeft() {
    auto first = std::find_if_not(text_.begin(), text_.end(), is_blank);
    text_.erase(text_.begin(), first);
}

void CString::TrimLeft(wchar_t unit) {
    // When the string holds nothing but `unit`, the search gives npos, and erasing npos units from
    // 0 empties it.
    text_.erase(0, text_.find_first_not_of(unit));
}

void CString::TrimLeft(LPCTSTR units) {
    text_.erase(0, text_.find_first_not_of(view_of(units)));
}

void CString::TrimRight() {
    auto last = std::find_if_not(text_.rbegin(), text_.rend(), is_blank);
    // base() is the position just after the last unit kept. It equals begin() when all units are
    // blank, so everything goes.
    text_.erase(last.base(), text_.end());
}

void CString::TrimRight(wchar_t unit) {
    size_t keep = text_.find_last_not_of(unit);
    // "ab" followed by two trimmed units has keep 1 and is cut from 2; with nothing to keep it is
    // cut from 0.
    text_.erase(keep == std::wstring::npos ? 0 : keep + 1);
}

void CString::TrimRight(LPCTSTR units) {
    size_t keep = text_.find_last_not_of(view_of(units));
    text_.erase(keep == std::wstring::npos ? 0 : keep + 1);
}

void CString::Trim() {
    // Either order gives the same text; cutting the right end first leaves fewer units for
    // TrimLeft to move.
    TrimRight();
    TrimLeft();
}

void CString::Trim(wchar_t unit) {
    TrimRight(unit);
    TrimLeft(unit);
}

void CString::Trim(LPCTSTR units) {
    TrimRight(units);
    TrimLeft(units);
}

int CString::Replace(wchar_t old_unit, wchar_t new_unit) {
    int count = 0;
    for (auto& unit : text_) {
        if (unit == old_unit) {
            unit = new_unit;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR old_text, LPCTSTR new_text) {
    std::wstring from(view_of(old_text));
    std::wstring to(view_of(new_text));
    // Empty text would match at `at` without moving it on, so the loop below would not end.
    if (from.empty())
        return 0;
    std::wstring result;
    int count = 0;
    size_t at = 0;
    // Searches the untouched original and resumes after the match, so inserted text is not
    // searched again. Replacing "a" by "aa" in "aba" gives "aabaa" and a count of 2.
    for (size_t hit; (hit = text_.find(from, at)) != std::wstring::npos; at = hit + from.size()) {
        result.append(text_, at, hit - at).append(to);
        ++count;
    }
    result.append(text_, at, std::wstring::npos);
    text_.swap(result);
    return count;
}

int CString::Remove(wchar_t unit) {
    auto end = std::remove(text_.begin(), text_.end(), unit);
    // std::remove only packs the kept units to the front, so the count must be taken before erase
    // drops the tail.
    int count = static_cast<int>(text_.end() - end);
    text_.erase(end, text_.end());
    return count;
}

int CString::Insert(int index, wchar_t unit) {
    // A negative index inserts at the front, and one past the end appends.
    index = clamp_count(index, GetLength());
    text_.insert(static_cast<size_t>(index), 1, unit);
    return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
    index = clamp_count(index, GetLength());
    std::wstring copy(view_of(text));
    text_.insert(static_cast<size_t>(index), copy);
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0)
        index = 0;
    // erase throws for a start beyond the end, hence the index test; a count that is too large
    // just stops at the end.
    if (index < GetLength() && count > 0)
        text_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

LPTSTR CString::GetBuffer(int min_length) {
    // Until ReleaseBuffer, GetLength includes the padding: "abc" after GetBuffer(10) reports 10.
    // The pointer is valid until the string is next changed.
    if (min_length > GetLength())
        text_.resize(static_cast<size_t>(min_length), L'\0');
    return text_.data();
}

void CString::ReleaseBuffer(int new_length) {
    if (new_length < 0)
        new_length = static_cast<int>(wcsnlen(text_.data(), text_.size()));
    // Can only shorten; a length beyond the current one leaves the string as it is.
    if (new_length < GetLength())
        text_.resize(static_cast<size_t>(new_length));
}

LPTSTR CString::GetBufferSetLength(int length) {
    text_.resize(static_cast<size_t>(std::max(length, 0)), L'\0');
    return text_.data();
}

BOOL CString::LoadString(UINT id) {
    HINSTANCE module = AfxGetResourceHandle();
    // A string resource holds at most 65535 units: grow the buffer until the copy is not cut.
    constexpr int kLongest = 65535;
    std::wstring buffer(256, L'\0');
    for (;;) {
        int count = static_cast<int>(buffer.size());
        int copied = LoadStringW(module, id, buffer.data(), count);
        // LoadStringW cuts silently and returns the units without the terminator, so a full buffer
        // may mean lost text: 255 copied into 256 means another try with 512. Doubling reaches
        // 65536, which passes kLongest and ends the loop.
        if (copied < count - 1 || count > kLongest) {
            text_.assign(buffer.data(), static_cast<size_t>(std::max(copied, 0)));
            return copied > 0;
        }
        buffer.assign(buffer.size() * 2, L'\0');
    }
}
