// The skin handle of forms and controls: a loaded skin and the dictionary that translates its
// strings. Forms and controls name themselves by form name and control id; a missing form,
// control or kind is fatal, a missing property gives the caller's default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "toolkit/base/dictionary/dictionary.h"
#include "toolkit/base/font/cursor.h"
#include "toolkit/base/font/font.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/skin/properties_impl.h"
#include "toolkit/base/text/point.h"

class Properties;

// What re-applies a skin to everything that uses it: the forms set it, since the skin knows no
// forms. Null: nothing to refresh. Returns the previous hook.
using SkinRefreshHook = void (*)(Properties& skin);
SkinRefreshHook set_skin_refresh_hook(SkinRefreshHook hook);

class Properties {
  public:
    // A handle without a skin: every lookup is fatal.
    Properties();
    // The skin at `skin_path` for a screen of this size; form variants are chosen for the work
    // area of that screen.
    Properties(const std::wstring& skin_path, Point screen_size);
    Properties(const std::wstring& skin_path, Point screen_size, Point workarea_size);
    ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    bool load_dictionary(const std::wstring& path);
    std::wstring translate(const std::wstring& key, const std::wstring& fallback) const;
    std::wstring translate_text(const std::wstring& key) const;

    int32_t get_int(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                    int32_t fallback);
    int32_t get_form_int(const std::wstring& form, const std::wstring& name, int32_t fallback);
    int32_t get_scaled_int(const std::wstring& form, const std::wstring& control,
                           const std::wstring& name, int32_t fallback);
    int32_t get_form_scaled_int(const std::wstring& form, const std::wstring& name,
                                int32_t fallback);
    Point get_point(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                    Point fallback);
    Point get_form_point(const std::wstring& form, const std::wstring& name, Point fallback);
    std::wstring get_text(const std::wstring& form, const std::wstring& control,
                          const std::wstring& name, const std::wstring& fallback);
    std::wstring get_form_text(const std::wstring& form, const std::wstring& name,
                               const std::wstring& fallback);
    uint32_t get_color(const std::wstring& form, const std::wstring& control,
                       const std::wstring& name, uint32_t fallback);
    uint32_t get_form_color(const std::wstring& form, const std::wstring& name, uint32_t fallback);
    // The stored picture entry (points scaled), or false when the property is missing.
    bool get_picture_entry(const std::wstring& form, const std::wstring& control,
                           const std::wstring& name, SkinPictureEntry& entry);
    // The font descriptor of a font property, or false when the property is missing.
    bool get_font_descriptor(const std::wstring& form, const std::wstring& control,
                             const std::wstring& name, std::wstring& descriptor);

    // A copy of the skin's picture with the entry's points (times the scale) and stretch flag.
    Picture get_picture(const std::wstring& form, const std::wstring& control,
                        const std::wstring& name, const Picture& fallback);
    Picture get_form_picture(const std::wstring& form, const std::wstring& name,
                             const Picture& fallback);
    // A copy of the skin's font.
    Font get_font(const std::wstring& form, const std::wstring& control, const std::wstring& name,
                  const Font& fallback);
    Font get_form_font(const std::wstring& form, const std::wstring& name, const Font& fallback);
    // The cursor a string property names (not translated); the fallback when it names none.
    Cursor get_cursor(const std::wstring& form, const std::wstring& control,
                      const std::wstring& name, const Cursor& fallback);
    Cursor get_form_cursor(const std::wstring& form, const std::wstring& name,
                           const Cursor& fallback);

    uint32_t get_auto_child_count(const std::wstring& form);
    std::pair<std::wstring, std::wstring> get_auto_child(const std::wstring& form, uint32_t i);

    // Form variants are chosen for this screen from now on, as for a handle made for it (the
    // forms that use the handle are not told). False when it is the screen in use.
    bool follow_screen(Point screen_size);
    // The variant of the form chosen now (a node of the skin; 0 for none). A missing form is
    // not fatal here.
    uint32_t form_variant(const std::wstring& form);

    bool is_valid() const;
    std::wstring skin_name() const;
    std::wstring skin_path() const;
    int32_t scale() const;
    std::wstring dictionary_path() const;
    bool good_for_device(const std::wstring& skin_name, Point screen_size) const;
    void load_skin(const std::wstring& skin_path, Point screen_size);
    void load(const std::wstring& skin_path, const std::wstring& dictionary_path,
              Point screen_size);
    void swap(Properties& other);
    // Resets the lookup counters, lets the forms that use this handle apply it again (through
    // the refresh hook) and logs the time taken and the counters.
    void refresh_skin();

    static std::wstring skin_file_name(const std::wstring& path);
    static bool skin_file_good_for_device(const std::wstring& path, const std::wstring& skin_name,
                                          Point screen_size);

    PropertiesImpl& impl() { return *impl_; }
    const Dictionary& dictionary() const { return *dictionary_; }

  private:
    uint32_t lookup(const std::wstring& form, const std::wstring& control,
                    skin_format::EntryKind kind, const std::wstring& name);
    uint32_t lookup_form(const std::wstring& form, skin_format::EntryKind kind,
                         const std::wstring& name);
    Point scaled(Point p) const;
    Picture picture_from(const SkinPictureEntry& entry, const Picture& fallback) const;
    Font font_from(uint32_t entry, const Font& fallback) const;
    Cursor cursor_from(uint32_t entry, const Cursor& fallback) const;

    std::unique_ptr<PropertiesImpl> impl_;
    std::unique_ptr<Dictionary> dictionary_;
};
