/*
 * Owns the handle table that maps HGDIOBJ values to shared drawing objects, and builds the stock
 * objects and system colour brushes. An object gets its handle when inserted, is looked up by it,
 * and loses it when erased, though other owners may keep the object itself alive. The stock set is
 * built on the first request and goes through the same table, so its handles work like those of
 * other objects. The functions that touch the table or the stock set take the recursive gdi_mutex
 * themselves, so callers may already hold it.
 */
#include "platform/gdi/objects.h"

#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/sys_colors.h"
#include "platform/kernel/suspension.h"

namespace handheld::gdi {

handheld::KernelRecursiveMutex& gdi_mutex() {
    // Never destroyed: objects may be released by static destructors at exit.
    static auto* mutex = new handheld::KernelRecursiveMutex;
    return *mutex;
}

namespace {

struct ObjectTable {
    std::unordered_map<uintptr_t, std::shared_ptr<GdiObject>> objects;
    // Multiples of 4 from a base of their own, never reused, so a stale handle finds nothing.
    uintptr_t next = 0x40000000;
};

ObjectTable& table() {
    // Never freed, like the mutex, so code running at exit still finds a usable table.
    static auto* instance = new ObjectTable;
    return *instance;
}

// The flag is set before the object enters the table, so no lookup can see a stock object that
// DeleteObject would erase.
std::shared_ptr<GdiObject> make_stock(std::shared_ptr<GdiObject> object) {
    object->stock = true;
    insert_object(object);
    return object;
}

std::shared_ptr<GdiObject> solid_brush(COLORREF color) {
    auto b = std::make_shared<BrushObject>();
    b->style = BS_SOLID;
    b->color = color;
    return make_stock(b);
}

std::shared_ptr<GdiObject> pen(UINT style, COLORREF color) {
    auto p = std::make_shared<PenObject>();
    p->pen = {style, {1, 0}, color};
    return make_stock(p);
}

std::shared_ptr<GdiObject> font(LONG height, LONG weight, const wchar_t* face, BYTE pitch) {
    auto f = std::make_shared<FontObject>();
    f->logfont.lfHeight = height;
    f->logfont.lfWeight = weight;
    f->logfont.lfCharSet = 1;
    f->logfont.lfPitchAndFamily = pitch;
    // Copying stops one short of the array, so the zero already in the last place always ends the
    // name.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        f->logfont.lfFaceName[i] = face[i];
    return make_stock(f);
}

struct StockObjects {
    std::array<std::shared_ptr<GdiObject>, 18> by_index;
    std::shared_ptr<BitmapObject> bitmap;
    std::array<std::shared_ptr<BrushObject>, kSysColorCount> sys_brushes;
};

// Callers hold gdi_mutex before the first call. The initialiser needs that mutex for
// insert_object, so a thread that entered without it could wait for a second thread that holds it
// and is itself waiting for the initialiser. Nothing inside may call stock() again.
StockObjects& stock() {
    static StockObjects* s = [] {
        // Indexes that are not filled below stay null, and GetStockObject returns null for them.
        auto* st = new StockObjects;
        auto& o = st->by_index;
        o[WHITE_BRUSH] = solid_brush(0x00FFFFFF);
        o[LTGRAY_BRUSH] = solid_brush(0x00C0C0C0);
        o[GRAY_BRUSH] = solid_brush(0x00808080);
        o[DKGRAY_BRUSH] = solid_brush(0x00404040);
        o[BLACK_BRUSH] = solid_brush(0);
        auto null_brush = std::make_shared<BrushObject>();
        null_brush->style = BS_NULL;
        o[NULL_BRUSH] = make_stock(null_brush);
        o[WHITE_PEN] = pen(PS_SOLID, 0x00FFFFFF);
        o[BLACK_PEN] = pen(PS_SOLID, 0);
        o[NULL_PEN] = pen(PS_NULL, 0);
        o[OEM_FIXED_FONT] = font(-12, FW_NORMAL, L"Courier New", FIXED_PITCH | FF_MODERN);
        // These indexes share one object, so they return equal handles.
        o[ANSI_FIXED_FONT] = o[OEM_FIXED_FONT];
        o[SYSTEM_FIXED_FONT] = o[OEM_FIXED_FONT];
        o[ANSI_VAR_FONT] = font(-11, FW_NORMAL, L"Tahoma", VARIABLE_PITCH | FF_SWISS);
        // The handheld's system font: Tahoma, 13 pixels from top to bottom of a line, bold.
        o[SYSTEM_FONT] = font(13, FW_BOLD, L"Tahoma", VARIABLE_PITCH | FF_SWISS);
        o[DEVICE_DEFAULT_FONT] = o[SYSTEM_FONT];
        o[DEFAULT_GUI_FONT] = o[ANSI_VAR_FONT];
        auto bitmap = std::make_shared<BitmapObject>();
        Surface::Format f;
        f.width = 1;
        f.height = 1;
        f.bits_per_pixel = 1;
        f.stride = 2;
        f.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        bitmap->surface = Surface::create(f);
        bitmap->monochrome = true;
        make_stock(bitmap);
        st->bitmap = bitmap;
        for (int i = 0; i < kSysColorCount; ++i) {
            // The style is left at its default, BS_SOLID.
            auto b = std::make_shared<BrushObject>();
            b->color = sys_color(i);
            make_stock(b);
            st->sys_brushes[i] = b;
        }
        return st;
    }();
    return *s;
}

} // namespace

HGDIOBJ insert_object(std::shared_ptr<GdiObject> object) {
    GdiLock lock(gdi_mutex());
    auto& t = table();
    // The first object gets 0x40000000, the next 0x40000004. The handle must be stored before the
    // pointer is moved into the table.
    uintptr_t value = t.next;
    t.next += 4;
    object->handle = reinterpret_cast<HGDIOBJ>(value);
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HGDIOBJ>(value);
}

std::shared_ptr<GdiObject> find_object(HGDIOBJ handle) {
    GdiLock lock(gdi_mutex());
    auto& t = table();
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    // The caller gets its own reference, taken under the lock, so the object stays valid even if
    // another thread erases the handle next.
    return it == t.objects.end() ? nullptr : it->second;
}

bool erase_object(HGDIOBJ handle) {
    // Declared before the lock so that it is destroyed after it: if this was the last reference,
    // the object's destructor runs once this function's hold on the mutex has ended.
    std::shared_ptr<GdiObject> released;
    GdiLock lock(gdi_mutex());
    auto& t = table();
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end())
        return false;
    released = std::move(it->second);
    t.objects.erase(it);
    return true;
}

