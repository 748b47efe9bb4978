// Lays a skin description out in the binary skin format:
//   header | texts addressed by 16-bit offsets | name table | node names | nodes with entries
// Form, control and kind trees are balanced search trees over the names; entry arrays are
// sorted by name; both orders compare names as unsigned UTF-16 units.

#include <algorithm>
#include <map>
#include <set>

#include "toolkit/base/skin/skin_format.h"
#include "toolkit/base/tools/skin_tool/skin_source.h"

namespace skin_tool {

namespace {

using namespace skin_format;

// A byte buffer addressed by offset. Writing past its end enlarges it, so parts of the skin can be
// filled in any order.
class Bytes {
  public:
    uint32_t size() const { return static_cast<uint32_t>(data_.size()); }
    // Never shrinks, and new bytes are zero. The format code relies on this for terminators and
    // for header fields that are left unwritten.
    void grow_to(uint32_t size) {
        if (data_.size() < size) {
            data_.resize(size, 0);
        }
    }
    // Stores the low byte first and drops bits above the sixteenth: 0x1234 becomes 0x34, 0x12.
    void put16(uint32_t at, uint32_t value) {
        grow_to(at + 2);
        data_[at] = static_cast<uint8_t>(value);
        data_[at + 1] = static_cast<uint8_t>(value >> 8);
    }
    void put32(uint32_t at, uint32_t value) {
        put16(at, value & 0xFFFF);
        put16(at + 2, value >> 16);
    }
    void put8(uint32_t at, uint32_t value) {
        grow_to(at + 1);
        data_[at] = static_cast<uint8_t>(value);
    }
    // Appends a NUL-terminated UTF-16LE text; returns its offset.
    uint32_t append_text(const Text& text) {
        uint32_t at = size();
        // size() is read again for every unit, so each put16 lands at the current end and extends
        // it by two.
        for (char16_t unit : text) {
            put16(size(), unit);
        }
        put16(size(), 0);
        return at;
    }
    // Moves the data out, so it has to be the last use of the buffer.
    std::vector<uint8_t> take() { return std::move(data_); }

  private:
    std::vector<uint8_t> data_;
};

// Texts stored once each.
class TextPool {
  public:
    explicit TextPool(Bytes& bytes) : bytes_(bytes) {}
    // A repeated text gets the offset of its first copy and adds no bytes.
    uint32_t add(const Text& text) {
        auto found = offsets_.find(text);
        if (found != offsets_.end()) {
            return found->second;
        }
        uint32_t at = bytes_.append_text(text);
        offsets_.emplace(text, at);
        return at;
    }
    // Throws std::out_of_range for a text that was not added, so build must pool the texts before
    // write_node looks them up.
    uint32_t at(const Text& text) const { return offsets_.at(text); }

  private:
    Bytes& bytes_;
    std::map<Text, uint32_t> offsets_;
};

// A node placed in a tree: where its children are (indices into the placed list).
struct Placed {
    const Node* node = nullptr;
    // -1 means no such node in these three indices; write_node turns it into offset 0.
    int left = -1;
    int right = -1;
    int controls = -1; // root of a form's control tree
    // Stays 0 until build has placed all the nodes and hands out the offsets.
    uint32_t offset = 0;
};

// Builds one skin: checks the source, writes the texts, places the nodes in trees, gives them
// offsets and only then writes them. The placed nodes point into the source, which must therefore
// outlive the builder and stay unchanged meanwhile.
class Builder {
  public:
    explicit Builder(const SkinSource& source) : source_(source), short_texts_(bytes_) {}
    bool build(std::vector<uint8_t>& out, std::string& error);

  private:
    bool check_names(const std::vector<Node>& nodes, const char* what, std::string& error);
    bool check_properties(const Node& node, std::string& error);
    int place_tree(std::vector<const Node*> nodes, bool forms);
    int place_range(const std::vector<const Node*>& sorted, size_t lo, size_t hi, bool forms);
    uint32_t node_size(const Node& node) const;
    void write_node(const Placed& placed, const TextPool& node_names);
    void write_header(uint32_t name_table);

