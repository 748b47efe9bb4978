/*
 * Turns a format and an argument list into a wide string in one left-to-right pass. The run loop
 * copies plain text and hands each % sequence to the parser, which fills a fresh Field; the
 * conversion letter then picks the method that fetches the value and appends it. All these methods
 * share the output string and one argument cursor, so they must take arguments in the order the
 * format names them. The stored kind of an argument, not the conversion letter, decides which
 * union member is read.
 */
#include "platform/classlib/string_format.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/classlib/code_page.h"

namespace handheld::classlib {

namespace {

// Widths and precisions beyond this are taken as this, so that a bad format cannot ask for
// gigabytes of padding.
constexpr int max_field = 1 << 16;

enum class Size { normal, hh, h, l, ll, ptr };

// One parsed conversion. A precision of -1 means none was given, which differs from 0: "%.0d" of
// zero prints no digits, while "%d" prints "0".
struct Field {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
    Size size = Size::normal;
    wchar_t conversion = 0;
};

class Formatter {
  public:
    Formatter(const FormatArg* args, size_t count) : args_(args), count_(count) {}

    std::wstring run(const wchar_t* format);

  private:
    // A star width or precision advances the same cursor as a value, so "%*d" takes the width
    // first and then the number. Past the end it returns null and the cursor stays put.
    const FormatArg* next_arg() { return used_ < count_ ? &args_[used_++] : nullptr; }
    const wchar_t* parse(const wchar_t* p, Field& field);
    int parse_number(const wchar_t*& p);
    int star_value();
    void pad_and_append(const Field& field, std::wstring_view prefix, std::wstring_view body,
                        bool zero_fill);
    void format_integer(const Field& field);
    void format_char(const Field& field);
    void format_text(const Field& field);
    void format_floating(const Field& field);
    void format_pointer(const Field& field);

