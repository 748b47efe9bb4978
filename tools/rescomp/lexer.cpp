/*
 * Turns source text into a flat list of tokens in a single forward pass. The main loop skips
 * blanks and comments, looks at one character to choose the kind of token, and lets a reader for
 * numbers or texts consume the rest. All of them share one position and one line counter, which is
 * what error messages quote. The first fault throws a SourceError, so a list that is returned
 * covers the whole source and closes with an end token.
 */
#include "tools/rescomp/lexer.h"

#include <cctype>

namespace rescomp {
namespace {

// Code points above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// ten bits give 0xD83D and lower ten 0xDE00.
void append_code_point(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

// Keeps references to the caller's two strings, so both must outlive it. The position is never
// rewound, so one object serves one run.
class Lexer {
  public:
    Lexer(const std::string& s, const std::string& file) : s_(s), file_(file) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        while (true) {
            skip_space();
            Token t;
            t.line = line_;
            if (i_ >= s_.size()) {
                // The token still has its default kind, end, and carries the last line number, so
                // a parser can stop on it without checking the list's length.
                out.push_back(t);
                return out;
            }
            // Each branch must move the position forward or throw, otherwise the loop would not
            // finish.
            char c = s_[i_];
            if (c == '{') {
                t.kind = Token::Kind::open;
                ++i_;
            } else if (c == '}') {
                t.kind = Token::Kind::close;
                ++i_;
            } else if (c == '|') {
                t.kind = Token::Kind::bar;
                ++i_;
            } else if (c == '"') {
                t.kind = Token::Kind::text;
                t.text = read_text();
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '-' && i_ + 1 < s_.size() &&
                        std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
                t.kind = Token::Kind::number;
                t.number = read_number();
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                t.kind = Token::Kind::word;
                while (i_ < s_.size() &&
                       (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
                    t.word.push_back(s_[i_++]);
            } else {
                fail(std::string("unexpected character '") + c + "'");
            }
            out.push_back(std::move(t));
        }
    }

  private:
    [[noreturn]] void fail(const std::string& what) {
        throw SourceError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

    void skip_space() {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i_;
            } else if (c == '#' || (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '/')) {
                // Stops at the newline without consuming it, so that the branch above counts the
                // line.
                while (i_ < s_.size() && s_[i_] != '\n')
                    ++i_;
            } else {
                return;
            }
        }
    }

    // Called with the position on a digit, or on a minus sign that a digit follows.
    long long read_number() {
        bool negative = s_[i_] == '-';
        if (negative)
            ++i_;
        int base = 10;
        if (s_[i_] == '0' && i_ + 1 < s_.size() && (s_[i_ + 1] == 'x' || s_[i_ + 1] == 'X')) {
            base = 16;
            i_ += 2;
        }
        long long value = 0;
        size_t start = i_;
        // Hex digits are accepted in either base and then checked against it, so "12ab" fails as a
        // bad digit and "12g" as letters after a number.
        while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) {
            char c = s_[i_];
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                    : (std::tolower(c) - 'a' + 10);
            if (digit >= base)
                fail("bad digit in number");
            value = value * base + digit;
            // The limit applies to the magnitude before the sign, so values run from -0xFFFFFFFF
            // to 0xFFFFFFFF. Testing after every digit also keeps the 64-bit sum from overflowing
            // on long input.
            if (value > 0xFFFFFFFFLL)
                fail("number out of range");
            ++i_;
        }
        // Catches a bare "0x", where the prefix was skipped and nothing followed.
        if (i_ == start)
            fail("number without digits");
        if (i_ < s_.size() && (std::isalpha(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
            fail("letters after a number");
        return negative ? -value : value;
    }

    // Takes exactly the given count of digits, so \x41B is the letter A followed by a plain B.
    unsigned hex(size_t digits) {
        unsigned v = 0;
        for (size_t k = 0; k < digits; ++k) {
            if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_])))
                fail("bad escape in text");
            char c = s_[i_++];
            v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                      : std::tolower(c) - 'a' + 10);
        }
        return v;
    }

    std::u16string read_text() {
        ++i_; // opening quote
        std::u16string out;
        while (true) {
            // A text cannot run over a line end, which is why nothing in here has to advance the
            // line counter.
            if (i_ >= s_.size() || s_[i_] == '\n')
                fail("text without its closing quote");
            unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return out;
            }
            if (c == '\\') {
                ++i_;
                if (i_ >= s_.size())
                    fail("text without its closing quote");
                char e = s_[i_++];
                switch (e) {
                case 'n':
                    out.push_back(u'\n');
                    break;
                case 'r':
                    out.push_back(u'\r');
                    break;
                case 't':
                    out.push_back(u'\t');
                    break;
                case '0':
                    out.push_back(u'\0');
                    break;
                case '\\':
                    out.push_back(u'\\');
                    break;
                case '"':
                    out.push_back(u'"');
                    break;
                case 'x':
                    out.push_back(static_cast<char16_t>(hex(2)));
                    break;
                case 'u':
                    out.push_back(static_cast<char16_t>(hex(4)));
                    break;
                default:
                    fail(std::string("unknown escape \\") + e);
                }
                continue;
            }
            // UTF-8 to code points.
            char32_t cp;
            size_t extra;
            // The lead byte tells how many continuation bytes follow, each adding six bits: E2 82
            // AC starts with 2, grows to 0x82 and ends as 0x20AC.
            if (c < 0x80) {
                cp = c;
                extra = 0;
            } else if ((c & 0xE0) == 0xC0) {
                cp = c & 0x1F;
                extra = 1;
            } else if ((c & 0xF0) == 0xE0) {
                cp = c & 0x0F;
                extra = 2;
            } else if ((c & 0xF8) == 0xF0) {
                cp = c & 0x07;
                extra = 3;
            } else {
                fail("text is not UTF-8");
            }
            ++i_;
            for (size_t k = 0; k < extra; ++k) {
                if (i_ >= s_.size() || (static_cast<unsigned char>(s_[i_]) & 0xC0) != 0x80)
                    fail("text is not UTF-8");
                cp = (cp << 6) | (static_cast<unsigned char>(s_[i_++]) & 0x3F);
            }
            append_code_point(out, cp);
        }
    }

    const std::string& s_;
    const std::string& file_;
    size_t i_ = 0;
    int line_ = 1;
};

} // namespace

std::vector<Token> tokenize(const std::string& source, const std::string& file_name) {
    return Lexer(source, file_name).run();
}

} // namespace rescomp