    const SkinSource& source_;
    Bytes bytes_;
    TextPool short_texts_;
    // Forms, controls and kinds share this list, and its order is the order of the nodes in the
    // output.
    std::vector<Placed> placed_;
};

// Names must be unique within the given list, since the trees are searched by name. Controls are
// checked form by form, so two forms may use the same control name.
bool Builder::check_names(const std::vector<Node>& nodes, const char* what, std::string& error) {
    std::set<Text> seen;
    for (const Node& node : nodes) {
        if (!seen.insert(node.name).second) {
            error = "line " + std::to_string(node.line) + ": a second " + what + " of that name";
            return false;
        }
        if (!check_properties(node, error)) {
            return false;
        }
    }
    return true;
}

bool Builder::check_properties(const Node& node, std::string& error) {
    std::set<std::pair<int, Text>> seen;
    for (const Property& p : node.properties) {
        // Kind and name form the key together, so an integer and a string of one node may share a
        // name.
        if (!seen.insert({static_cast<int>(p.kind), p.name}).second) {
            error = "line " + std::to_string(p.line) + ": a second property of that kind and name";
            return false;
        }
        // The index is stored in a single byte: 255 still fits, 256 would turn into 0.
        if (p.kind == PropertyKind::picture && p.value > 255) {
            error = "line " + std::to_string(p.line) + ": more than 256 pictures";
            return false;
        }
    }
    return true;
}

// Makes the middle of [lo, hi) the root and recurses into both halves. With five names, index 2 is
// the root, 1 and 4 are its children, and 0 and 3 hang to the left of those.
int Builder::place_range(const std::vector<const Node*>& sorted, size_t lo, size_t hi, bool forms) {
    if (lo >= hi) {
        return -1;
    }
    size_t mid = lo + (hi - lo) / 2;
    // Keeps an index, not a reference, because the recursive calls push into placed_ and may move
    // its elements.
    int index = static_cast<int>(placed_.size());
    placed_.push_back({sorted[mid]});
    int left = place_range(sorted, lo, mid, forms);
    int right = place_range(sorted, mid + 1, hi, forms);
    placed_[index].left = left;
    placed_[index].right = right;
    // The controls tree goes in with forms set to false, so the descent stops after one level.
    if (forms) {
        std::vector<const Node*> controls;
        for (const Node& control : sorted[mid]->controls) {
            controls.push_back(&control);
        }
        int root = place_tree(controls, false);
        placed_[index].controls = root;
    }
    return index;
}

// Sorts its own copy of the pointer list and leaves the source order alone. An empty list gives
// -1.
int Builder::place_tree(std::vector<const Node*> nodes, bool forms) {
    std::sort(nodes.begin(), nodes.end(),
              [](const Node* a, const Node* b) { return a->name < b->name; });
    return place_range(nodes, 0, nodes.size(), forms);
}

// Must agree byte for byte with what write_node advances over. build sums these sizes into
// offsets, so a difference would make neighbouring nodes overlap or leave gaps.
uint32_t Builder::node_size(const Node& node) const {
    uint32_t size =
        4 * node_fixed_words + auto_child_bytes * static_cast<uint32_t>(node.children.size());
    for (const Property& p : node.properties) {
        size += entry_size[static_cast<uint32_t>(p.kind)];
    }
    return size;
}

void Builder::write_node(const Placed& placed, const TextPool& node_names) {
    const Node& node = *placed.node;
    uint32_t at = placed.offset;
    // 0 can stand for no node because the header occupies the start of the data. The offsets must
    // all be assigned by now, as a child lies further on in the list than its parent.
    auto offset_of = [&](int index) { return index < 0 ? 0u : placed_[index].offset; };
    bytes_.put32(at + 4 * node_left, offset_of(placed.left));
    bytes_.put32(at + 4 * node_right, offset_of(placed.right));
    bytes_.put32(at + 4 * node_name, node_names.at(node.name));
    bytes_.put32(at + 4 * node_controls_root, offset_of(placed.controls));
    bytes_.put32(at + 4 * node_auto_child_count, static_cast<uint32_t>(node.children.size()));
    // The child pairs follow the fixed words in source order, and the entries follow the pairs,
    // grouped by kind.
    uint32_t pair = at + 4 * node_fixed_words;
    for (const AutoChild& child : node.children) {
        bytes_.put16(pair, short_texts_.at(child.id));
        bytes_.put16(pair + 2, short_texts_.at(child.kind));
        pair += auto_child_bytes;
    }
    uint32_t entry = pair;
    // The number of a PropertyKind selects both the range slot in the node and the entry size, so
    // the enum, entry_size and the format have to change together.
    for (uint32_t kind = 0; kind < entry_kind_count; ++kind) {
        std::vector<const Property*> entries;
        for (const Property& p : node.properties) {
            if (static_cast<uint32_t>(p.kind) == kind) {
                entries.push_back(&p);
            }
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Property* a, const Property* b) { return a->name < b->name; });
        // The two words of a kind hold the begin and the end of its entries as offsets from the
        // start of the skin. A kind without entries stores the same offset twice.
        bytes_.put32(at + 4 * (node_first_range + 2 * kind), entry);
        for (const Property* p : entries) {
            bytes_.put16(entry, short_texts_.at(p->name));
            switch (p->kind) {
            case PropertyKind::integer:
                bytes_.put32(entry + integer_value, static_cast<uint32_t>(p->value));
                break;
            case PropertyKind::point:
                // Negative coordinates are stored as 16-bit two's complement, so -1 becomes
                // 0xFFFF.
                bytes_.put16(entry + point_x, static_cast<uint16_t>(p->x));
                bytes_.put16(entry + point_x + 2, static_cast<uint16_t>(p->y));
                break;
            case PropertyKind::string:
                bytes_.put16(entry + string_value, short_texts_.at(p->text));
                break;
            case PropertyKind::picture:
                for (uint32_t i = 0; i < 8; ++i) {
                    bytes_.put16(entry + picture_points + 2 * i, p->picture_points[i]);
                }
                bytes_.put8(entry + picture_index, static_cast<uint32_t>(p->value));
                bytes_.put8(entry + picture_stretch, p->stretch ? 1 : 0);
                break;
            case PropertyKind::color:
                for (uint32_t i = 0; i < 3; ++i) {
                    bytes_.put8(entry + color_value + i, p->rgb[i]);
                }
                bytes_.put8(entry + color_value + 3, 0);
                break;
            case PropertyKind::font:
                bytes_.put32(entry + font_index, static_cast<uint32_t>(p->value));
                break;
            }
            // Advances by the table size rather than by the bytes written; bytes of an entry that
            // no case sets stay zero.
            entry += entry_size[kind];
        }
        bytes_.put32(at + 4 * (node_first_range + 2 * kind + 1), entry);
    }
}

// Fills all header fields except the two tree roots, which build adds once node offsets exist.
// Unused size slots and the rest of the name and filter fields remain zero.
void Builder::write_header(uint32_t name_table) {
    for (uint32_t i = 0; i < magic.size(); ++i) {
        bytes_.put16(2 * i, magic[i]);
    }
    for (size_t i = 0; i < source_.name.size(); ++i) {
        bytes_.put16(name_offset + 2 * static_cast<uint32_t>(i), source_.name[i]);
    }
    for (size_t i = 0; i < source_.devices.size(); ++i) {
        bytes_.put16(device_filter_offset + 2 * static_cast<uint32_t>(i), source_.devices[i]);
    }
    bytes_.put32(picture_count_offset, static_cast<uint32_t>(source_.pictures.size()));
    bytes_.put32(font_count_offset, static_cast<uint32_t>(source_.fonts.size()));
    bytes_.put32(name_table_offset, name_table);
    for (size_t i = 0; i < source_.sizes.size(); ++i) {
        uint32_t at = sizes_offset + size_entry_bytes * static_cast<uint32_t>(i);
        bytes_.put32(at, source_.sizes[i].first);
        bytes_.put32(at + 4, source_.sizes[i].second);
    }
}

bool Builder::build(std::vector<uint8_t>& out, std::string& error) {
    // Using >= keeps one unit free, so the zero-filled fields end in a terminator.
    if (source_.name.size() >= name_units || source_.devices.size() >= device_filter_units) {
        error = "the skin name and the device filter hold at most 31 units";
        return false;
    }
    if (source_.sizes.size() > size_count) {
        error = "at most 32 sizes";
        return false;
    }
    if (!check_names(source_.forms, "form", error) || !check_names(source_.kinds, "kind", error)) {
        return false;
    }
    for (const Node& form : source_.forms) {
        if (!check_names(form.controls, "control in this form", error)) {
            return false;
        }
    }
    // Reserves the header first, so the first pooled text starts behind it.
    bytes_.grow_to(header_size);

    // Texts that 16-bit offsets address come first, so they lie in the first 64 KiB.
    auto add_short_texts = [&](const Node& node) {
        // Picture names and font descriptors are left out here, as entries refer to them by index
        // and not by offset.
        for (const Property& p : node.properties) {
            short_texts_.add(p.name);
            if (p.kind == PropertyKind::string) {
                short_texts_.add(p.text);
            }
        }
        for (const AutoChild& child : node.children) {
            short_texts_.add(child.id);
            short_texts_.add(child.kind);
        }
    };
    for (const Node& form : source_.forms) {
        add_short_texts(form);
        for (const Node& control : form.controls) {
            add_short_texts(control);
        }
    }
    for (const Node& kind : source_.kinds) {
        add_short_texts(kind);
    }
    // At exactly 0x10000 bytes the last terminator sits at 0xFFFE, so every short text offset
    // still fits in 16 bits.
    if (bytes_.size() > 0x10000) {
        error = "property names and string values exceed the first 64 KiB of the skin";
        return false;
    }

    // Pictures come first, then fonts, in index order and without pooling: the position of a text
    // in the table is its index, and the header holds both counts.
    uint32_t name_table = bytes_.size();
    for (const Text& picture : source_.pictures) {
        bytes_.append_text(picture);
    }
    for (const Text& font : source_.fonts) {
        bytes_.append_text(font);
    }
    write_header(name_table);

    // A separate pool, because nodes address their names with 32 bits. These texts may lie beyond
    // 64 KiB and need not use up the space of the short ones.
    TextPool node_names(bytes_);
    std::vector<const Node*> forms;
    std::vector<const Node*> kinds;
    for (const Node& form : source_.forms) {
        forms.push_back(&form);
        node_names.add(form.name);
        for (const Node& control : form.controls) {
            node_names.add(control.name);
        }
    }
    for (const Node& kind : source_.kinds) {
        kinds.push_back(&kind);
        node_names.add(kind.name);
    }
    int forms_root = place_tree(forms, true);
    int kinds_root = place_tree(kinds, false);

    // Offsets are assigned in a pass of their own, since parents refer to nodes further on. With
    // next at 2000 and sizes of 100 and 60, the nodes start at 2000 and 2100, and the data ends at
    // 2160.
    uint32_t next = bytes_.size();
    for (Placed& placed : placed_) {
        placed.offset = next;
        next += node_size(*placed.node);
    }
    bytes_.grow_to(next);
    for (const Placed& placed : placed_) {
        write_node(placed, node_names);
    }
    bytes_.put32(forms_root_offset, forms_root < 0 ? 0 : placed_[forms_root].offset);
    bytes_.put32(kinds_root_offset, kinds_root < 0 ? 0 : placed_[kinds_root].offset);
    // The output is replaced only here, so a failed build leaves the caller's vector as it was.
    out = bytes_.take();
    return true;
}

} // namespace

bool build_skin(const SkinSource& source, std::vector<uint8_t>& out, std::string& error) {
    Builder builder(source);
    return builder.build(out, error);
}

// Building starts only if parsing succeeded, and error comes from the stage that failed.
bool compile_skin(std::string_view text, std::vector<uint8_t>& out, std::string& error) {
    SkinSource source;
    return parse_skin_source(text, source, error) && build_skin(source, out, error);
}

} // namespace skin_tool