size_t live_object_count() {
    GdiLock lock(gdi_mutex());
    size_t count = 0;
    // Only objects still in the table count. One that was deleted while a context holds it is
    // already left out.
    for (const auto& [value, object] : table().objects)
        count += object->stock ? 0 : 1;
    return count;
}

std::shared_ptr<GdiObject> stock_object(int index) {
    GdiLock lock(gdi_mutex());
    if (index < 0 || index >= static_cast<int>(stock().by_index.size()))
        return nullptr;
    return stock().by_index[index];
}

std::shared_ptr<BitmapObject> default_bitmap() {
    GdiLock lock(gdi_mutex());
    return stock().bitmap;
}

std::shared_ptr<BrushObject> system_color_brush(int index) {
    GdiLock lock(gdi_mutex());
    index &= ~SYS_COLOR_INDEX_FLAG;
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    return stock().sys_brushes[index];
}

std::shared_ptr<BrushObject> brush_from_handle(HBRUSH brush) {
    auto value = reinterpret_cast<uintptr_t>(brush);
    // Small values are colour indexes plus one: 1 means index 0, and kSysColorCount means the last
    // index. Real handles start far above this range, so the two cannot be confused, and a null
    // handle falls through to the lookup and finds nothing.
    if (value > 0 && value <= static_cast<uintptr_t>(kSysColorCount))
        return system_color_brush(static_cast<int>(value) - 1);
    return find_as<BrushObject>(brush);
}

} // namespace handheld::gdi
