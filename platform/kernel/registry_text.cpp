// The registry's text form: writing and parsing (format described in registry.h).
#include <cstdio>
#include <optional>

#include "platform/kernel/registry.h"
#include "platform/kernel/registry_tree.h"
#include "platform/kernel/unicode.h"

namespace handheld::registry_tree {
namespace {

bool is_surrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}
// A pair is a high unit followed by a low one, so knowing which half a unit is tells lone_at
// whether to look at its right or its left neighbour.
bool is_high(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Whether the unit at i is a surrogate without its partner.
bool lone_at(std::u16string_view s, size_t i) {
    // A high unit needs a low one right after it, and a low unit needs a high one right before it.
    // In D800 D800 DC00 the first unit is lone and the other two form a pair.
    if (is_high(s[i]))
        return i + 1 >= s.size() || !is_low(s[i + 1]);
    if (is_low(s[i]))
        return i == 0 || !is_high(s[i - 1]);
    return false;
}

// Decides whether a text can stand unquoted on its line. A line feed inside it would end the line
// early, and a lone surrogate has no valid UTF-8 form. An empty text counts as plain.
bool is_plain(std::u16string_view s) {
    for (char16_t c : s) {
        if (c < 0x20)
            return false;
    }
    return !has_lone_surrogate(s);
}

std::string quoted(std::u16string_view s) {
    std::string out = "\"";
    size_t run = 0; // start of the pending plain run
    auto flush = [&](size_t end) { out += to_utf8(s.substr(run, end - run)); };
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c == u'\\' || c == u'"') {
            flush(i);
            out += '\\';
            out += static_cast<char>(c);
            run = i + 1;
        } else if (c < 0x20 || (is_surrogate(c) && lone_at(s, i))) {
            flush(i);
            // A 16-bit unit takes at most four hex digits, so the escape is six characters and its
            // NUL, which fits in eight.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
            run = i + 1;
        }
    }
    flush(s.size());
    return out + "\"";
}

// Empty data gives an empty string, which parse_hex_bytes reads back as no bytes. The longest
// piece, a comma and two digits, fills the four-byte buffer together with its NUL.
std::string hex_bytes(const std::vector<BYTE>& data) {
    std::string out;
    char byte[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", data[i]);
        out += byte;
    }
    return out;
}

// The text of a string value that ends in exactly one NUL and holds only plain units.
bool plain_string(const std::vector<BYTE>& data, std::u16string* text) {
    if (data.size() < 2 || data.size() % 2 != 0)
        return false;
    std::u16string units;
    // Each unit is stored low byte first in two bytes, whatever the size of wchar_t: 41 00 00 00
    // becomes the units 0041 and 0000.
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (units.back() != 0)
        return false;
    units.pop_back();
    // Only one NUL has been dropped by now. A second one, or one in the middle, is below 0x20 and
    // so is refused here, which sends the value to the hex form.
    if (!is_plain(units))
        return false;
    *text = units;
    return true;
}

// Uses a readable form only where parse_data would rebuild the same bytes from it, because sz:
// always adds a terminator and dword: always yields four bytes. A REG_SZ of 41 00 without a
// terminator therefore becomes hex(1):41,00, and a REG_DWORD of two bytes becomes hex(4): with
// those two bytes.
std::string value_line(const Value& v) {
    std::string line = v.name.empty() ? "@=" : quoted(v.name) + "=";
    std::u16string text;
    if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && plain_string(v.data, &text))
        return line + (v.type == REG_SZ ? "sz:" : "expand_sz:") + to_utf8(text);
    if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD value = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                      (static_cast<DWORD>(v.data[3]) << 24);
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%08x", static_cast<unsigned>(value));
        return line + digits;
    }
    if (v.type == REG_BINARY)
        return line + "hex:" + hex_bytes(v.data);
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", static_cast<unsigned>(v.type));
    return line + prefix + hex_bytes(v.data);
}

// Writes the key, then its sub-keys depth first. `path` is shared by the whole recursion and holds
// the names from the root down to this key, so the push here and the pop at the end must stay
// balanced.
void write_key(const Key& key, std::vector<std::u16string>& path, std::string& out) {
    path.push_back(key.name);
    bool plain = true;
    // The whole path is tested, not just the last name, so one odd name switches the headers of
    // that key and of everything below it to the quoted list.
    for (const auto& name : path)
        plain = plain && is_plain(name);
    std::string header = "[";
    for (size_t i = 0; i < path.size(); ++i) {
        if (plain) {
            header += (i ? "\\" : "") + to_utf8(path[i]);
        } else {
            header += (i ? "," : "") + quoted(path[i]);
        }
    }
    // The constructor of Tree makes the roots, so a root without values needs no header. Any other
    // key is written even when empty, or it would be lost on the next reading.
    bool is_root = path.size() == 1;
    if (!is_root || !key.values.empty()) {
        out += header + "]\n";
        for (const auto& v : key.values)
            out += value_line(v) + "\n";
        out += "\n";
    }
    for (const auto& child : key.children)
        write_key(*child, path, out);
    path.pop_back();
}

