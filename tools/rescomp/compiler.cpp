/*
 * Compiles a resource script into Win32 binary resources and appends them to the caller's
 * Compiled. The source is split into tokens once, then read in a single pass with one token of
 * lookahead; each statement builds a little-endian byte block, and add() stores it if its type and
 * name are still free. Strings are the exception: they are collected during the pass and written
 * at the end, because the format groups them by id. Syntax and range errors throw SourceError with
 * the source line.
 */
#include "tools/rescomp/compiler.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tools/rescomp/lexer.h"
#include "tools/rescomp/symbols.h"

namespace rescomp {
namespace {

// These are Win32's predefined resource type numbers, by which the system looks resources up, so
// they cannot be renumbered.
constexpr uint16_t kCursor = 1, kBitmap = 2, kIcon = 3, kMenu = 4, kDialog = 5, kString = 6,
                   kRcData = 10, kGroupCursor = 12, kGroupIcon = 14;

// Low byte first, and bits above 16 are dropped: 0x12345 is written as 45 23.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low word first, so 0x12345678 becomes 78 56 34 12.
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// UTF-16 with a closing zero; an empty text is the zero word alone.
void put_text(Bytes& b, const std::u16string& text) {
    for (char16_t c : text)
        put16(b, c);
    put16(b, 0);
}
// An empty name means the id is numeric. The leading 0xFFFF lets a reader tell a number from text:
// id 2 is written as FFFF 0002.
void put_id(Bytes& b, const ResourceId& id) {
    if (id.name.empty()) {
        put16(b, 0xFFFF);
        put16(b, id.id);
    } else {
        put_text(b, id.name);
    }
}
// Counts from the start of the buffer, so it only aligns correctly when the buffer begins where
// the resource does.
void align4(Bytes& b) {
    while (b.size() % 4)
        b.push_back(0);
}

// Changes ASCII letters only. Resource names pass through here, so "Main" and "MAIN" are the same
// resource.
std::u16string upper(const std::string& word) {
    std::u16string out;
    for (char c : word)
        out.push_back(static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    return out;
}
std::u16string upper(std::u16string text) {
    for (auto& c : text)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// State of one compilation. Each parsing method starts at pos_ and leaves it just past what it
// consumed, so the methods can be called one after another. The output is held by reference and
// must outlive the object.
class Compiler {
  public:
    Compiler(const std::filesystem::path& source, Compiled& out) : source_(source), out_(out) {
        std::ifstream in(source, std::ios::binary);
        if (!in)
            throw SourceError(source.string() + ": cannot be opened");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tokens_ = tokenize(text, source.string());
        // The output may already hold resources from an earlier source, so their keys are reserved
        // first and a clash is reported as a duplicate.
        for (const Resource& r : out_.resources)
            taken_.insert(key_of(r.type, r.name));
        next_image_id_ = 1;
        for (const Resource& r : out_.resources) {
            // Icon and cursor images share one counter, which continues above the highest id in
            // use: with images 1 to 4 present, the next is 5.
            if (r.type.id == kIcon || r.type.id == kCursor)
                next_image_id_ = std::max<uint32_t>(next_image_id_, r.name.id + 1u);
        }
    }

    void run() {
        while (peek().kind != Token::Kind::end) {
            std::string what = word("a resource kind");
            if (what == "define") {
                std::string name = word("a name");
                // A define counts only from here on, and defining the name again replaces its
                // value.
                defines_[name] = number();
            } else if (what == "bitmap") {
                ResourceId name = resource_name();
                add(ResourceId{kBitmap, {}}, name, bitmap_resource(file_argument()));
            } else if (what == "icon" || what == "cursor") {
                picture_group(what == "cursor");
            } else if (what == "strings") {
                string_table();
            } else if (what == "menu") {
                ResourceId name = resource_name();
                add(ResourceId{kMenu, {}}, name, menu());
            } else if (what == "dialog") {
                ResourceId name = resource_name();
                add(ResourceId{kDialog, {}}, name, dialog());
            } else if (what == "data") {
                data();
            } else {
                fail("unknown resource kind '" + what + "'");
            }
        }
        // Must wait until the whole source is read, because separate string tables can fill the
        // same block.
        flush_strings();
    }

  private:
    [[noreturn]] void fail(const std::string& what) {
        // Reports the line of the next unread token, which may lie just after the value that
        // failed its check.
        throw SourceError(source_.string() + ":" + std::to_string(peek().line) + ": " + what);
    }
    const Token& peek() const { return tokens_[pos_]; }
    Token next() {
        Token t = tokens_[pos_];
        // The cursor never moves past the end token, so peek() needs no bounds check and reading
        // on at the end keeps returning that token.
        if (t.kind != Token::Kind::end)
            ++pos_;
        return t;
    }
    bool peek_word(const char* w) const {
        return peek().kind == Token::Kind::word && peek().word == w;
    }
    std::string word(const char* what) {
        if (peek().kind != Token::Kind::word)
            fail(std::string("expected ") + what);
        return next().word;
    }
    std::u16string text(const char* what) {
        if (peek().kind != Token::Kind::text)
            fail(std::string("expected ") + what + " in double quotes");
        return next().text;
    }
    void expect(Token::Kind kind, const char* what) {
        if (peek().kind != kind)
            fail(std::string("expected ") + what);
        next();
    }
    // Lets callers test for an optional number without consuming anything. A word counts only if
    // it is defined or a known symbol.
    bool is_number_start() const {
        if (peek().kind == Token::Kind::number)
            return true;
        if (peek().kind != Token::Kind::word)
            return false;
        return defines_.count(peek().word) || known_symbol(peek().word).has_value();
    }
    long long number() {
        const Token& t = peek();
        if (t.kind == Token::Kind::number)
            return next().number;
        if (t.kind == Token::Kind::word) {
            // Defines are searched before the built-in symbols, so a script can override a symbol
            // with its own value.
            if (auto it = defines_.find(t.word); it != defines_.end()) {
                next();
                return it->second;
            }
            if (auto v = known_symbol(t.word)) {
                next();
                return *v;
            }
            fail("unknown name '" + t.word + "'");
        }
        fail("expected a number");
    }
    // a | b | c
    uint32_t flags() {
        // Narrowed to 32 bits without a range check, so a style with the top bit set passes.
        // Values are combined with a bitwise or: 0x10 | 0x3 gives 0x13.
        uint32_t v = static_cast<uint32_t>(number());
        while (peek().kind == Token::Kind::bar) {
            next();
            v |= static_cast<uint32_t>(number());
        }
        return v;
    }
    uint16_t word_number(const char* what) {
        long long v = number();
        // Takes both signed and unsigned notation: -1 and 65535 give the same word, 0xFFFF.
        if (v < -32768 || v > 0xFFFF)
            fail(std::string(what) + " out of range");
        return static_cast<uint16_t>(v);
    }
    // A defined word is taken as a number, so a text name that matches a define has to be quoted.
    ResourceId resource_name() {
        if (is_number_start())
            return ResourceId{word_number("resource id"), {}};
        if (peek().kind == Token::Kind::text) {
            std::u16string t = text("a name");
            // An empty name would read as numeric id 0 everywhere else, so it is refused.
            if (t.empty())
                fail("empty resource name");
            return ResourceId{0, upper(t)};
        }
        return ResourceId{0, upper(word("a resource name"))};
    }
    std::filesystem::path file_argument() {
        std::u16string name = text("a file name");
        std::string utf8;
        for (char16_t c : name) {
            if (c > 0x7F)
                fail("file names must be ASCII");
            utf8.push_back(static_cast<char>(c));
        }
        // Relative names start from the script's own directory, not the working directory. The
        // path is recorded as an input before anything opens it.
        std::filesystem::path p = source_.parent_path() / utf8;
        out_.inputs.push_back(p);
        return p;
    }
    // The prefixes keep numbers and text apart: icon 5 has the key "n3/n5", while an icon named
    // "5" has "n3/s5".
    static std::string key_of(const ResourceId& type, const ResourceId& name) {
        auto part = [](const ResourceId& id) {
            if (!id.name.empty())
                return std::string("s") + std::string(id.name.begin(), id.name.end());
            return std::string("n") + std::to_string(id.id);
        };
        return part(type) + "/" + part(name);
    }
    void add(ResourceId type, ResourceId name, Bytes data) {
        // The key is claimed before the resource is stored, so a duplicate stops the compilation
        // and leaves the first one in place.
        if (!taken_.insert(key_of(type, name)).second)
            fail("a resource of that kind and name exists already");
        out_.resources.push_back(Resource{std::move(type), std::move(name), std::move(data)});
    }

    // Each picture file becomes an image resource of its own, and the group is a directory that
    // refers to those images by id. The group is stored last, after every entry is complete. For
    // cursors, one optional hot spot after the file names applies to all of them.
    void picture_group(bool cursor) {
        ResourceId name = resource_name();
        Bytes group;
        put16(group, 0);
        put16(group, cursor ? 2 : 1);
        std::vector<std::filesystem::path> files;
        while (peek().kind == Token::Kind::text)
            files.push_back(file_argument());
        if (files.empty())
            fail("expected a picture file");
        uint16_t hot_x = 0, hot_y = 0;
        if (cursor && is_number_start()) {
            hot_x = word_number("hot spot");
            hot_y = word_number("hot spot");
        }
        put16(group, static_cast<uint32_t>(files.size()));
        for (const auto& f : files) {
            RgbaImage image = load_rgba(f);
            if (image.width > 256 || image.height > 256)
                fail("icons and cursors are at most 256 by 256 pixels");
            Bytes data;
            if (cursor) {
                // The hot spot is part of the cursor's image data, so it also counts in the size
                // written to the directory.
                put16(data, hot_x);
                put16(data, hot_y);
            }
            Bytes dib = icon_image(image);
            data.insert(data.end(), dib.begin(), dib.end());
            uint16_t id = static_cast<uint16_t>(next_image_id_++);
            if (cursor) {
                put16(group, static_cast<uint32_t>(image.width));
                // A cursor's directory entry counts the colour picture and the mask stacked on it,
                // so a 32-pixel cursor is listed with height 64.
                put16(group, static_cast<uint32_t>(image.height * 2));
            } else {
                // One byte cannot hold 256, and the format stores that size as 0, which is what
                // the mask yields. This is why 256 is the upper limit.
                group.push_back(static_cast<uint8_t>(image.width & 0xFF));
                group.push_back(static_cast<uint8_t>(image.height & 0xFF));
                group.push_back(0);
                group.push_back(0);
            }
            // One colour plane and 32 bits per pixel.
            put16(group, 1);
            put16(group, 32);
            // The size has to be taken before add() moves the data away.
            put32(group, static_cast<uint32_t>(data.size()));
            put16(group, id);
            add(ResourceId{cursor ? kCursor : kIcon, {}}, ResourceId{id, {}}, std::move(data));
        }
        add(ResourceId{cursor ? kGroupCursor : kGroupIcon, {}}, name, std::move(group));
    }

    void string_table() {
        expect(Token::Kind::open, "'{'");
        while (peek().kind != Token::Kind::close) {
            if (peek().kind == Token::Kind::end)
                fail("string table without its closing '}'");
            uint16_t id = word_number("string id");
            std::u16string value = text("a string");
            // The length is stored in a 16-bit word, so a longer string could not be represented.
            if (value.size() > 0xFFFF)
                fail("string too long");
            // Ids are unique across all string tables of the source, not just within one.
            if (!strings_.emplace(id, value).second)
                fail("string " + std::to_string(id) + " is given twice");
        }
        next();
    }

    // Win32 keeps strings in blocks of 16, with the block number as resource id. String 37 goes to
    // block (37 >> 4) + 1 = 3, slot 37 & 15 = 5. Since a block is one resource, two sources
    // compiled into the same output cannot both add strings to it.
    void flush_strings() {
        std::map<uint16_t, std::vector<std::u16string>> blocks;
        for (auto& [id, value] : strings_) {
            auto& block = blocks[static_cast<uint16_t>((id >> 4) + 1)];
            // Gives unused slots an empty string; on later strings of the block it changes
            // nothing.
            block.resize(16);
            block[id & 15] = value;
        }
        for (auto& [block_id, values] : blocks) {
            Bytes data;
            for (const auto& v : values) {
                // Strings are counted rather than zero-terminated, and an empty slot is a single
                // zero length. All 16 must be written, as a reader finds a slot by stepping over
                // those before it.
                put16(data, static_cast<uint32_t>(v.size()));
                for (char16_t c : v)
                    put16(data, c);
            }
            add(ResourceId{kString, {}}, ResourceId{block_id, {}}, std::move(data));
        }
    }

    // Menu items: flags (MF_END marks the last of a level), an id for plain items, the text.
    void menu_items(Bytes& out) {
        // Items are gathered first and written after the closing brace, because only then is the
        // last one known. A popup's children are built by recursion in a buffer of their own.
        expect(Token::Kind::open, "'{'");
        struct Item {
            uint16_t flags = 0;
            uint16_t id = 0;
            std::u16string text;
            Bytes children;
            bool popup = false;
        };
        std::vector<Item> items;
        while (peek().kind != Token::Kind::close) {
            if (peek().kind == Token::Kind::end)
                fail("menu without its closing '}'");
            std::string kind = word("item, popup or separator");
            Item item;
            if (kind == "separator") {
                // A separator is an item with no flags, id 0 and an empty text.
                items.push_back(item);
                continue;
            }
            if (kind != "item" && kind != "popup")
                fail("expected item, popup or separator");
            item.text = text("an item text");
            item.popup = kind == "popup";
            if (!item.popup)
                item.id = word_number("command id");
            // Option words may come in any order. The first other word is left unread, as it
            // starts the next item.
            while (peek().kind == Token::Kind::word) {
                const std::string& w = peek().word;
                if (w == "checked")
                    item.flags |= 0x08;
                else if (w == "grayed")
                    item.flags |= 0x01;
                else if (w == "disabled")
                    item.flags |= 0x02;
                else if (w == "menubreak")
                    item.flags |= 0x40;
                else if (w == "menubarbreak")
                    item.flags |= 0x20;
                else
                    break;
                next();
            }
            if (item.popup) {
                // The popup flag tells a reader that no id follows and that a nested level comes
                // after the text.
                item.flags |= 0x10;
                menu_items(item.children);
            }
            items.push_back(std::move(item));
        }
        next();
        // An empty level would have no item to carry the end flag, and a reader would run on into
        // the following data.
        if (items.empty())
            fail("a menu level needs at least one item");
        for (size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            uint16_t f = item.flags;
            // Two items, the second one checked, are written with flags 0x00 and 0x88.
            if (i + 1 == items.size())
                f |= 0x80;
            put16(out, f);
            if (!item.popup)
                put16(out, item.id);
            put_text(out, item.text);
            // The nested level has to follow its popup's text directly, before the next item of
            // this level.
            out.insert(out.end(), item.children.begin(), item.children.end());
        }
    }

    Bytes menu() {
        Bytes out;
        put16(out, 0); // version
        put16(out, 0); // header size
        menu_items(out);
        return out;
    }

    struct Control {
        uint32_t style = 0, ex_style = 0;
        int16_t x = 0, y = 0, cx = 0, cy = 0;
        uint16_t id = 0;
        ResourceId cls;
        ResourceId title;
    };

    // Standard classes are written as numbers. Quoted names match them in any case, so "Edit"
    // gives 0x81, and other quoted names are kept as written; a bare word must be one of the
    // listed names in capitals.
    ResourceId control_class() {
        static const std::map<std::string, uint16_t> atoms = {
            {"BUTTON", 0x80},  {"EDIT", 0x81},      {"STATIC", 0x82},
            {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85},
        };
        if (peek().kind == Token::Kind::text) {
            std::u16string name = text("a class name");
            std::string ascii(name.begin(), name.end());
            for (auto& c : ascii)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (auto it = atoms.find(ascii); it != atoms.end())
                return ResourceId{it->second, {}};
            return ResourceId{0, name};
        }
        std::string w = word("a control class");
        auto it = atoms.find(w);
        if (it == atoms.end())
            fail("unknown control class '" + w + "' (give other classes in double quotes)");
        return ResourceId{it->second, {}};
    }

    int16_t coordinate() {
        long long v = number();
        // Stricter than word_number: coordinates are signed, so 40000 is refused instead of
        // wrapping to a negative position.
        if (v < -32768 || v > 32767)
            fail("dialog coordinate out of range");
        return static_cast<int16_t>(v);
    }

    // Statements may come in any order, since nothing is written before the closing brace.
    // Repeating one replaces its earlier value, except that each control is added to the list.
    Bytes dialog() {
        expect(Token::Kind::open, "'{'");
        // The default holds only until a style statement, which replaces it entirely.
        uint32_t style = 0x80000000u | 0x80 /* WS_POPUP | DS_MODALFRAME */, ex_style = 0;
        int16_t x = 0, y = 0, cx = 0, cy = 0;
        std::u16string caption, face;
        uint16_t points = 0;
        bool has_font = false;
        ResourceId menu_id, cls;
        bool has_menu = false, has_class = false;
        std::vector<Control> controls;
        while (peek().kind != Token::Kind::close) {
            if (peek().kind == Token::Kind::end)
                fail("dialog without its closing '}'");
            std::string w = word("a dialog statement");
            if (w == "rect") {
                x = coordinate();
                y = coordinate();
                cx = coordinate();
                cy = coordinate();
            } else if (w == "style") {
                style = flags();
            } else if (w == "exstyle") {
                ex_style = flags();
            } else if (w == "caption") {
                caption = text("a caption");
            } else if (w == "font") {
                points = word_number("font size");
                face = text("a font face");
                has_font = true;
            } else if (w == "menu") {
                menu_id = resource_name();
                has_menu = true;
            } else if (w == "class") {
                cls = ResourceId{0, text("a class name")};
                has_class = true;
            } else if (w == "control") {
                Control c;
                c.cls = control_class();
                c.id = word_number("control id");
                // The title is either text or the number of a resource, such as the picture a
                // static control shows.
                if (peek().kind == Token::Kind::text)
                    c.title = ResourceId{0, text("a control text")};
                else
                    c.title = ResourceId{word_number("a control text or picture id"), {}};
                c.x = coordinate();
                c.y = coordinate();
                c.cx = coordinate();
                c.cy = coordinate();
                // The style may be left out; the child bit is set either way, as a control lives
                // inside the dialog.
                if (is_number_start())
                    c.style = flags();
                c.style |= 0x40000000u; // WS_CHILD
                if (peek_word("exstyle")) {
                    next();
                    c.ex_style = flags();
                }
                controls.push_back(std::move(c));
            } else {
                fail("unknown dialog statement '" + w + "'");
            }
        }
        next();
        if (controls.size() > 0xFFFF)
            fail("too many controls");
        // The bit announces that a point size and face follow the caption. It is taken from the
        // font statement and not from the script's style, because a mismatch would make a reader
        // misplace all the controls.
        if (has_font)
            style |= 0x40; // DS_SETFONT
        else
            style &= ~0x40u;
        Bytes out;
        put32(out, style);
        put32(out, ex_style);
        put16(out, static_cast<uint32_t>(controls.size()));
        put16(out, static_cast<uint16_t>(x));
        put16(out, static_cast<uint16_t>(y));
        put16(out, static_cast<uint16_t>(cx));
        put16(out, static_cast<uint16_t>(cy));
        // A lone zero word stands for no menu, and likewise below for the default window class.
        if (has_menu)
            put_id(out, menu_id);
        else
            put16(out, 0);
        if (has_class)
            put_id(out, cls);
        else
            put16(out, 0);
        put_text(out, caption);
        if (has_font) {
            put16(out, points);
            put_text(out, face);
        }
        for (const Control& c : controls) {
            // Each control must start on a 4-byte boundary. With no menu or class and the caption
            // "Hey", the header takes 18 + 2 + 2 + 8 = 30 bytes, so two zeros are added before the
            // first control.
            align4(out);
            put32(out, c.style);
            put32(out, c.ex_style);
            put16(out, static_cast<uint16_t>(c.x));
            put16(out, static_cast<uint16_t>(c.y));
            put16(out, static_cast<uint16_t>(c.cx));
            put16(out, static_cast<uint16_t>(c.cy));
            put16(out, c.id);
            put_id(out, c.cls);
            put_id(out, c.title);
            put16(out, 0); // no creation data
        }
        return out;
    }

    void data() {
        ResourceId type;
        // Tested before resource_name(), which would otherwise turn the word into a text type
        // named RCDATA instead of the numeric one.
        if (peek().kind == Token::Kind::word && peek().word == "RCDATA") {
            next();
            type = ResourceId{kRcData, {}};
        } else {
            type = resource_name();
        }
        ResourceId name = resource_name();
        std::string form = word("file, text, bytes, words or dwords");
        Bytes bytes;
        if (form == "file") {
            std::filesystem::path p = file_argument();
            std::ifstream in(p, std::ios::binary);
            if (!in)
                fail(p.string() + " cannot be opened");
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (form == "text") {
            // Written without a closing zero, so a script that needs one has to supply it.
            for (char16_t c : text("a text"))
                put16(bytes, c);
        } else if (form == "bytes" || form == "words" || form == "dwords") {
            expect(Token::Kind::open, "'{'");
            while (peek().kind != Token::Kind::close) {
                if (peek().kind == Token::Kind::end)
                    fail("data without its closing '}'");
                long long v = number();
                if (form == "bytes") {
                    // Signed and unsigned notation are both accepted: -1 and 255 each store FF.
                    if (v < -128 || v > 255)
                        fail("byte out of range");
                    bytes.push_back(static_cast<uint8_t>(v));
                } else if (form == "words") {
                    if (v < -32768 || v > 0xFFFF)
                        fail("word out of range");
                    put16(bytes, static_cast<uint32_t>(v) & 0xFFFF);
                } else {
                    put32(bytes, static_cast<uint32_t>(v));
                }
            }
            next();
        } else {
            fail("expected file, text, bytes, words or dwords");
        }
        add(type, name, std::move(bytes));
    }

    std::filesystem::path source_;
    Compiled& out_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    std::map<std::string, long long> defines_;
    // Ordered by id and kept until flush_strings() writes the blocks.
    std::map<uint16_t, std::u16string> strings_;
    // Keys of all resources in the output, including those present before this source.
    std::set<std::string> taken_;
    uint32_t next_image_id_ = 1;
};

} // namespace

// Can be called for several sources with the same output. If one throws, the resources added
// before the error remain there.
void compile_source(const std::filesystem::path& source, Compiled& out) {
    Compiler(source, out).run();
}

} // namespace rescomp
