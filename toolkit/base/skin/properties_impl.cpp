/*
 * Holds one skin image and finds things in it by offset: nodes and entries are plain numbers into
 * that image, with 0 for none. Loading validates the image, chooses the scale, then builds the
 * picture and font tables. A lookup takes two steps: node_for or form_node gives a node,
 * remembering the last form, control and kind, and find_entry searches that node for a property,
 * whose offset the readers ending in _at decode. A new screen drops the remembered form and
 * control.
 */
#include "toolkit/base/skin/properties_impl.h"

#include "toolkit/base/log/gluck.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/skin/skin_scale.h"

using namespace skin_format;

namespace {

void log_entry_sizes() {
    struct Line {
        const char* text;
        int size;
    };
    const Line lines[] = {
        {"sizeof(IntegerNode)=", 8}, {"IntegerNode::Size=", 8}, {"sizeof(PointNode)=", 6},
        {"PointNode::Size=", 6},     {"sizeof(ColorNode)=", 6}, {"ColorNode::Size=", 6},
        {"sizeof(StringNode)=", 4},  {"StringNode::Size=", 4},  {"sizeof(PictureNode)=", 20},
        {"PictureNode::Size=", 20},
    };
    for (const Line& line : lines) {
        log_stream() << line.text << line.size << "\n";
    }
}

Point scaled(Point p, int32_t scale) {
    return {static_cast<int32_t>(p.x * static_cast<double>(scale)),
            static_cast<int32_t>(p.y * static_cast<double>(scale))};
}

} // namespace

PropertiesImpl::PropertiesImpl(const std::wstring& path, Point screen_size, Point workarea_size)
    : workarea_size_(workarea_size), screen_size_(screen_size), path_(path) {
    log_entry_sizes();
    std::vector<uint8_t> bytes;
    // A skin that could not be read whole is refused rather than read in part.
    if (read_skin_bytes(path, bytes)) {
        skin_ = SkinImage(std::move(bytes));
        load(screen_size, true);
    }
}

PropertiesImpl::PropertiesImpl(std::vector<uint8_t> bytes, const std::wstring& path,
                               Point screen_size, Point workarea_size, bool load_pictures)
    : workarea_size_(workarea_size), screen_size_(screen_size), skin_(std::move(bytes)),
      path_(path) {
    load(screen_size, load_pictures);
}

// The order matters: the scale is chosen from a validated image, and pictures and fonts are made
// at that scale. An image that fails validation leaves scale 1 and empty tables.
void PropertiesImpl::load(Point screen_size, bool load_pictures) {
    if (!skin_.validate()) {
        return;
    }
    scale_ = choose_scale(skin_, screen_size);
    if (load_pictures) {
        load_pictures_and_fonts();
    }
}

// Property entries refer to pictures and fonts by position, so a failed picture cannot just be
// skipped: one failure makes the whole skin invalid, and no fonts are made.
void PropertiesImpl::load_pictures_and_fonts() {
    for (const std::wstring& name : skin_.picture_names()) {
        pictures_.push_back(Picture::load_scaled(path_, name, false, scale_));
        if (!pictures_.back().is_valid()) {
            log_stream() << "PropertiesImpl::PropertiesImpl picture failed to load {" << name
                         << "}\n";
            skin_.invalidate();
            return;
        }
    }
    for (const std::wstring& descriptor : skin_.font_descriptors()) {
        fonts_.emplace_back(scale_);
        fonts_.back().set_descriptor(descriptor);
    }
}

std::wstring PropertiesImpl::skin_name() const {
    return is_valid() ? skin_.skin_name() : std::wstring();
}

bool PropertiesImpl::good_for_device(const std::wstring& skin_name, Point screen_size) const {
    int32_t scale = 1;
    Point size;
    return ::good_for_device(is_valid() ? &skin_ : nullptr, &skin_name, screen_size, scale, size);
}

// Walks a binary tree ordered by compare_text, which is negative when the name sorts before the
// node's; one comparison is made per level.
uint32_t PropertiesImpl::search_tree(uint32_t root, const std::wstring& name) {
    uint32_t node = root;
    while (node != 0) {
        ++compare_counter;
        int order = skin_.compare_text(name, skin_.node_word(node, node_name));
        if (order == 0) {
            return node;
        }
        node = skin_.node_word(node, order < 0 ? node_left : node_right);
    }
    return 0;
}

