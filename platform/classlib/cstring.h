// CString: the class library's string of UTF-16 units (one unit per wchar_t). Narrow text is
// taken through code page 1252. Indexes and counts are in units; out-of-range arguments are
// clamped as the class library does (Mid, Left, Right, Find) or ignored (SetAt, GetAt gives 0).
#pragma once

#include <compare>
#include <string>

#include "platform/classlib/string_format.h"
#include "platform/kernel/types.h"

class CString {
  public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCTSTR text);
    CString(LPCTSTR text, int length);
    CString(LPCSTR text);
    CString(LPCSTR text, int length);
    explicit CString(wchar_t unit, int repeat = 1);
    explicit CString(char ch, int repeat = 1);
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCTSTR text);
    CString& operator=(LPCSTR text);
    CString& operator=(wchar_t unit);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty(); }
    void Empty() { text_.clear(); }

    wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t unit);
    wchar_t operator[](int index) const { return GetAt(index); }

    operator LPCTSTR() const { return text_.c_str(); }
    LPCTSTR GetString() const { return text_.c_str(); }

    CString& operator+=(const CString& text);
    CString& operator+=(LPCTSTR text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(wchar_t unit);
    CString& operator+=(char ch);

    // Ordinal comparison of units; CompareNoCase folds both sides to lower case first.
    int Compare(LPCTSTR text) const;
    int CompareNoCase(LPCTSTR text) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    int Find(wchar_t unit) const { return Find(unit, 0); }
    int Find(wchar_t unit, int start) const;
    int Find(LPCTSTR text) const { return Find(text, 0); }
    int Find(LPCTSTR text, int start) const;
    int ReverseFind(wchar_t unit) const;
    int FindOneOf(LPCTSTR units) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    void TrimLeft();
    void TrimLeft(wchar_t unit);
    void TrimLeft(LPCTSTR units);
    void TrimRight();
    void TrimRight(wchar_t unit);
    void TrimRight(LPCTSTR units);
    void Trim();
    void Trim(wchar_t unit);
    void Trim(LPCTSTR units);

    int Replace(wchar_t old_unit, wchar_t new_unit);
    int Replace(LPCTSTR old_text, LPCTSTR new_text);
    int Remove(wchar_t unit);
    int Insert(int index, wchar_t unit);
    int Insert(int index, LPCTSTR text);
    int Delete(int index, int count = 1);

    // A writable buffer of at least min_length units plus the terminator, holding the current
    // text. ReleaseBuffer(-1) takes the text up to the first 0 unit (within the buffer);
    // ReleaseBuffer(n) keeps n units.
    LPTSTR GetBuffer(int min_length);
    void ReleaseBuffer(int new_length = -1);
    LPTSTR GetBufferSetLength(int length);

    template <class... Args> void Format(LPCTSTR format, const Args&... args) {
        const handheld::classlib::FormatArg list[] = {handheld::classlib::make_format_arg(args)...,
                                                      handheld::classlib::FormatArg{}};
        text_ = handheld::classlib::format_string(format, list, sizeof...(Args));
    }

    // The string resource id of the current resource module (AfxGetResourceHandle); FALSE and an
    // empty string when there is no such string (or it is empty).
    BOOL LoadString(UINT id);
    // Formats with the string resource format_id as the format; an empty string when it is
    // missing.
    template <class... Args> void Format(UINT format_id, const Args&... args) {
        CString format;
        if (!format.LoadString(format_id)) {
            text_.clear();
            return;
        }
        Format(format.text_.c_str(), args...);
    }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCTSTR b);
    friend CString operator+(LPCTSTR a, const CString& b);
    friend CString operator+(const CString& a, wchar_t b);
    friend CString operator+(wchar_t a, const CString& b);

    friend bool operator==(const CString& a, const CString& b) {
        return a.Compare(b.text_.c_str()) == 0;
    }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) {
        return a.Compare(b.text_.c_str()) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString& a, LPCTSTR b) {
        return a.Compare(b) <=> 0;
    }

  private:
    std::wstring text_;
};
