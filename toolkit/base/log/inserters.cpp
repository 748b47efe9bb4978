/*
 * Formats values as text and hands the result to a text stream or appends it to a string. Numbers
 * and points are formatted as narrow text first and widened for wide targets, so a value reads the
 * same in a stream and in a string. The stream overloads end in a single write call, while the
 * string overloads append in place.
 */
#include "toolkit/base/log/inserters.h"

#include "toolkit/base/text/ansi.h"
#include "toolkit/base/text/numbers.h"

namespace {

// One write for the whole text matters to the log file, which locks per write: other threads can't
// split this text, though theirs may land between two inserters of a chain.
TextStreamOut& write_text(TextStreamOut& out, const std::wstring& text) {
    out.write(text.data(), text.data() + text.size());
    return out;
}

// Shared by the stream and wide string overloads so that both show a point alike.
std::wstring point_text(Point point) {
    std::string text;
    write_point(text, point);
    return widen(text);
}

} // namespace

TextStreamOut& operator<<(TextStreamOut& out, int value) {
    return write_text(out, widen(format_int(value)));
}

TextStreamOut& operator<<(TextStreamOut& out, double value) {
    return write_text(out, widen(format_double(value)));
}

TextStreamOut& operator<<(TextStreamOut& out, const wchar_t* text) {
    std::wstring_view view = make_wide_view(text);
    // Writes straight from the caller's characters, with no temporary string.
    out.write(view.data(), view.data() + view.size());
    return out;
}

TextStreamOut& operator<<(TextStreamOut& out, const std::wstring& text) {
    return write_text(out, text);
}

TextStreamOut& operator<<(TextStreamOut& out, const char* text) {
    return write_text(out, widen(make_narrow_view(text)));
}

TextStreamOut& operator<<(TextStreamOut& out, Point point) {
    return write_text(out, point_text(point));
}

std::wstring& operator<<(std::wstring& out, const wchar_t* text) {
    out += make_wide_view(text);
    return out;
}

std::wstring& operator<<(std::wstring& out, const std::wstring& text) {
    out += text;
    return out;
}

std::wstring& operator<<(std::wstring& out, const std::string& text) {
    out += widen(text);
    return out;
}

std::wstring& operator<<(std::wstring& out, const char* text) {
    out += widen(make_narrow_view(text));
    return out;
}

std::wstring& operator<<(std::wstring& out, int value) {
    out += widen(format_int(value));
    return out;
}

std::wstring& operator<<(std::wstring& out, Point point) {
    out += point_text(point);
    return out;
}

std::string& operator<<(std::string& out, const std::wstring& text) {
    out += narrow(text);
    return out;
}

std::string& operator<<(std::string& out, const wchar_t* text) {
    out += narrow(make_wide_view(text));
    return out;
}

std::string& operator<<(std::string& out, int value) {
    // The formatted number is already narrow, so no conversion is needed.
    out += format_int(value);
    return out;
}

std::string& operator<<(std::string& out, const char* text) {
    out += make_narrow_view(text);
    return out;
}