// Each kind has its own begin and end offset in the node, and its entries have equal size and are
// sorted by name, so a binary search works. With five 6-byte entries from offset 100, hi starts at
// 5 and the first probe is 100 + 2 * 6 = 112; a later name leaves 3 to 5, and the next probe is
// 124.
uint32_t PropertiesImpl::find_entry(uint32_t node, EntryKind kind, const std::wstring& name) {
    if (node == 0) {
        return 0;
    }
    auto k = static_cast<uint32_t>(kind);
    uint32_t begin = skin_.node_word(node, node_first_range + 2 * k);
    uint32_t end = skin_.node_word(node, node_first_range + 2 * k + 1);
    uint32_t step = entry_size[k];
    uint32_t lo = 0;
    uint32_t hi = (end - begin) / step;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        uint32_t entry = begin + mid * step;
        ++compare_counter;
        int order = skin_.compare_text(name, skin_.u16(entry));
        if (order == 0) {
            return entry;
        }
        if (order < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return 0;
}

// Walks every node, since variants share only the start of their names, and keeps the largest one
// that suits the device and fits. Only success is cached, so a form without a fitting variant is
// searched for again on each call.
bool PropertiesImpl::select_form(const std::wstring& form) {
    if (form == form_name_) {
        return form_node_ != 0;
    }
    // The cached control goes too, as its node belongs to the old form's tree.
    form_node_ = 0;
    form_name_.clear();
    control_node_ = 0;
    control_name_.clear();
    if (form.empty()) {
        return false;
    }
    form_variants_.clear();
    Point best{0, 0};
    uint32_t selected = 0;
    std::vector<uint32_t> stack;
    if (skin_.forms_root() != 0) {
        stack.push_back(skin_.forms_root());
    }
    while (!stack.empty()) {
        uint32_t node = stack.back();
        stack.pop_back();
        // Right is pushed first so that left is popped first. The order decides between fitting
        // variants of equal size: the one visited later wins.
        for (uint32_t word : {node_right, node_left}) {
            if (uint32_t child = skin_.node_word(node, word)) {
                stack.push_back(child);
            }
        }
        uint32_t name_at = skin_.node_word(node, node_name);
        std::wstring name = skin_.text(name_at);
        if (!skin_.text_starts_with(name_at, form)) {
            form_variants_ += L"-" + name + L"\n";
            continue;
        }
        uint32_t size_entry = find_entry(node, EntryKind::point, L"Size");
        // The size is compared in screen pixels: at scale 2 a 240x268 variant needs 480x536, just
        // the work area of a 480x640 screen (640 - 2 * 52 = 536). A variant without a Size counts
        // as 0x0 and yields to any larger one that fits.
        Point size = size_entry ? scaled(point_at(size_entry), scale_) : Point{0, 0};
        uint32_t devices_entry = find_entry(node, EntryKind::string, L"Devices");
        std::wstring devices = devices_entry ? string_at(devices_entry) : std::wstring();
        uint32_t fullscreen_entry = find_entry(node, EntryKind::integer, L"Fullscreen");
        bool fullscreen = fullscreen_entry && integer_at(fullscreen_entry) != 0;
        Point limit = fullscreen ? screen_size_ : workarea_size_;
        form_variants_ << L"+" << name << L" Size=" << size << L" Devices=" << devices;
        if (devices_match(devices)) {
            form_variants_ += L" good_for_device";
            bool fits = size.x <= limit.x && size.y <= limit.y;
            // Width counts first, height only between equal widths: after 240x188, a 240x268
            // variant replaces it but a 200x300 one does not.
            bool larger = size.x > best.x || (size.x == best.x && size.y >= best.y);
            if (fits && larger) {
                selected = node;
                best = size;
            }
        }
        form_variants_ += L"\n";
    }
    if (selected != 0) {
        form_node_ = selected;
        form_name_ = form;
    }
    return form_node_ != 0;
}

bool PropertiesImpl::set_screen(Point screen_size, Point workarea_size) {
    if (screen_size == screen_size_ && workarea_size == workarea_size_)
        return false;
    screen_size_ = screen_size;
    workarea_size_ = workarea_size;
    // Nodes chosen for the old screen may be the wrong variants now. The kind cache stays, because
    // kinds do not depend on the screen.
    form_node_ = 0;
    form_name_.clear();
    control_node_ = 0;
    control_name_.clear();
    return true;
}

uint32_t PropertiesImpl::node_for(const std::wstring& form, const std::wstring& control) {
    if (!is_valid()) {
        report_no_skin();
    }
    ++property_counter;
    if (!form.empty()) {
        // This must come before the test of the control cache, since changing the form clears that
        // cache; otherwise a control of the same name in the previous form would be returned.
        if (!select_form(form)) {
            report_no_control(form, control);
        }
        if (control_node_ != 0 && control == control_name_) {
            return control_node_;
        }
        uint32_t node = search_tree(skin_.node_word(form_node_, node_controls_root), control);
        if (node == 0) {
            report_no_control(form, control);
        }
        control_node_ = node;
        control_name_ = control;
        return node;
    }
    if (control.empty()) {
        return 0;
    }
    if (kind_node_ != 0 && control == kind_name_) {
        return kind_node_;
    }
    uint32_t node = search_tree(skin_.kinds_root(), control);
    if (node == 0) {
        report_no_form(control);
    }
    kind_node_ = node;
    kind_name_ = control;
    return node;
}

uint32_t PropertiesImpl::form_node(const std::wstring& form) {
    if (!is_valid()) {
        report_no_skin();
    }
    ++property_counter;
    if (!select_form(form)) {
        report_no_form_variant(form);
    }
    return form_node_;
}

// The readers do not check an entry's kind, so the offset must come from find_entry with the
// matching kind, and a result of 0 must be handled before reading.
int32_t PropertiesImpl::integer_at(uint32_t entry) const {
    return skin_.i32(entry + integer_value);
}

// Coordinates are signed 16-bit here, so 0xFFFF reads as -1; picture_at reads its points unsigned,
// giving 65535.
Point PropertiesImpl::point_at(uint32_t entry) const {
    return {skin_.i16(entry + point_x), skin_.i16(entry + point_x + 2)};
}

std::wstring PropertiesImpl::string_at(uint32_t entry) const {
    return skin_.text(skin_.u16(entry + string_value));
}

uint32_t PropertiesImpl::color_at(uint32_t entry) const {
    return skin_.u32(entry + color_value);
}

SkinPictureEntry PropertiesImpl::picture_at(uint32_t entry) const {
    SkinPictureEntry picture;
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t at = entry + picture_points + 4 * i;
        picture.points[i] = {static_cast<int32_t>(skin_.u16(at)),
                             static_cast<int32_t>(skin_.u16(at + 2))};
    }
    picture.index = skin_.u8(entry + picture_index);
    picture.stretch = skin_.u8(entry + picture_stretch) != 0;
    return picture;
}

