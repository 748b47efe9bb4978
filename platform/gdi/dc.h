// Device contexts: where drawing goes (a bitmap or a surface with an origin and a visible
// area), the selected objects, colours and modes, the clip region and the coordinate origins.
#pragma once

#include <optional>
#include <vector>

#include "platform/gdi/objects.h"

namespace handheld::gdi {

struct DcState {
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<FontObject> font;
    std::shared_ptr<BitmapObject> bitmap; // memory device contexts only
    COLORREF text_color = 0;
    COLORREF bk_color = 0x00FFFFFF;
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretch_mode = BLACKONWHITE;
    int poly_fill_mode = ALTERNATE;
    UINT text_align = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    POINT viewport_org{0, 0};
    POINT window_org{0, 0};
    POINT brush_org{0, 0};
    // In device coordinates; none means the whole device.
    std::optional<Region> clip;
};

struct DeviceContext final : GdiObject {
    DWORD type() const override { return memory ? OBJ_MEMDC : OBJ_DC; }

    bool memory = false;
    // Surface device contexts: the surface, where device (0, 0) lies on it, and the part of
    // the surface the context may draw on (in surface coordinates).
    std::shared_ptr<Surface> fixed_surface;
    POINT origin{0, 0};
    std::optional<Region> visible;

    DcState state;
    std::vector<DcState> saved;

    Surface* surface() const;
    // Monochrome device bitmap selected: conversions use the text and background colours.
    bool monochrome() const { return memory && state.bitmap && state.bitmap->monochrome; }
    // True when the selected bitmap is the empty default one: nothing can be drawn or read.
    bool has_pixels() const;

    // Logical coordinates to surface coordinates.
    int sx(int x) const { return x - state.window_org.x + state.viewport_org.x + origin.x; }
    int sy(int y) const { return y - state.window_org.y + state.viewport_org.y + origin.y; }
    POINT to_surface(POINT p) const { return {sx(p.x), sy(p.y)}; }
    RECT to_surface(const RECT& r) const {
        return {sx(r.left), sy(r.top), sx(r.right), sy(r.bottom)};
    }
    // Logical to device coordinates (what clip regions use).
    int dx(int x) const { return x - state.window_org.x + state.viewport_org.x; }
    int dy(int y) const { return y - state.window_org.y + state.viewport_org.y; }

    // The pixels drawing may touch, in surface coordinates.
    const Region& clip() const;
    void clip_changed() { clip_valid_ = false; }

  private:
    mutable Region clip_cache_;
    mutable bool clip_valid_ = false;
};

// The context behind a handle, or null (with ERROR_INVALID_HANDLE set).
std::shared_ptr<DeviceContext> find_dc(HDC hdc);

// The pen, brush and font that a new or reset context holds.
void set_default_objects(DcState& state);

} // namespace handheld::gdi