    const FormatArg* args_;
    size_t count_;
    size_t used_ = 0;
    std::wstring out_;
};

// Reads only the union member that matches the kind. A floating value is converted to an integer,
// not reinterpreted, so 3.9 under %d gives 3.
uint64_t raw_bits(const FormatArg& arg) {
    switch (arg.kind) {
    case FormatArg::Kind::signed_int:
        return static_cast<uint64_t>(arg.i);
    case FormatArg::Kind::unsigned_int:
    // A narrow char was stored unsigned, so 0xE9 gives 233 under %d, and -23 only when "hh"
    // narrows it to 8 bits.
    case FormatArg::Kind::narrow_char:
        return arg.u;
    case FormatArg::Kind::floating:
        return static_cast<uint64_t>(static_cast<int64_t>(arg.d));
    case FormatArg::Kind::wide_text:
        return reinterpret_cast<uintptr_t>(arg.wide);
    case FormatArg::Kind::narrow_text:
        return reinterpret_cast<uintptr_t>(arg.narrow);
    case FormatArg::Kind::pointer:
        return reinterpret_cast<uintptr_t>(arg.ptr);
    case FormatArg::Kind::none:
        break;
    }
    return 0;
}

int size_bits(Size size) {
    switch (size) {
    case Size::hh:
        return 8;
    case Size::h:
        return 16;
    case Size::ll:
        return 64;
    default:
        return 32; // int, long and pointer-sized integers are 32 bits on the handheld
    }
}

std::wstring digits_of(uint64_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::wstring text;
    // The body runs before the test, so zero yields "0" and not an empty string.
    do {
        text.insert(text.begin(), static_cast<wchar_t>(digits[value % base]));
        value /= base;
    } while (value != 0);
    return text;
}

} // namespace

int Formatter::parse_number(const wchar_t*& p) {
    int value = 0;
    while (*p >= L'0' && *p <= L'9') {
        // Accumulation stops once the limit is reached, so value never exceeds 655359 and cannot
        // overflow, however long the digit run. The remaining digits are still consumed, or they
        // would be taken for the conversion letter.
        if (value < max_field)
            value = value * 10 + (*p - L'0');
        ++p;
    }
    return value > max_field ? max_field : value;
}

int Formatter::star_value() {
    const FormatArg* arg = next_arg();
    if (!arg)
        return 0;
    // Only the low 32 bits count, read as signed, so an unsigned 0xFFFFFFFF acts as -1. Clamping
    // on both sides also lets the caller negate the result without overflow.
    auto value = static_cast<int32_t>(static_cast<uint32_t>(raw_bits(*arg)));
    if (value > max_field)
        return max_field;
    if (value < -max_field)
        return -max_field;
    return value;
}

// Reads flags, width, precision, size and conversion in that order, and returns a pointer to the
// conversion character itself. That character may be the terminator, so the caller must check
// before stepping past it.
const wchar_t* Formatter::parse(const wchar_t* p, Field& field) {
    // Flags may repeat and come in any order. Leading zeros are taken here, so "%08d" sets the
    // zero flag and leaves 8 as the width.
    for (;; ++p) {
        if (*p == L'-')
            field.left = true;
        else if (*p == L'+')
            field.plus = true;
        else if (*p == L' ')
            field.space = true;
        else if (*p == L'#')
            field.alt = true;
        else if (*p == L'0')
            field.zero = true;
        else
            break;
    }
    if (*p == L'*') {
        ++p;
        field.width = star_value();
        // A negative star width means left alignment: -6 acts like "%-6".
        if (field.width < 0) {
            field.left = true;
            field.width = -field.width;
        }
    } else {
        field.width = parse_number(p);
    }
    if (*p == L'.') {
        ++p;
        if (*p == L'*') {
            ++p;
            field.precision = star_value();
            // A negative star precision counts as not given. A lone "." gives 0 instead, because
            // no digits follow it.
            if (field.precision < 0)
                field.precision = -1;
        } else {
            field.precision = parse_number(p);
        }
    }
    // Longer size prefixes are tested before their one-letter forms; otherwise "hh" would match as
    // "h" and leave the second h as the conversion.
    if (p[0] == L'h' && p[1] == L'h') {
        field.size = Size::hh;
        p += 2;
    } else if (p[0] == L'l' && p[1] == L'l') {
        field.size = Size::ll;
        p += 2;
    } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
        field.size = Size::ll;
        p += 3;
    } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2') {
        field.size = Size::normal;
        p += 3;
    } else if (*p == L'h') {
        field.size = Size::h;
        ++p;
    } else if (*p == L'l' || *p == L'w') {
        field.size = Size::l;
        ++p;
    } else if (*p == L'j' || *p == L'q' || *p == L'L') {
        field.size = Size::ll;
        ++p;
    } else if (*p == L'I' || *p == L'z' || *p == L't') {
        field.size = Size::ptr;
        ++p;
    }
    field.conversion = *p;
    return p;
}

// Pads to at least the field width and never truncates. Zeros go between prefix and body, spaces
// outside both: width 5 with "-" and "42" gives "-0042" or "  -42". Left alignment wins over zero
// fill.
void Formatter::pad_and_append(const Field& field, std::wstring_view prefix, std::wstring_view body,
                               bool zero_fill) {
    size_t length = prefix.size() + body.size();
    size_t fill = field.width > 0 && static_cast<size_t>(field.width) > length
                      ? static_cast<size_t>(field.width) - length
                      : 0;
    if (field.left) {
        out_.append(prefix).append(body).append(fill, L' ');
    } else if (zero_fill) {
        out_.append(prefix).append(fill, L'0').append(body);
    } else {
        out_.append(fill, L' ').append(prefix).append(body);
    }
}

