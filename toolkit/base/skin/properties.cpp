/*
 * Answers typed property queries from a loaded skin. A getter first turns form and control names
 * into a node and then into an entry offset, where 0 means that the property is missing; a found
 * entry is read by its kind, then scaled, translated or parsed as that type needs, while a
 * fallback is returned untouched. Queries go through the implementation's node caches and
 * counters, so even a read changes state. Replacing the skin or the dictionary ends in a refresh,
 * which calls the one hook shared by all handles.
 */
#include "toolkit/base/skin/properties.h"

#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/screen/workarea.h"
#include "toolkit/base/skin/skin_scale.h"
#include "toolkit/base/time/stopwatch.h"

using skin_format::EntryKind;

namespace {

SkinRefreshHook refresh_hook = nullptr;

// Takes the size only, without the bar offset, and does not ask for the input panel, so the result
// depends on the screen size alone.
Point workarea_of(Point screen_size) {
    return workarea_for_screen(screen_size).size;
}

} // namespace

SkinRefreshHook set_skin_refresh_hook(SkinRefreshHook hook) {
    SkinRefreshHook previous = refresh_hook;
    refresh_hook = hook;
    return previous;
}

// impl_ and dictionary_ are set in every constructor and later only replaced by new objects or
// swapped, so the other methods dereference them unchecked.
Properties::Properties()
    : impl_(std::make_unique<PropertiesImpl>(std::vector<uint8_t>{}, L"", Point{}, Point{})),
      dictionary_(std::make_unique<Dictionary>()) {}

Properties::Properties(const std::wstring& skin_path, Point screen_size)
    : Properties(skin_path, screen_size, workarea_of(screen_size)) {}

Properties::Properties(const std::wstring& skin_path, Point screen_size, Point workarea_size)
    : impl_(std::make_unique<PropertiesImpl>(skin_path, screen_size, workarea_size)),
      dictionary_(std::make_unique<Dictionary>()) {}

Properties::~Properties() = default;

// Loads into a separate object so that a failed load leaves the old dictionary in use. The refresh
// comes after the exchange because the getters translate at the moment of the query, and texts
// fetched earlier have to be asked for again.
bool Properties::load_dictionary(const std::wstring& path) {
    auto loaded = std::make_unique<Dictionary>();
    if (!loaded->load(path)) {
        return false;
    }
    dictionary_ = std::move(loaded);
    refresh_skin();
    return true;
}

// The result is dereferenced at once, so the dictionary must give a non-null pointer whenever it
// is handed a fallback.
std::wstring Properties::translate(const std::wstring& key, const std::wstring& fallback) const {
    return *dictionary_->lookup(key, &fallback);
}

// The key doubles as its own fallback.
std::wstring Properties::translate_text(const std::wstring& key) const {
    return *dictionary_->lookup(key, &key);
}

uint32_t Properties::lookup(const std::wstring& form, const std::wstring& control, EntryKind kind,
                            const std::wstring& name) {
    return impl_->find_entry(impl_->node_for(form, control), kind, name);
}

uint32_t Properties::lookup_form(const std::wstring& form, EntryKind kind,
                                 const std::wstring& name) {
    return impl_->find_entry(impl_->form_node(form), kind, name);
}

// Multiplies in floating point and truncates toward zero; with scale 2, (10, -3) becomes (20, -6).
Point Properties::scaled(Point p) const {
    double scale = impl_->scale();
    return {static_cast<int32_t>(p.x * scale), static_cast<int32_t>(p.y * scale)};
}

int32_t Properties::get_int(const std::wstring& form, const std::wstring& control,
                            const std::wstring& name, int32_t fallback) {
    uint32_t entry = lookup(form, control, EntryKind::integer, name);
    return entry ? impl_->integer_at(entry) : fallback;
}

int32_t Properties::get_form_int(const std::wstring& form, const std::wstring& name,
                                 int32_t fallback) {
    uint32_t entry = lookup_form(form, EntryKind::integer, name);
    return entry ? impl_->integer_at(entry) : fallback;
}

// The integer product wraps like the handheld's 32-bit arithmetic.
static int32_t times_scale(int32_t value, int32_t scale) {
    // Unsigned factors are used because signed overflow is undefined: 0x60000000 times 2 gives
    // 0xC0000000, which reads back as -1073741824.
    return static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(scale));
}

// Only a stored value is scaled; a fallback of 10 at scale 2 comes back as 10, so callers pass it
// in final units.
int32_t Properties::get_scaled_int(const std::wstring& form, const std::wstring& control,
                                   const std::wstring& name, int32_t fallback) {
    uint32_t entry = lookup(form, control, EntryKind::integer, name);
    return entry ? times_scale(impl_->integer_at(entry), impl_->scale()) : fallback;
}

int32_t Properties::get_form_scaled_int(const std::wstring& form, const std::wstring& name,
                                        int32_t fallback) {
    uint32_t entry = lookup_form(form, EntryKind::integer, name);
    return entry ? times_scale(impl_->integer_at(entry), impl_->scale()) : fallback;
}

