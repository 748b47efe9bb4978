// Validation of a whole skin before any lookup. Loading checks everything a lookup may touch:
// the header, the name table, every node of every tree with its name, entry arrays, entry names,
// string values, picture and font indices and auto-created children. Trees must be free of
// cycles; the forms tree, which lookups walk in full, must be a true tree (no node twice).

#include <unordered_map>
#include <unordered_set>

#include "toolkit/base/skin/skin_image.h"

using namespace skin_format;

namespace {

// Keeps its results across all trees of one skin, so texts and nodes reached repeatedly are
// checked once. This relies on the bytes staying unchanged while it runs. The first failure ends
// the whole validation, so the sets need to record successes only.
class Validator {
  public:
    Validator(const SkinImage& skin, uint32_t picture_count, uint32_t font_count)
        : skin_(skin), size_(skin.bytes().size()), picture_count_(picture_count),
          font_count_(font_count) {}

    bool forms_tree(uint32_t root);
    bool shared_tree(uint32_t root);

  private:
    bool text_inside(uint32_t offset);
    bool node_fields(uint32_t node);
    bool entries(uint32_t node, uint32_t kind);
    bool entry(uint32_t at, uint32_t kind);
    // Offsets and lengths derive from 32-bit values, so this 64-bit sum cannot wrap.
    bool fits(uint64_t offset, uint64_t length) const { return offset + length <= size_; }

    const SkinImage& skin_;
    uint64_t size_;
    uint32_t picture_count_;
    uint32_t font_count_;
    std::unordered_set<uint32_t> texts_checked_;
    std::unordered_set<uint32_t> nodes_checked_;
    // Control and kind trees may share subtrees; a node is "done" once its subtree is known to
    // be sound and free of cycles.
    enum class State { visiting, done };
    std::unordered_map<uint32_t, State> shared_state_;
};

bool Validator::text_inside(uint32_t offset) {
    if (texts_checked_.count(offset)) {
        return true;
    }
    // The scan moves by whole units from offset, so a zero pair straddling two units does not end
    // the text. An offset at or past the end skips the loop and fails.
    for (uint64_t p = offset; p + 2 <= size_; p += 2) {
        if (skin_.u16(static_cast<uint32_t>(p)) == 0) {
            texts_checked_.insert(offset);
            return true;
        }
    }
    return false;
}

bool Validator::entry(uint32_t at, uint32_t kind) {
    if (!text_inside(skin_.u16(at))) {
        return false;
    }
    // Integer, point and color entries hold plain values with nothing to follow, so their name is
    // all that needs checking here. With a picture count of 0, every picture entry is refused.
    switch (static_cast<EntryKind>(kind)) {
    case EntryKind::string:
        return text_inside(skin_.u16(at + string_value));
    case EntryKind::picture:
        return skin_.u8(at + picture_index) < picture_count_;
    case EntryKind::font: {
        int32_t index = skin_.i32(at + font_index);
        return index >= 0 && static_cast<uint32_t>(index) < font_count_;
    }
    default:
        return true;
    }
}

bool Validator::entries(uint32_t node, uint32_t kind) {
    // Each kind owns two words, begin and end. Strings, kind 2, use words 7 and 8; the six kinds
    // together fill words 3 to 14, just before the controls root.
    uint32_t begin = skin_.node_word(node, node_first_range + 2 * kind);
    uint32_t end = skin_.node_word(node, node_first_range + 2 * kind + 1);
    uint32_t step = entry_size[kind];
    // begin > end is tested first because the subtraction would wrap. With 4-byte string entries,
    // 100 to 112 holds three and 100 to 110 is refused; an empty range passes.
    if (begin > end || end > size_ || (end - begin) % step != 0) {
        return false;
    }
    for (uint32_t at = begin; at < end; at += step) {
        if (!entry(at, kind)) {
            return false;
        }
    }
    return true;
}

// Checks what the node itself holds; following its links is left to the tree walks.
bool Validator::node_fields(uint32_t node) {
    if (nodes_checked_.count(node)) {
        return true;
    }
    // Offset 0 means no node. The 68 fixed bytes must fit before any word is read, since a read
    // outside the skin gives 0 and would look like an ordinary empty field.
    if (node == 0 || !fits(node, 4 * node_fixed_words)) {
        return false;
    }
    uint64_t children = skin_.node_word(node, node_auto_child_count);
    uint64_t pairs_at = uint64_t{node} + 4 * node_fixed_words;
    // The count is bounded before the loop below trusts it, in 64 bits because 0x40000000 children
    // times 4 would wrap to 0. For a node at 1000 with 3 children, the pairs run from 1068 to
    // 1080.
    if (!fits(pairs_at, children * auto_child_bytes)) {
        return false;
    }
    if (!text_inside(skin_.node_word(node, node_name))) {
        return false;
    }
    for (uint32_t kind = 0; kind < entry_kind_count; ++kind) {
        if (!entries(node, kind)) {
            return false;
        }
    }
    for (uint64_t i = 0; i < children; ++i) {
        auto at = static_cast<uint32_t>(pairs_at + i * auto_child_bytes);
        if (!text_inside(skin_.u16(at)) || !text_inside(skin_.u16(at + 2))) {
            return false;
        }
    }
    nodes_checked_.insert(node);
    return true;
}

// Walks depth first on an explicit stack, so a deep tree cannot exhaust the call stack. If A links
// to B and B back to A, A is still visiting when met again and the tree is refused. If both links
// of A lead to B, the second visit finds B done and skips it.
bool Validator::shared_tree(uint32_t root) {
    struct Step {
        uint32_t node;
        bool leaving;
    };
    std::vector<Step> stack;
    if (root != 0) {
        stack.push_back({root, false});
    }
    while (!stack.empty()) {
        Step step = stack.back();
        stack.pop_back();
        if (step.leaving) {
            shared_state_[step.node] = State::done;
            continue;
        }
        auto found = shared_state_.find(step.node);
        if (found != shared_state_.end()) {
            if (found->second == State::visiting) {
                return false; // a link back to an ancestor
            }
            continue;
        }
        if (!node_fields(step.node)) {
            return false;
        }
        shared_state_[step.node] = State::visiting;
        // The leaving step lies beneath both children, so it is popped only after their subtrees
        // are finished; until then the node counts as an ancestor.
        stack.push_back({step.node, true});
        for (uint32_t word : {node_right, node_left}) {
            if (uint32_t child = skin_.node_word(step.node, word)) {
                stack.push_back({child, false});
            }
        }
    }
    return true;
}

bool Validator::forms_tree(uint32_t root) {
    std::unordered_set<uint32_t> seen;
    std::vector<uint32_t> stack;
    if (root != 0) {
        stack.push_back(root);
    }
    while (!stack.empty()) {
        uint32_t node = stack.back();
        stack.pop_back();
        // A second arrival at a node fails here, whether it comes from a cycle or from two parents
        // sharing it.
        if (!seen.insert(node).second || !node_fields(node)) {
            return false;
        }
        // Several forms may lead to the same controls; shared_state_ outlives each call, so those
        // are walked once. A root of 0 is an empty tree and passes.
        if (!shared_tree(skin_.node_word(node, node_controls_root))) {
            return false;
        }
        for (uint32_t word : {node_right, node_left}) {
            if (uint32_t child = skin_.node_word(node, word)) {
                stack.push_back(child);
            }
        }
    }
    return true;
}

// A text field of the header: NUL-terminated within its units and zero after the NUL.
bool header_text_sound(const uint8_t* data, uint32_t offset, uint32_t units) {
    bool ended = false;
    for (uint32_t i = 0; i < units; ++i) {
        uint32_t at = offset + 2 * i;
        bool zero = data[at] == 0 && data[at + 1] == 0;
        if (ended && !zero) {
            return false;
        }
        ended = ended || zero;
    }
    // A field with all its units in use has no NUL and fails, while an all-zero field passes as
    // empty text.
    return ended;
}

} // namespace