void Formatter::format_integer(const Field& field) {
    const FormatArg* arg = next_arg();
    if (!arg || arg->kind == FormatArg::Kind::none)
        return;
    const int bits = size_bits(field.size);
    // A shift by 64 is undefined, so the full-width mask is written separately.
    const uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    uint64_t value = raw_bits(*arg) & mask;
    const bool is_signed = field.conversion == L'd' || field.conversion == L'i';
    bool negative = false;
    if (is_signed && bits < 64 && (value >> (bits - 1)) != 0) {
        negative = true;
        // Two's complement negation within the chosen width. "%hhd" of 200 keeps 0xC8, whose top
        // bit is set, and yields 56 with a minus sign. The most negative value also works, since
        // its magnitude fits the unsigned variable.
        value = (~value + 1) & mask;
    } else if (is_signed && bits == 64 && static_cast<int64_t>(value) < 0) {
        negative = true;
        value = ~value + 1;
    }
    unsigned base = 10;
    if (field.conversion == L'o')
        base = 8;
    else if (field.conversion == L'x' || field.conversion == L'X')
        base = 16;
    std::wstring body;
    if (!(field.precision == 0 && value == 0))
        body = digits_of(value, base, field.conversion == L'X');
    // Precision is the minimum number of digits and does not count the sign or 0x prefix: "%.3d"
    // of -5 gives "-005".
    if (field.precision > 0 && body.size() < static_cast<size_t>(field.precision))
        body.insert(0, static_cast<size_t>(field.precision) - body.size(), L'0');
    std::wstring prefix;
    if (is_signed) {
        if (negative)
            prefix = L"-";
        else if (field.plus)
            prefix = L"+";
        else if (field.space)
            prefix = L" ";
    } else if (field.alt && base == 16 && value != 0) {
        // Zero gets no 0x prefix.
        prefix = field.conversion == L'X' ? L"0X" : L"0x";
    } else if (field.alt && base == 8 && (body.empty() || body[0] != L'0')) {
        // The octal marker is a digit of the body and is added only when no leading zero is there
        // yet. With "%#.0o" of zero the body is empty, so this supplies the single "0".
        body.insert(0, 1, L'0');
    }
    // A given precision switches zero filling off: "%08.3d" of 5 gives five spaces and "005".
    pad_and_append(field, prefix, body, field.zero && !field.left && field.precision < 0);
}

void Formatter::format_char(const Field& field) {
    const FormatArg* arg = next_arg();
    if (!arg || arg->kind == FormatArg::Kind::none)
        return;
    wchar_t unit;
    uint64_t bits = raw_bits(*arg);
    // A char argument is narrow under either letter. For other kinds, C means narrow unless "l" or
    // "w" is given, and c means narrow only with "h".
    bool narrow = arg->kind == FormatArg::Kind::narrow_char ||
                  (field.conversion == L'C' && field.size != Size::l) ||
                  (field.conversion == L'c' && field.size == Size::h);
    if (narrow)
        unit = widen_1252(static_cast<char>(bits & 0xFF));
    else
        unit = static_cast<wchar_t>(bits & 0xFFFF);
    pad_and_append(field, {}, std::wstring_view(&unit, 1), false);
}

void Formatter::format_text(const Field& field) {
    const FormatArg* arg = next_arg();
    if (!arg || arg->kind == FormatArg::Kind::none)
        return;
    // The precision also bounds how far the text is read, so with "%.4s" a buffer of four units
    // needs no terminator.
    const size_t limit = field.precision >= 0 ? static_cast<size_t>(field.precision) : SIZE_MAX;
    std::wstring text;
    if (arg->kind == FormatArg::Kind::wide_text && arg->wide) {
        text.assign(arg->wide, wcsnlen(arg->wide, limit));
    } else if (arg->kind == FormatArg::Kind::narrow_text && arg->narrow) {
        // The argument's kind selects widening, so s and S behave alike here and size prefixes
        // have no effect.
        text = widen_1252(std::string_view(arg->narrow, strnlen(arg->narrow, limit)));
    } else if (arg->kind == FormatArg::Kind::wide_text ||
               arg->kind == FormatArg::Kind::narrow_text ||
               (arg->kind == FormatArg::Kind::pointer && arg->ptr == nullptr)) {
        // Null text prints as "(null)", cut by the precision like other text: "%.3s" gives "(nu".
        text = std::wstring(L"(null)").substr(0, limit);
    } else {
        return; // not a text: nothing sensible to show
    }
    pad_and_append(field, {}, text, false);
}