Point Properties::get_point(const std::wstring& form, const std::wstring& control,
                            const std::wstring& name, Point fallback) {
    uint32_t entry = lookup(form, control, EntryKind::point, name);
    return entry ? scaled(impl_->point_at(entry)) : fallback;
}

Point Properties::get_form_point(const std::wstring& form, const std::wstring& name,
                                 Point fallback) {
    uint32_t entry = lookup_form(form, EntryKind::point, name);
    return entry ? scaled(impl_->point_at(entry)) : fallback;
}

// The stored string is the dictionary key; the fallback is not translated.
std::wstring Properties::get_text(const std::wstring& form, const std::wstring& control,
                                  const std::wstring& name, const std::wstring& fallback) {
    uint32_t entry = lookup(form, control, EntryKind::string, name);
    return entry ? translate_text(impl_->string_at(entry)) : fallback;
}

std::wstring Properties::get_form_text(const std::wstring& form, const std::wstring& name,
                                       const std::wstring& fallback) {
    uint32_t entry = lookup_form(form, EntryKind::string, name);
    return entry ? translate_text(impl_->string_at(entry)) : fallback;
}

uint32_t Properties::get_color(const std::wstring& form, const std::wstring& control,
                               const std::wstring& name, uint32_t fallback) {
    uint32_t entry = lookup(form, control, EntryKind::color, name);
    return entry ? impl_->color_at(entry) : fallback;
}

uint32_t Properties::get_form_color(const std::wstring& form, const std::wstring& name,
                                    uint32_t fallback) {
    uint32_t entry = lookup_form(form, EntryKind::color, name);
    return entry ? impl_->color_at(entry) : fallback;
}

// With both names empty the answer is false before any lookup, so that case is not fatal even
// without a skin. An empty control means the form's own property; an empty form with a control
// means the kind of that name.
bool Properties::get_picture_entry(const std::wstring& form, const std::wstring& control,
                                   const std::wstring& name, SkinPictureEntry& picture) {
    uint32_t entry = form.empty() && control.empty() ? 0
                     : control.empty()               ? lookup_form(form, EntryKind::picture, name)
                                       : lookup(form, control, EntryKind::picture, name);
    if (!entry) {
        return false;
    }
    picture = impl_->picture_at(entry);
    for (Point& p : picture.points) {
        p = scaled(p);
    }
    return true;
}

bool Properties::get_font_descriptor(const std::wstring& form, const std::wstring& control,
                                     const std::wstring& name, std::wstring& descriptor) {
    uint32_t entry = form.empty() && control.empty() ? 0
                     : control.empty()               ? lookup_form(form, EntryKind::font, name)
                                                     : lookup(form, control, EntryKind::font, name);
    if (!entry) {
        return false;
    }
    // The index comes straight from the skin, and at() throws for one outside the table; a
    // negative index turns into a huge size_t and throws too. font_from gives its fallback in that
    // case instead.
    descriptor = impl_->font_descriptors().at(static_cast<size_t>(impl_->font_index_at(entry)));
    return true;
}

Picture Properties::picture_from(const SkinPictureEntry& entry, const Picture& fallback) const {
    const auto& pictures = impl_->pictures();
    if (entry.index >= pictures.size()) {
        return fallback; // a skin read without its pictures
    }
    Picture picture = pictures[entry.index];
    picture.set_a(entry.points[0]);
    picture.set_b(entry.points[1]);
    picture.set_c(entry.points[2]);
    picture.set_d(entry.points[3]);
    picture.set_stretch(entry.stretch);
    return picture;
}

Picture Properties::get_picture(const std::wstring& form, const std::wstring& control,
                                const std::wstring& name, const Picture& fallback) {
    SkinPictureEntry entry;
    return get_picture_entry(form, control, name, entry) ? picture_from(entry, fallback) : fallback;
}

Picture Properties::get_form_picture(const std::wstring& form, const std::wstring& name,
                                     const Picture& fallback) {
    SkinPictureEntry entry;
    return get_picture_entry(form, L"", name, entry) ? picture_from(entry, fallback) : fallback;
}

Font Properties::font_from(uint32_t entry, const Font& fallback) const {
    const auto& fonts = impl_->fonts();
    const int32_t index = impl_->font_index_at(entry);
    // The sign is tested before the cast, since -1 as size_t would be a very large number; the
    // size test also covers a skin whose fonts were not loaded.
    if (index < 0 || static_cast<size_t>(index) >= fonts.size()) {
        return fallback;
    }
    return fonts[static_cast<size_t>(index)];
}

Font Properties::get_font(const std::wstring& form, const std::wstring& control,
                          const std::wstring& name, const Font& fallback) {
    const uint32_t entry = lookup(form, control, EntryKind::font, name);
    return entry ? font_from(entry, fallback) : fallback;
}

Font Properties::get_form_font(const std::wstring& form, const std::wstring& name,
                               const Font& fallback) {
    const uint32_t entry = lookup_form(form, EntryKind::font, name);
    return entry ? font_from(entry, fallback) : fallback;
}

