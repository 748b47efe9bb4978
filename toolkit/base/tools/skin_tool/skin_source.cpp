/*
 * Reads the text form of a skin line by line into a SkinSource. A line is split into tokens, whose
 * first one is the keyword; the parser then sets a skin-wide value, opens a form, control or kind,
 * or adds a property to the node opened last. Picture and font names turn into indices in order of
 * first use. The first error stops the reading and is reported with its line number.
 */
#include "toolkit/base/tools/skin_tool/skin_source.h"

#include <charconv>
#include <limits>
#include <optional>

namespace skin_tool {

namespace {

struct Token {
    std::string text; // as written (UTF-8, escapes other than \\u resolved)
    bool quoted = false;
    Text units; // the text as UTF-16
    // Malformed UTF-8 is only noted here; it becomes an error when text_of is asked for the token.
    bool units_ok = true;
};

// UTF-8 to UTF-16 units; nothing for malformed input.
std::optional<Text> utf16_from_utf8(std::string_view in) {
    Text out;
    for (size_t i = 0; i < in.size();) {
        // The high bits of the lead byte give the length, and its low bits start the code. For
        // 0xC3 0xA9, 0x1F leaves 3, and (3 << 6) | 0x29 gives 0xE9. A continuation byte in lead
        // position is refused.
        auto b = static_cast<unsigned char>(in[i]);
        uint32_t code = 0;
        size_t length = 0;
        if (b < 0x80) {
            code = b;
            length = 1;
        } else if ((b & 0xE0) == 0xC0) {
            code = b & 0x1F;
            length = 2;
        } else if ((b & 0xF0) == 0xE0) {
            code = b & 0x0F;
            length = 3;
        } else if ((b & 0xF8) == 0xF0) {
            code = b & 0x07;
            length = 4;
        } else {
            return std::nullopt;
        }
        // Refuses a sequence cut off by the end of the input before its bytes are read.
        if (i + length > in.size()) {
            return std::nullopt;
        }
        for (size_t k = 1; k < length; ++k) {
            auto c = static_cast<unsigned char>(in[i + k]);
            if ((c & 0xC0) != 0x80) {
                return std::nullopt;
            }
            code = (code << 6) | (c & 0x3F);
        }
        // Surrogate values have no place in UTF-8, and codes from 0x110000 up cannot be written as
        // a pair.
        if (code >= 0x110000 || (code >= 0xD800 && code < 0xE000)) {
            return std::nullopt;
        }
        // Splits the code into a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits
        // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

// Splits a line into words and quoted texts; '#' outside quotes ends the line.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // CR counts as a blank, so lines that end in CR LF need no other treatment.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a token starts, so a#b stays one word. A quote inside an unquoted word
        // is likewise an ordinary character.
        if (c == '#') {
            break;
        }
        Token token;
        if (c != '"') {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                token.text.push_back(line[i++]);
            }
            auto units = utf16_from_utf8(token.text);
            token.units_ok = units.has_value();
            token.units = units.value_or(Text());
            tokens.push_back(token);
            continue;
        }
        token.quoted = true;
        ++i;
        bool closed = false;
        std::string segment; // UTF-8 not yet converted
        auto flush_segment = [&]() {
            auto units = utf16_from_utf8(segment);
            token.units_ok = token.units_ok && units.has_value();
            token.units += units.value_or(Text());
            token.text += segment;
            segment.clear();
        };
        while (i < line.size()) {
            char q = line[i++];
            if (q == '"') {
                closed = true;
                break;
            }
            if (q != '\\') {
                segment.push_back(q);
                continue;
            }
            // A backslash as the last character leaves the text unclosed, which is reported below.
            if (i >= line.size()) {
                break;
            }
            char e = line[i++];
            switch (e) {
            case 'n':
                segment.push_back('\n');
                break;
            case 't':
                segment.push_back('\t');
                break;
            case 'r':
                segment.push_back('\r');
                break;
            case '"':
            case '\\':
                segment.push_back(e);
                break;
            case 'u': {
                // \uXXXX: one UTF-16 unit as it stands (a lone surrogate too).
                if (i + 4 > line.size()) {
                    error = "\\u needs four hex digits";
                    return false;
                }
                unsigned value = 0;
                auto [end, ec] = std::from_chars(line.data() + i, line.data() + i + 4, value, 16);
                // from_chars stops at the first character that is no hex digit and still succeeds,
                // so 12G4 is caught only by comparing the end.
                if (ec != std::errc() || end != line.data() + i + 4) {
                    error = "\\u needs four hex digits";
                    return false;
                }
                flush_segment();
                token.units.push_back(static_cast<char16_t>(value));
                i += 4;
                break;
            }
            default:
                error = std::string("unknown escape \\") + e;
                return false;
            }
        }
        if (!closed) {
            error = "unterminated text";
            return false;
        }
        // Converts what follows the last escape. An empty pair of quotes still makes a token, so
        // an empty text differs from a missing one.
        flush_segment();
        tokens.push_back(token);
    }
    return true;
}

// The token as UTF-16; nothing when it is not valid UTF-8.
std::optional<Text> text_of(const Token& token) {
    return token.units_ok ? std::optional<Text>(token.units) : std::nullopt;
}

// Parses into 64 bits and checks the range before narrowing, so 300 is refused for a uint8_t
// instead of becoming 44. The whole token must be a number: 12x, +5 and quoted digits fail. On
// failure out is left alone.
template <class T> bool number_of(const Token& token, T low, T high, T& out) {
    int64_t value = 0;
    const char* begin = token.text.data();
    const char* end = begin + token.text.size();
    auto [stop, ec] = std::from_chars(begin, end, value);
    if (token.quoted || ec != std::errc() || stop != end || value < low || value > high) {
        return false;
    }
    out = static_cast<T>(value);
    return true;
}

// Carries the open node from line to line while it fills the SkinSource it refers to.
class Parser {
  public:
    explicit Parser(SkinSource& out) : out_(out) {}
    bool line(const std::vector<Token>& tokens, int number, std::string& error);