void Formatter::format_floating(const Field& field) {
    const FormatArg* arg = next_arg();
    if (!arg || arg->kind == FormatArg::Kind::none)
        return;
    // Integers are converted to double, so %f of 2 prints "2.000000". Text and pointers print
    // nothing.
    double value;
    if (arg->kind == FormatArg::Kind::floating)
        value = arg->d;
    else if (arg->kind == FormatArg::Kind::signed_int)
        value = static_cast<double>(arg->i);
    else if (arg->kind == FormatArg::Kind::unsigned_int)
        value = static_cast<double>(arg->u);
    else
        return;
    // The conversion is rebuilt for snprintf, which does the padding itself, so pad_and_append is
    // not used. The size prefix is left out because the value passed is a plain double.
    std::string pattern = "%";
    if (field.left)
        pattern += '-';
    if (field.plus)
        pattern += '+';
    if (field.space)
        pattern += ' ';
    if (field.alt)
        pattern += '#';
    if (field.zero)
        pattern += '0';
    if (field.width > 0)
        pattern += std::to_string(field.width);
    if (field.precision >= 0)
        pattern += '.' + std::to_string(field.precision);
    pattern += static_cast<char>(field.conversion);
    // The first call only measures. The second writes into a buffer with one extra byte for the
    // terminator, which the resize then drops.
    int length = std::snprintf(nullptr, 0, pattern.c_str(), value);
    if (length <= 0)
        return;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern.c_str(), value);
    text.resize(static_cast<size_t>(length));
    out_ += widen_1252(text);
}

void Formatter::format_pointer(const Field& field) {
    const FormatArg* arg = next_arg();
    if (!arg || arg->kind == FormatArg::Kind::none)
        return;
    std::wstring body = digits_of(raw_bits(*arg), 16, true);
    // Pads to 8 hexadecimal digits, or to 16 when the value needs more than 8: 0x1234 gives
    // "00001234".
    const size_t digits = body.size() > 8 ? 16 : 8;
    body.insert(0, digits - body.size(), L'0');
    pad_and_append(field, {}, body, false);
}

std::wstring Formatter::run(const wchar_t* format) {
    if (!format)
        return {};
    const wchar_t* p = format;
    while (*p) {
        if (*p != L'%') {
            out_ += *p++;
            continue;
        }
        // Remembers where the sequence began, so an unknown conversion can be copied whole.
        const wchar_t* start = p++;
        if (*p == L'%') {
            out_ += L'%';
            ++p;
            continue;
        }
        Field field;
        p = parse(p, field);
        switch (field.conversion) {
        case L'd':
        case L'i':
        case L'u':
        case L'o':
        case L'x':
        case L'X':
            format_integer(field);
            break;
        case L'c':
        case L'C':
            format_char(field);
            break;
        case L's':
        case L'S':
            format_text(field);
            break;
        case L'e':
        case L'E':
        case L'f':
        case L'F':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            format_floating(field);
            break;
        case L'p':
            format_pointer(field);
            break;
        case L'n':
            // The argument is still consumed, so later conversions keep their own values.
            next_arg(); // never writes through an argument
            break;
        case 0:
            // Text before the unfinished sequence is returned; the sequence itself is dropped.
            return out_; // the format ends inside a conversion
        default:
            // Copies everything from the % through the unknown letter, so "%5y" comes out
            // unchanged. Arguments taken by a star stay consumed.
            out_.append(start, p + 1); // not a conversion: kept as written
            break;
        }
        ++p;
    }
    return out_;
}

// Each call gets a new Formatter, so the cursor starts at the first argument. The array is not
// copied and must outlive the call; a null format gives an empty string.
std::wstring format_string(const wchar_t* format, const FormatArg* args, size_t count) {
    Formatter formatter(args, count);
    return formatter.run(format);
}

} // namespace handheld::classlib