// ---- parsing ----

struct Cursor {
    std::string_view text;
    size_t pos = 0;

    bool done() const { return pos >= text.size(); }
    // Past the end this gives NUL, so take() with any other character fails there without a bounds
    // check of its own.
    char peek() const { return done() ? '\0' : text[pos]; }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++pos;
        return true;
    }
    void skip_blanks() {
        while (!done() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
    }
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted name at the cursor.
bool parse_quoted(Cursor& c, std::u16string& out) {
    if (!c.take('"'))
        return false;
    std::string pending; // UTF-8 bytes not yet converted
    auto flush = [&] {
        out += utf16_from_utf8(pending);
        pending.clear();
    };
    while (!c.done()) {
        char ch = c.text[c.pos++];
        if (ch == '"') {
            flush();
            return true;
        }
        if (ch != '\\') {
            pending += ch;
            continue;
        }
        // If the backslash was the last byte, peek() gives NUL, no escape matches and the name is
        // rejected.
        char escaped = c.peek();
        ++c.pos;
        if (escaped == '\\' || escaped == '"') {
            pending += escaped;
        } else if (escaped == 'u' && c.pos + 4 <= c.text.size()) {
            unsigned value = 0;
            for (int k = 0; k < 4; ++k) {
                int d = hex_digit(c.text[c.pos + k]);
                if (d < 0)
                    return false;
                value = value * 16 + static_cast<unsigned>(d);
            }
            c.pos += 4;
            flush();
            out += static_cast<char16_t>(value);
        } else {
            return false;
        }
    }
    return false;
}

// Takes two-digit bytes separated by commas, with blanks allowed around each. Blank input is valid
// and means no bytes, but "01," fails because a comma must be followed by another byte. On failure
// `out` may already hold the bytes read so far.
bool parse_hex_bytes(std::string_view s, std::vector<BYTE>& out) {
    Cursor c{s};
    c.skip_blanks();
    if (c.done())
        return true;
    for (;;) {
        c.skip_blanks();
        if (c.pos + 2 > s.size())
            return false;
        int hi = hex_digit(s[c.pos]);
        int lo = hex_digit(s[c.pos + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out.push_back(static_cast<BYTE>(hi * 16 + lo));
        c.pos += 2;
        c.skip_blanks();
        if (c.done())
            return true;
        if (!c.take(','))
            return false;
    }
}

// The reverse of plain_string: low byte first, then one NUL unit. "A" gives 41 00 00 00.
std::vector<BYTE> string_bytes(std::u16string_view text) {
    std::vector<BYTE> out;
    for (char16_t u : text) {
        out.push_back(static_cast<BYTE>(u & 0xFF));
        out.push_back(static_cast<BYTE>(u >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    return out;
}

bool parse_data(std::string_view s, DWORD& type, std::vector<BYTE>& data) {
    // On a match the prefix is cut off, leaving only the payload in `s`. A failed test leaves `s`
    // unchanged, so the forms can be tried one after another.
    auto starts = [&](std::string_view prefix) {
        if (s.substr(0, prefix.size()) != prefix)
            return false;
        s.remove_prefix(prefix.size());
        return true;
    };
    if (starts("sz:")) {
        type = REG_SZ;
        data = string_bytes(utf16_from_utf8(s));
        return true;
    }
    if (starts("expand_sz:")) {
        type = REG_EXPAND_SZ;
        data = string_bytes(utf16_from_utf8(s));
        return true;
    }
    if (starts("dword:")) {
        // Eight hex digits fill 32 bits exactly, so the sum below cannot overflow. Fewer are
        // accepted: dword:a gives 10, stored as 0a 00 00 00.
        if (s.empty() || s.size() > 8)
            return false;
        DWORD value = 0;
        for (char ch : s) {
            int d = hex_digit(ch);
            if (d < 0)
                return false;
            value = value * 16 + static_cast<DWORD>(d);
        }
        type = REG_DWORD;
        data = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
        return true;
    }
    if (starts("hex:")) {
        type = REG_BINARY;
        return parse_hex_bytes(s, data);
    }
    if (starts("hex(")) {
        // `s` now starts at the type's digits: for "7):41,00" `close` is 1 and the bytes start at
        // 3. One to eight digits are allowed, so the type fits a DWORD.
        size_t close = s.find("):");
        if (close == 0 || close == std::string_view::npos || close > 8)
            return false;
        type = 0;
        for (char ch : s.substr(0, close)) {
            int d = hex_digit(ch);
            if (d < 0)
                return false;
            type = type * 16 + static_cast<DWORD>(d);
        }
        return parse_hex_bytes(s.substr(close + 2), data);
    }
    return false;
}

int root_index(std::u16string_view name) {
    for (size_t i = 0; i < kRootNames.size(); ++i) {
        if (equal_ignoring_case(kRootNames[i], name))
            return static_cast<int>(i);
    }
    return -1;
}

// "[ROOT\a\b]" or "["ROOT","a","b"]": the key, created in the tree.
std::shared_ptr<Key> parse_header(std::string_view line, Tree& tree) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return nullptr;
    std::string_view inner = line.substr(1, line.size() - 2);
    std::vector<std::u16string> names;
    if (!inner.empty() && inner.front() == '"') {
        Cursor c{inner};
        for (;;) {
            std::u16string name;
            if (!parse_quoted(c, name))
                return nullptr;
            names.push_back(name);
            if (c.done())
                break;
            if (!c.take(','))
                return nullptr;
        }
    } else {
        std::u16string all = utf16_from_utf8(inner);
        size_t start = 0;
        // Empty names are skipped, so doubled or trailing separators do no harm. At the last name
        // `end` is the size, which puts `start` one past it and ends the loop.
        while (start <= all.size()) {
            size_t end = all.find(u'\\', start);
            if (end == std::u16string::npos)
                end = all.size();
            if (end > start)
                names.push_back(all.substr(start, end - start));
            start = end + 1;
        }
    }
    if (names.empty())
        return nullptr;
    // The first name must be one of the four existing roots, in any case; a text cannot add a
    // root.
    int root = root_index(names[0]);
    if (root < 0)
        return nullptr;
    std::shared_ptr<Key> key = tree.roots[static_cast<size_t>(root)];
    for (size_t i = 1; i < names.size(); ++i) {
        // Only the quoted form can bring such names here, as splitting at the separator leaves
        // neither empty names nor backslashes.
        if (names[i].empty() || names[i].find(u'\\') != std::u16string::npos)
            return nullptr; // a key name never holds the separator
        key = key->ensure_child(names[i]);
    }
    return key;
}

bool parse_value(std::string_view line, Key& key) {
    Cursor c{line};
    std::u16string name;
    if (c.peek() == '@') {
        ++c.pos;
    } else if (!parse_quoted(c, name)) {
        return false;
    }
    c.skip_blanks();
    if (!c.take('='))
        return false;
    c.skip_blanks();
    DWORD type = 0;
    std::vector<BYTE> data;
    // What follows the prefix is taken as it stands, so blanks at the start or end of an sz: text
    // belong to the value.
    if (!parse_data(line.substr(c.pos), type, data))
        return false;
    // A name that appears twice under a key is no error: the later line replaces the data and the
    // value keeps its first place.
    key.set_value(name, type, std::move(data));
    return true;
}

} // namespace

std::string write_text(const Tree& tree) {
    std::string out = "; The handheld's registry. One [key] line, then one line per value.\n\n";
    std::vector<std::u16string> path;
    for (const auto& root : tree.roots)
        write_key(*root, path, out);
    return out;
}

namespace {

// Reads the lines of a text. A malformed line stops the reading, unless `skipped` is given:
// then its message goes there and reading goes on (the values under a malformed header have no
// key and go with it). Returns the number of headers and values read, or nullopt when stopped.
std::optional<size_t> parse_lines(std::string_view text, Tree& tree, std::string* error,
                                  std::vector<std::string>* skipped) {
    // The key that value lines go to. It is null before the first header and after a malformed
    // one, so values there are refused instead of landing in the previous key.
    std::shared_ptr<Key> current;
    size_t number = 0;
    size_t read = 0;
    size_t pos = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Only a carriage return is removed from the end, since trailing blanks may be part of a
        // string value.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line.front() == ';')
            continue;
        bool ok = false;
        if (line.front() == '[') {
            current = parse_header(line, tree);
            ok = current != nullptr;
        } else if (current) {
            ok = parse_value(line, *current);
        }
        if (ok) {
            ++read;
            continue;
        }
        std::string message = "registry text, line " + std::to_string(number) + ": " +
                              std::string(line.substr(0, 80));
        if (!skipped) {
            if (error)
                *error = std::move(message);
            return std::nullopt;
        }
        skipped->push_back(std::move(message));
    }
    return read;
}

} // namespace

// Stops at the first malformed line. What was read before it stays in `tree`, so the caller has to
// drop the tree on false.
bool parse_text(std::string_view text, Tree& tree, std::string* error) {
    return parse_lines(text, tree, error, nullptr).has_value();
}

size_t parse_text_skipping(std::string_view text, Tree& tree, std::vector<std::string>& skipped) {
    // With `skipped` given, parse_lines does not stop early, so the fallback of 0 is never used.
    return parse_lines(text, tree, nullptr, &skipped).value_or(0);
}

} // namespace handheld::registry_tree
