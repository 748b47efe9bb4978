// Drawing objects behind HGDIOBJ values (pens, brushes, fonts, bitmaps, regions and device
// contexts), the handle table that finds them, and the one lock every drawing call holds.
#pragma once

#include <memory>
#include <mutex>

#include "platform/gdi/constants.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/types.h"
#include "platform/kernel/suspension.h"

namespace handheld::gdi {

class RealizedFont;
struct DeviceContext;

// Drawing calls may come from several threads; they take turns.
handheld::KernelRecursiveMutex& gdi_mutex();
using GdiLock = std::lock_guard<handheld::KernelRecursiveMutex>;

struct GdiObject {
    virtual ~GdiObject() = default;
    virtual DWORD type() const = 0;
    HGDIOBJ handle = nullptr;
    bool stock = false; // stock and system-colour objects survive DeleteObject
};

struct PenObject final : GdiObject {
    DWORD type() const override { return OBJ_PEN; }
    LOGPEN pen{};
};

struct BrushObject final : GdiObject {
    DWORD type() const override { return OBJ_BRUSH; }
    UINT style = BS_SOLID;
    COLORREF color = 0;
    // A pattern brush keeps its own copy of the bitmap's pixels.
    std::shared_ptr<Surface> pattern;
    bool pattern_monochrome = false;
};

struct FontObject final : GdiObject {
    DWORD type() const override { return OBJ_FONT; }
    LOGFONTW logfont{};
    // Found on first use; a font that cannot be realised falls back to the default face.
    std::shared_ptr<RealizedFont> realized;
};

struct BitmapObject final : GdiObject {
    DWORD type() const override { return OBJ_BITMAP; }
    std::shared_ptr<Surface> surface;
    bool dib_section = false;
    // A 1-bit device bitmap: colour conversions go through the text and background colours.
    bool monochrome = false;
    BITMAPINFOHEADER header{}; // of a DIB section
    DeviceContext* selected_into = nullptr;
};

struct RegionObject final : GdiObject {
    DWORD type() const override { return OBJ_REGION; }
    Region region;
};

// Inserts an object and gives it its handle.
HGDIOBJ insert_object(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> find_object(HGDIOBJ handle);
template <class T> std::shared_ptr<T> find_as(const void* handle) {
    return std::dynamic_pointer_cast<T>(find_object(const_cast<void*>(handle)));
}
// Removes the handle; the object lives on while something (a device context) holds it.
bool erase_object(HGDIOBJ handle);
// Objects that exist now besides the stock ones (device contexts included): tests compare it
// before and after a piece of code to find drawing objects that were never deleted.
size_t live_object_count();

// Stock objects by GetStockObject index; null for an unknown index.
std::shared_ptr<GdiObject> stock_object(int index);
// The 1-by-1 monochrome bitmap that a new memory device context holds.
std::shared_ptr<BitmapObject> default_bitmap();
// The brush of a system colour, also for the (HBRUSH)(COLOR_x + 1) form of class brushes.
std::shared_ptr<BrushObject> system_color_brush(int index);
// A brush handle as FillRect takes it: an object, or a system colour index plus one.
std::shared_ptr<BrushObject> brush_from_handle(HBRUSH brush);

} // namespace handheld::gdi