int32_t PropertiesImpl::font_index_at(uint32_t entry) const {
    return skin_.i32(entry + font_index);
}

uint32_t PropertiesImpl::auto_child_count(uint32_t node) const {
    return skin_.node_word(node, node_auto_child_count);
}

std::pair<std::wstring, std::wstring> PropertiesImpl::auto_child(uint32_t node, uint32_t i) const {
    if (i >= auto_child_count(node)) {
        gluck(L"Properties::get_auto_child", L"Auto-created child index out of range");
    }
    // Child records follow the node's fixed 4-byte words; each starts with two 16-bit text
    // offsets, the control id and then the kind name.
    uint32_t at = node + 4 * node_fixed_words + auto_child_bytes * i;
    return {skin_.text(skin_.u16(at)), skin_.text(skin_.u16(at + 2))};
}

void PropertiesImpl::report_no_skin() const {
    gluck(L"report_no_skin",
          L"Skin file {" + path_ + L"} was invalid, but no check_version performed");
}

void PropertiesImpl::report_no_form(const std::wstring& kind) const {
    gluck(L"report_no_form", L"Skin file {" + path_ + L"} has no kind {" + kind + L"}");
}

void PropertiesImpl::report_no_control(const std::wstring& form,
                                       const std::wstring& control) const {
    gluck(L"report_no_control",
          L"Skin file {" + path_ + L"} form {" + form + L"} has no control {" + control + L"}");
}

// Adds the notes that select_form took on its last search: names marked + began with the form's
// name, those marked - did not.
void PropertiesImpl::report_no_form_variant(const std::wstring& form) const {
    std::wstring text;
    text << L"Skin file {" << path_ << L"} has no form {" << form << L"} for workarea_size="
         << workarea_size_ << L". list of all forms:\n"
         << form_variants_;
    gluck(L"report_no_form", text);
}
