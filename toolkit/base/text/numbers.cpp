/*
 * Parses and prints integers, decimals and points for wide and 8-bit text. The public overloads
 * only pick the types; the templates do the parsing, all of them starting with `read_sign` to get
 * past white space and a sign. A parser returns the place to go on from, so calls can be chained,
 * or null on failure.
 */
#include "toolkit/base/text/numbers.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

#include "toolkit/base/text/scan.h"

namespace {

// Reads white space and a sign; returns null when the text ends there.
template <class Char> const Char* read_sign(const Char* p, const Char* end, bool& negative) {
    p = skip_spaces(p, end);
    if (p == end) {
        return nullptr;
    }
    negative = *p == Char('-');
    if (*p == Char('-') || *p == Char('+')) {
        ++p;
        // A sign with nothing after it fails here, so callers may read `*p` whenever the result is
        // not null.
        if (p == end) {
            return nullptr;
        }
    }
    return p;
}

// Digits accumulate in the unsigned type of the same width, so that a long run of digits wraps
// instead of overflowing a signed value.
template <class Value, class Char>
const Char* parse_integer(const Char* begin, const Char* end, Value& out) {
    using Unsigned = std::make_unsigned_t<Value>;
    bool negative = false;
    const Char* p = read_sign(begin, end, negative);
    if (!p) {
        return nullptr;
    }
    if (!is_digit(*p)) {
        out = 0;
        return nullptr;
    }
    Unsigned value = 0;
    while (p != end && is_digit(*p)) {
        // With 32 bits, "4294967297" wraps to 1.
        value = static_cast<Unsigned>(value * 10u + static_cast<Unsigned>(digit_value(*p)));
        ++p;
    }
    // Swallowing the stopping character, whatever it is, is what lets `parse_pair` read "12,34":
    // the first call eats the comma and the second starts at the 3.
    if (p != end) {
        ++p;
    }
    // Negating in the unsigned type also covers the smallest value: "-2147483648" collects
    // 0x80000000, whose negation is itself.
    out = static_cast<Value>(negative ? static_cast<Unsigned>(0u - value) : value);
    return p;
}

template <class Char> const Char* parse_decimal(const Char* begin, const Char* end, double& out) {
    bool negative = false;
    const Char* p = read_sign(begin, end, negative);
    if (!p) {
        return nullptr;
    }
    // Tells a number from bare punctuation: ".5" and "5." pass, but "." returns null after setting
    // `out` to zero.
    bool digits = false;
    double value = 0;
    while (p != end && is_digit(*p)) {
        value = value * 10 + digit_value(*p);
        digits = true;
        ++p;
    }
    if (p != end && *p == Char('.')) {
        ++p;
        double f = 0.1;
        while (p != end && is_digit(*p)) {
            // `f` is the weight of the current digit: "2.75" adds 7 * 0.1 and then 5 * 0.01.
            value += digit_value(*p) * f;
            f *= 0.1;
            digits = true;
            ++p;
        }
    } else if (p != end && (*p == Char('e') || *p == Char('E'))) {
        int32_t exponent = 0;
        // The integer parser brings its own habits: the exponent may have a sign or leading
        // spaces, and the character behind it is consumed. A missing exponent, as in "1e", fails
        // with `out` untouched.
        const Char* after = parse_integer(p + 1, end, exponent);
        if (!after) {
            return nullptr;
        }
        value = scale_pow10(value, exponent);
        p = after;
    }
    out = negative ? -value : value;
    return digits ? p : nullptr;
}

template <class Char> const Char* parse_pair(const Char* begin, const Char* end, Point& out) {
    int32_t x = 0;
    int32_t y = 0;
    const Char* p = parse_integer(begin, end, x);
    if (!p) {
        return nullptr;
    }
    // Just one separator is consumed, plus any white space after it: "3, 4" is read, but "3 , 4"
    // fails, as the second call meets the comma.
    p = parse_integer(p, end, y);
    if (!p) {
        return nullptr;
    }
    out = {x, y};
    return p;
}

// snprintf tells the full length, so the text is never cut and no buffer is overrun.
template <class... Args> std::string format(const char* pattern, Args... args) {
    // The first call only measures; a negative result is an encoding error and gives an empty
    // string.
    int length = std::snprintf(nullptr, 0, pattern, args...);
    if (length <= 0) {
        return {};
    }
    // snprintf also writes a closing NUL, so the buffer has one character more, which the resize
    // then drops.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, args...);
    text.resize(static_cast<size_t>(length));
    return text;
}

} // namespace

const wchar_t* parse_int(const wchar_t* b, const wchar_t* e, int32_t& out) {
    return parse_integer(b, e, out);
}
const char* parse_int(const char* b, const char* e, int32_t& out) {
    return parse_integer(b, e, out);
}
const wchar_t* parse_long(const wchar_t* b, const wchar_t* e, int32_t& out) {
    return parse_integer(b, e, out);
}
const char* parse_long(const char* b, const char* e, int32_t& out) {
    return parse_integer(b, e, out);
}
const wchar_t* parse_int64(const wchar_t* b, const wchar_t* e, int64_t& out) {
    return parse_integer(b, e, out);
}
const char* parse_int64(const char* b, const char* e, int64_t& out) {
    return parse_integer(b, e, out);
}
const wchar_t* parse_double(const wchar_t* b, const wchar_t* e, double& out) {
    return parse_decimal(b, e, out);
}
const char* parse_double(const char* b, const char* e, double& out) {
    return parse_decimal(b, e, out);
}
const wchar_t* parse_point(const wchar_t* b, const wchar_t* e, Point& out) {
    return parse_pair(b, e, out);
}
const char* parse_point(const char* b, const char* e, Point& out) {
    return parse_pair(b, e, out);
}

// The text can be read back by `parse_point`: {3, -4} appends "3 -4".
void write_point(std::string& out, Point point) {
    out += format_int(point.x);
    out += ' ';
    out += format_int(point.y);
}

std::string format_int(int32_t value) {
    return format("%d", static_cast<int>(value));
}

std::string format_long(int32_t value) {
    // `%ld` needs a long argument, which may be wider than 32 bits.
    return format("%ld", static_cast<long>(value));
}

std::string format_double(double value) {
    return format("%f", value);
}

double scale_pow10(double x, int32_t n) {
    // A negative n divides: 5 with n = -2 gives about 0.05. Beyond 308 the power is infinite.
    return x * std::pow(10.0, n);
}
