// A loaded skin: validated once, then searched in place. Forms are chosen among their variants
// by the work area, controls are found in the chosen form's tree, kinds in the kinds tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/base/dictionary/dictionary.h"
#include "toolkit/base/font/font.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/skin/skin_image.h"
#include "toolkit/base/text/point.h"

// A picture entry as stored: its picture-table index, four points (unscaled) and stretch flag.
struct SkinPictureEntry {
    uint32_t index = 0;
    Point points[4];
    bool stretch = false;
};

class PropertiesImpl : public Dictionary {
  public:
    // Loads the skin from `path`: the first entry with the extension "skin" of a zip archive,
    // or the whole file. `workarea_size` chooses among form variants.
    PropertiesImpl(const std::wstring& path, Point screen_size, Point workarea_size);
    // A skin given as bytes; `path` names it in reports and is where its pictures are found.
    // Without `load_pictures` the picture and font tables stay empty (the skin is only read).
    PropertiesImpl(std::vector<uint8_t> bytes, const std::wstring& path, Point screen_size,
                   Point workarea_size, bool load_pictures = true);

    bool is_valid() const { return skin_.valid(); }
    std::wstring skin_name() const;
    const std::wstring& skin_path() const { return path_; }
    int32_t scale() const { return scale_; }
    bool good_for_device(const std::wstring& skin_name, Point screen_size) const;
    const std::vector<std::wstring>& picture_names() const { return skin_.picture_names(); }
    const std::vector<std::wstring>& font_descriptors() const { return skin_.font_descriptors(); }

    // The node of a control of a form, or (form empty) of a kind. A missing form, control or
    // kind is fatal; an empty kind name gives 0 (no node).
    uint32_t node_for(const std::wstring& form, const std::wstring& control);
    // The selected variant of a form; a missing form is fatal.
    uint32_t form_node(const std::wstring& form);
    // The entry of that kind and name in a node, or 0.
    uint32_t find_entry(uint32_t node, skin_format::EntryKind kind, const std::wstring& name);

    int32_t integer_at(uint32_t entry) const;
    Point point_at(uint32_t entry) const;
    std::wstring string_at(uint32_t entry) const;
    uint32_t color_at(uint32_t entry) const;
    SkinPictureEntry picture_at(uint32_t entry) const;
    int32_t font_index_at(uint32_t entry) const;
    // The loaded pictures and fonts, in name-table order.
    const std::vector<Picture>& pictures() const { return pictures_; }
    const std::vector<Font>& fonts() const { return fonts_; }

    uint32_t auto_child_count(uint32_t node) const;
    // The (control id, kind name) of the i-th auto-created child; i beyond the count is fatal.
    std::pair<std::wstring, std::wstring> auto_child(uint32_t node, uint32_t i) const;

    // Counters of the lookups: name comparisons, node lookups, and found properties.
    uint32_t compare_counter = 0;
    uint32_t property_counter = 0;
    uint32_t found_property_counter = 0;

    // Chooses the variant of a form for the work area (cached by name); false when none fits.
    bool select_form(const std::wstring& form);
    // The screen (and its work area) that variants are now chosen for, as the constructor takes
    // them: the next lookups choose again. The drawing scale stays the one the skin was loaded
    // with. False when both are the ones in use.
    bool set_screen(Point screen_size, Point workarea_size);
    const SkinImage& image() const { return skin_; }

    // Reads the 540-byte header of a skin file (or of the skin inside a zip archive).
    static bool read_header(const std::wstring& path, SkinImage& header);

  private:
    void load(Point screen_size, bool load_pictures);
    void load_pictures_and_fonts();
    uint32_t search_tree(uint32_t root, const std::wstring& name);
    [[noreturn]] void report_no_skin() const;
    [[noreturn]] void report_no_form(const std::wstring& kind) const;
    [[noreturn]] void report_no_control(const std::wstring& form,
                                        const std::wstring& control) const;
    [[noreturn]] void report_no_form_variant(const std::wstring& form) const;

    Point workarea_size_;
    Point screen_size_;
    SkinImage skin_;
    std::vector<Picture> pictures_;
    std::vector<Font> fonts_;
    uint32_t form_node_ = 0;
    std::wstring form_name_;
    uint32_t control_node_ = 0;
    std::wstring control_name_;
    uint32_t kind_node_ = 0;
    std::wstring kind_name_;
    std::wstring path_;
    int32_t scale_ = 1;
    std::wstring form_variants_;
};

// The bytes of a skin file: the first "skin" entry of a zip archive, else the whole file.
// False (the bytes possibly partial) when they could not all be read.
bool read_skin_bytes(const std::wstring& path, std::vector<uint8_t>& bytes);