bool skin_header_sound(const uint8_t* data, size_t size) {
    // This must come first: the checks below index data directly, and the device filter ends at
    // 476 + 2 * 32 = 540, the last byte of the header.
    if (size < header_size) {
        return false;
    }
    for (size_t i = 0; i < magic.size(); ++i) {
        if ((data[2 * i] | (data[2 * i + 1] << 8)) != magic[i]) {
            return false;
        }
    }
    return header_text_sound(data, name_offset, name_units) &&
           header_text_sound(data, device_filter_offset, device_filter_units);
}

bool SkinImage::validate() {
    // Cleared first, so every early return leaves the skin invalid.
    valid_ = false;
    picture_names_.clear();
    font_descriptors_.clear();
    if (!skin_header_sound(bytes_.data(), bytes_.size())) {
        return false;
    }
    uint32_t picture_count = u32(picture_count_offset);
    uint32_t font_count = u32(font_count_offset);
    // The name table: each name must end inside the skin, which also bounds both counts.
    uint64_t at = u32(name_table_offset);
    uint64_t names = uint64_t{picture_count} + font_count;
    for (uint64_t i = 0; i < names; ++i) {
        // Each name takes at least its two NUL bytes, so an inflated count runs out of skin here.
        if (at + 2 > bytes_.size()) {
            return false;
        }
        std::wstring name = text(static_cast<uint32_t>(at));
        // Steps over the text and its NUL: "ab" at 600 takes 6 bytes, so the next name starts at
        // 606. Text cut off by the end of the skin has no NUL, which pushes at past the size and
        // fails below.
        at += 2 * (uint64_t{name.size()} + 1);
        if (at > bytes_.size()) {
            return false;
        }
        (i < picture_count ? picture_names_ : font_descriptors_).push_back(std::move(name));
    }
    // One validator serves both walks, so nodes common to control and kind trees keep their
    // results.
    Validator validator(*this, picture_count, font_count);
    if (!validator.forms_tree(forms_root()) || !validator.shared_tree(kinds_root())) {
        picture_names_.clear();
        font_descriptors_.clear();
        return false;
    }
    valid_ = true;
    return true;
}