  private:
    Node* current_node();
    Node* current_form() { return form_ < 0 ? nullptr : &out_.forms[form_]; }
    bool property(const std::string& keyword, const std::vector<Token>& t, Property& p,
                  std::string& error);
    uint32_t picture_index(const Text& name);
    uint32_t font_index(const Text& descriptor);

    SkinSource& out_;
    // Positions in the output's vectors, with -1 for none open. Indices are kept because a
    // push_back may move the nodes and leave stored pointers dangling.
    int form_ = -1;
    int control_ = -1;
    int kind_ = -1;
};

// An open kind comes first, then the open control, then its form. The pointer holds only until a
// node is added to the same list.
Node* Parser::current_node() {
    if (kind_ >= 0) {
        return &out_.kinds[kind_];
    }
    if (form_ < 0) {
        return nullptr;
    }
    return control_ >= 0 ? &out_.forms[form_].controls[control_] : &out_.forms[form_];
}

// Returns the position of the name and appends it when new, so the first mention fixes the index
// and repeats share it.
uint32_t Parser::picture_index(const Text& name) {
    for (size_t i = 0; i < out_.pictures.size(); ++i) {
        if (out_.pictures[i] == name) {
            return static_cast<uint32_t>(i);
        }
    }
    out_.pictures.push_back(name);
    return static_cast<uint32_t>(out_.pictures.size() - 1);
}

uint32_t Parser::font_index(const Text& descriptor) {
    for (size_t i = 0; i < out_.fonts.size(); ++i) {
        if (out_.fonts[i] == descriptor) {
            return static_cast<uint32_t>(i);
        }
    }
    out_.fonts.push_back(descriptor);
    return static_cast<uint32_t>(out_.fonts.size() - 1);
}

// Fills in kind and values but not the name, which line() sets. t[0] is the keyword and t[1] the
// name; each branch checks the token count before it reads further, and success means at least
// three tokens.
bool Parser::property(const std::string& keyword, const std::vector<Token>& t, Property& p,
                      std::string& error) {
    auto wrong = [&](const char* usage) {
        error = std::string("usage: ") + usage;
        return false;
    };
    if (keyword == "int") {
        p.kind = PropertyKind::integer;
        if (t.size() != 3 || !number_of<int32_t>(t[2], INT32_MIN, INT32_MAX, p.value)) {
            return wrong("int NAME VALUE");
        }
    } else if (keyword == "point") {
        p.kind = PropertyKind::point;
        if (t.size() != 4 || !number_of<int32_t>(t[2], INT16_MIN, INT16_MAX, p.x) ||
            !number_of<int32_t>(t[3], INT16_MIN, INT16_MAX, p.y)) {
            return wrong("point NAME X Y (each -32768..32767)");
        }
    } else if (keyword == "string") {
        p.kind = PropertyKind::string;
        auto value = t.size() == 3 ? text_of(t[2]) : std::nullopt;
        if (!value) {
            return wrong("string NAME TEXT");
        }
        p.text = *value;
    } else if (keyword == "color") {
        p.kind = PropertyKind::color;
        if (t.size() != 5) {
            return wrong("color NAME RED GREEN BLUE (each 0..255)");
        }
        for (int i = 0; i < 3; ++i) {
            if (!number_of<uint8_t>(t[2 + i], 0, 255, p.rgb[i])) {
                return wrong("color NAME RED GREEN BLUE (each 0..255)");
            }
        }
    } else if (keyword == "picture") {
        p.kind = PropertyKind::picture;
        const char* usage = "picture NAME PICTURE AX AY BX BY CX CY DX DY [stretch|tile]";
        if (t.size() != 11 && t.size() != 12) {
            return wrong(usage);
        }
        auto picture = text_of(t[2]);
        if (!picture) {
            return wrong(usage);
        }
        // The eight numbers are t[3] to t[10], which puts the optional mode word at t[11].
        for (int i = 0; i < 8; ++i) {
            if (!number_of<uint32_t>(t[3 + i], 0, 65535, p.picture_points[i])) {
                return wrong(usage);
            }
        }
        if (t.size() == 12) {
            if (t[11].text != "stretch" && t[11].text != "tile") {
                return wrong(usage);
            }
            // Without the mode word, stretch keeps the default it has in Property.
            p.stretch = t[11].text == "stretch";
        }
        p.text = *picture;
        // The picture is registered after all checks, so a line refused here adds nothing to the
        // list. The limit of one byte for the index is left to the builder.
        p.value = static_cast<int32_t>(picture_index(p.text));
    } else if (keyword == "font") {
        p.kind = PropertyKind::font;
        auto descriptor = t.size() == 3 ? text_of(t[2]) : std::nullopt;
        if (!descriptor) {
            return wrong("font NAME DESCRIPTOR");
        }
        p.text = *descriptor;
        p.value = static_cast<int32_t>(font_index(p.text));
    } else {
        error = "unknown keyword '" + keyword + "'";
        return false;
    }
    return true;
}

// Needs at least one token, as t[0] is read at once.
bool Parser::line(const std::vector<Token>& t, int number, std::string& error) {
    const std::string& keyword = t[0].text;
    // Assigns the target only when the line has exactly one valid argument. A second skin or
    // devices line therefore replaces the earlier value.
    auto one_text = [&](Text& target, const char* usage) {
        auto value = t.size() == 2 ? text_of(t[1]) : std::nullopt;
        if (!value) {
            error = std::string("usage: ") + usage;
            return false;
        }
        target = *value;
        return true;
    };
    if (keyword == "skin") {
        return one_text(out_.name, "skin NAME");
    }
    if (keyword == "devices") {
        return one_text(out_.devices, "devices FILTER");
    }
    if (keyword == "size") {
        uint32_t w = 0;
        uint32_t h = 0;
        if (t.size() != 3 || !number_of<uint32_t>(t[1], 0, UINT32_MAX, w) ||
            !number_of<uint32_t>(t[2], 0, UINT32_MAX, h)) {
            error = "usage: size WIDTH HEIGHT";
            return false;
        }
        out_.sizes.emplace_back(w, h);
        return true;
    }
    if (keyword == "declare-picture" || keyword == "declare-font") {
        Text value;
        if (!one_text(value, "declare-picture NAME | declare-font DESCRIPTOR")) {
            return false;
        }
        // Called only for the side effect of reserving the next index, which lets a source fix the
        // order of pictures and fonts ahead of their use.
        keyword == "declare-picture" ? picture_index(value) : font_index(value);
        return true;
    }
    if (keyword == "form" || keyword == "kind") {
        Node node;
        node.line = number;
        // The name is checked before the node joins the list, so a failing line leaves no nameless
        // node behind.
        if (!one_text(node.name, "form NAME | kind NAME")) {
            return false;
        }
        auto& list = keyword == "form" ? out_.forms : out_.kinds;
        list.push_back(std::move(node));
        // Opening a form closes the kind and the other way round, and either closes the control;
        // at most one of form_ and kind_ is set.
        form_ = keyword == "form" ? static_cast<int>(list.size() - 1) : -1;
        kind_ = keyword == "kind" ? static_cast<int>(list.size() - 1) : -1;
        control_ = -1;
        return true;
    }
    if (keyword == "control" || keyword == "child") {
        Node* form = current_form();
        if (!form || kind_ >= 0) {
            error = keyword + " outside a form";
            return false;
        }
        if (keyword == "control") {
            Node node;
            node.line = number;
            if (!one_text(node.name, "control ID")) {
                return false;
            }
            form->controls.push_back(std::move(node));
            control_ = static_cast<int>(form->controls.size() - 1);
            return true;
        }
        auto id = t.size() == 3 ? text_of(t[1]) : std::nullopt;
        auto kind = t.size() == 3 ? text_of(t[2]) : std::nullopt;
        if (!id || !kind) {
            error = "usage: child ID KIND";
            return false;
        }
        // The pair goes to the form even while one of its controls is open.
        form->children.push_back({*id, *kind});
        return true;
    }
    // The pointer stays valid across property(), which can grow the picture and font lists but no
    // node list.
    Node* node = current_node();
    Property p;
    p.line = number;
    // Runs before the test for an open node, so a usage error or an unknown keyword is reported
    // first. It also guarantees that t[1] exists below.
    if (!property(keyword, t, p, error)) {
        return false;
    }
    if (!node) {
        error = keyword + " outside a form, control or kind";
        return false;
    }
    auto name = text_of(t[1]);
    if (!name) {
        error = "malformed property name";
        return false;
    }
    p.name = *name;
    node->properties.push_back(std::move(p));
    return true;
}

} // namespace

bool parse_skin_source(std::string_view text, SkinSource& out, std::string& error) {
    // Drops earlier contents. After a failure, out holds whatever was read up to that point.
    out = SkinSource();
    Parser parser(out);
    int number = 0;
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline, end is npos: substr has taken the whole rest as the line, and the
        // text becomes empty to end the loop. A final newline starts no further line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<Token> tokens;
        std::string why;
        // Blank and comment lines give no tokens and skip the parser, but they still count, so
        // reported numbers match the text.
        if (!tokenize(line, tokens, why) ||
            (!tokens.empty() && !parser.line(tokens, number, why))) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

} // namespace skin_tool