Cursor Properties::cursor_from(uint32_t entry, const Cursor& fallback) const {
    const std::wstring text = impl_->string_at(entry);
    Cursor cursor;
    // parse gets the text as a begin and an end pointer; when it refuses the text, the local
    // cursor is dropped.
    return cursor.parse(text.data(), text.data() + text.size()) ? cursor : fallback;
}

Cursor Properties::get_cursor(const std::wstring& form, const std::wstring& control,
                              const std::wstring& name, const Cursor& fallback) {
    const uint32_t entry = lookup(form, control, EntryKind::string, name);
    return entry ? cursor_from(entry, fallback) : fallback;
}

Cursor Properties::get_form_cursor(const std::wstring& form, const std::wstring& name,
                                   const Cursor& fallback) {
    const uint32_t entry = lookup_form(form, EntryKind::string, name);
    return entry ? cursor_from(entry, fallback) : fallback;
}

uint32_t Properties::get_auto_child_count(const std::wstring& form) {
    return impl_->auto_child_count(impl_->form_node(form));
}

// i must be below get_auto_child_count for the same form. follow_screen can change the chosen
// variant, so a count kept across that call may no longer fit.
std::pair<std::wstring, std::wstring> Properties::get_auto_child(const std::wstring& form,
                                                                 uint32_t i) {
    return impl_->auto_child(impl_->form_node(form), i);
}

bool Properties::is_valid() const {
    return impl_->is_valid();
}

std::wstring Properties::skin_name() const {
    return impl_->skin_name();
}

std::wstring Properties::skin_path() const {
    return impl_->skin_path();
}

bool Properties::follow_screen(Point screen_size) {
    return impl_->set_screen(screen_size, workarea_of(screen_size));
}

// The two checks come first because form_node is fatal without a skin or without a fitting
// variant; once select_form succeeds, form_node finds the same form cached.
uint32_t Properties::form_variant(const std::wstring& form) {
    return impl_->is_valid() && impl_->select_form(form) ? impl_->form_node(form) : 0;
}

int32_t Properties::scale() const {
    return impl_->scale();
}

std::wstring Properties::dictionary_path() const {
    return dictionary_->path();
}

bool Properties::good_for_device(const std::wstring& skin_name, Point screen_size) const {
    return impl_->good_for_device(skin_name, screen_size);
}

// The new skin is fully built before it replaces the old one, which is destroyed here, so
// references taken from impl() do not survive the call. A skin that could not be read is installed
// as well; is_valid tells afterwards.
void Properties::load_skin(const std::wstring& skin_path, Point screen_size) {
    impl_ = std::make_unique<PropertiesImpl>(skin_path, screen_size, workarea_of(screen_size));
    refresh_skin();
}

void Properties::load(const std::wstring& skin_path, const std::wstring& dictionary_path,
                      Point screen_size) {
    // The dictionary goes first because load_skin ends in the refresh: the hook then runs once,
    // with both parts new.
    dictionary_ = std::make_unique<Dictionary>(dictionary_path);
    load_skin(skin_path, screen_size);
}

// Both parts are exchanged before either refresh, so the hook does not see a skin paired with the
// other handle's dictionary. It runs once for each handle.
void Properties::swap(Properties& other) {
    std::swap(impl_, other.impl_);
    std::swap(dictionary_, other.dictionary_);
    refresh_skin();
    other.refresh_skin();
}

void Properties::refresh_skin() {
    Stopwatch watch;
    log_stream() << "Properties::refresh_skin() " << impl_->skin_path() << "\n";
    // Zeroed just before the hook, so the logged numbers cover the lookups made while the skin is
    // applied again.
    impl_->compare_counter = 0;
    impl_->property_counter = 0;
    impl_->found_property_counter = 0;
    if (refresh_hook)
        refresh_hook(*this);
    log_stream() << "elapsed=" << watch.elapsed() << "\n"
                 << "CompareCounter=" << static_cast<int>(impl_->compare_counter) << "\n"
                 << "PropertyCounter=" << static_cast<int>(impl_->property_counter) << "\n"
                 << "FoundPropertyCounter=" << static_cast<int>(impl_->found_property_counter)
                 << "\n";
}

// Reads only the header, not the whole skin; an unreadable file and a header that fails the check
// both give an empty name.
std::wstring Properties::skin_file_name(const std::wstring& path) {
    SkinImage header;
    if (!PropertiesImpl::read_header(path, header) ||
        !skin_header_sound(header.bytes().data(), header.bytes().size())) {
        return {};
    }
    return header.skin_name();
}

bool Properties::skin_file_good_for_device(const std::wstring& path, const std::wstring& skin_name,
                                           Point screen_size) {
    SkinImage header;
    if (!PropertiesImpl::read_header(path, header)) {
        return false;
    }
    int32_t scale = 1;
    Point size;
    return ::good_for_device(&header, &skin_name, screen_size, scale, size);
}
