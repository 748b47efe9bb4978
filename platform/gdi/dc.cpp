/*
 * Creates, resets, saves and deletes device contexts and reads or changes their drawing
 * attributes. A context draws either on a fixed surface, such as the screen, or, as a memory
 * context, on the bitmap selected into it. Handle calls resolve the context through find_dc and
 * work on its DcState, which SaveDC and RestoreDC copy as a whole. The effective clip is computed
 * on demand and cached, so a change to the surface, origin, visible area or user clip must be
 * followed by clip_changed(). Shared state is guarded by gdi_mutex.
 */
#include "platform/gdi/dc.h"

#include <cwctype>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/kernel/last_error.h"

namespace handheld::gdi {

namespace {

// Starting size of the screen; set_screen_size can change it later.
constexpr int kPortraitWidth = 240;
constexpr int kPortraitHeight = 320;
constexpr int kDpi = 96;

struct Screen {
    std::shared_ptr<Surface> surface;
};

// Built on the first call and deliberately not freed, so the screen stays valid until the process
// ends, even for static destructors that still draw. Callers hold gdi_mutex while they use the
// surface through it.
Screen& screen() {
    static auto* s = [] {
        auto* sc = new Screen;
        Surface::Format f;
        f.width = kPortraitWidth;
        f.height = kPortraitHeight;
        f.bits_per_pixel = 32;
        sc->surface = Surface::create(f);
        return sc;
    }();
    return *s;
}

HDC insert_dc(std::shared_ptr<DeviceContext> dc) {
    return static_cast<HDC>(insert_object(std::move(dc)));
}

// Compares without regard to case and needs both strings to end together: "display" matches, while
// "DISP" and "DISPLAY1" stop with one string unfinished and fail. A null name does not match.
bool is_display_name(LPCWSTR name) {
    if (!name)
        return false;
    const wchar_t* want = L"DISPLAY";
    size_t i = 0;
    for (; name[i] && want[i]; ++i)
        if (std::towupper(static_cast<wint_t>(name[i])) != static_cast<wint_t>(want[i]))
            return false;
    return name[i] == 0 && want[i] == 0;
}

// Clears the mark only when it names this context; a bitmap that has since been selected into
// another context keeps its owner.
void release_bitmap(DcState& state, DeviceContext* dc) {
    if (state.bitmap && state.bitmap->selected_into == dc)
        state.bitmap->selected_into = nullptr;
}

} // namespace

// The pointer is borrowed from the bitmap or the context and may be null. For a memory context it
// changes when another bitmap is selected.
Surface* DeviceContext::surface() const {
    if (memory)
        return state.bitmap ? state.bitmap->surface.get() : nullptr;
    return fixed_surface.get();
}

// The default bitmap counts as having no pixels, so a fresh memory context has an empty clip until
// a real bitmap is selected.
bool DeviceContext::has_pixels() const {
    if (memory)
        return state.bitmap && state.bitmap != default_bitmap() && state.bitmap->surface;
    return fixed_surface != nullptr;
}

// Intersects the surface, the visible area and the user clip, in surface coordinates, and keeps
// the result until it is invalidated. The reference points at the cache, so a later recomputation
// changes what it shows.
const Region& DeviceContext::clip() const {
    if (clip_valid_)
        return clip_cache_;
    Surface* s = surface();
    if (!s || !has_pixels()) {
        clip_cache_ = Region();
    } else {
        Region area(RECT{0, 0, s->width(), s->height()});
        if (!memory && visible)
            area = Region::combine(area, *visible, Region::Op::intersect);
        if (state.clip) {
            // state.clip is relative to the origin, so a copy is shifted and the stored region
            // stays as it is. With origin (0, 26), a clip of {0, 0, 100, 50} becomes {0, 26, 100,
            // 76}.
            Region user = *state.clip;
            user.offset(origin.x, origin.y);
            area = Region::combine(area, user, Region::Op::intersect);
        }
        clip_cache_ = std::move(area);
    }
    clip_valid_ = true;
    return clip_cache_;
}

// The shared pointer keeps the context usable to the end of a call even after its handle is
// erased, as DeleteDC does.
std::shared_ptr<DeviceContext> find_dc(HDC hdc) {
    auto dc = find_as<DeviceContext>(hdc);
    if (!dc)
        SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// The casts are unchecked and rely on each stock index yielding the matching object type. The
// bitmap is left alone, since it depends on the kind of context.
void set_default_objects(DcState& state) {
    state.pen = std::static_pointer_cast<PenObject>(stock_object(BLACK_PEN));
    state.brush = std::static_pointer_cast<BrushObject>(stock_object(WHITE_BRUSH));
    state.font = std::static_pointer_cast<FontObject>(stock_object(SYSTEM_FONT));
}

// Without a visible region the context is limited just by the bounds of the surface.
HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin,
                      std::optional<Region> visible) {
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    GdiLock lock(gdi_mutex());
    auto dc = std::make_shared<DeviceContext>();
    dc->fixed_surface = std::move(surface);
    dc->origin = origin;
    dc->visible = std::move(visible);
    set_default_objects(dc->state);
    return insert_dc(std::move(dc));
}

// Moves a fixed-surface context while keeping its drawing state. Memory contexts are refused,
// because clip() ignores the visible area for them.
bool set_surface_dc_area(HDC hdc, POINT origin, std::optional<Region> visible) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc || dc->memory)
        return false;
    dc->origin = origin;
    dc->visible = std::move(visible);
    dc->clip_changed();
    return true;
}

bool reset_dc(HDC hdc) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return false;
    // The bitmap is carried over because its selected_into mark may still name this context.
    // Origin and visible area lie outside DcState and survive as well.
    auto bitmap = dc->state.bitmap;
    dc->saved.clear();
    dc->state = DcState();
    dc->state.bitmap = bitmap;
    set_default_objects(dc->state);
    dc->clip_changed();
    return true;
}

std::shared_ptr<Surface> screen_surface() {
    GdiLock lock(gdi_mutex());
    return screen().surface;
}

// Resizes the surface in place, so holders of the pointer from screen_surface keep the same
// object.
bool set_screen_size(int width, int height) {
    GdiLock lock(gdi_mutex());
    return screen().surface->resize(width, height);
}

// The bitmap shares the surface instead of copying it, so drawing through the bitmap shows up for
// the other holders too.
HBITMAP create_bitmap_from_surface(std::shared_ptr<Surface> surface) {
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto b = std::make_shared<BitmapObject>();
    b->surface = std::move(surface);
    return static_cast<HBITMAP>(insert_object(std::move(b)));
}

std::shared_ptr<Surface> surface_of_bitmap(HBITMAP bitmap) {
    auto b = find_as<BitmapObject>(bitmap);
    return b ? b->surface : nullptr;
}

} // namespace handheld::gdi

using namespace handheld::gdi;

// hdc is merely checked, and null is accepted; no attribute is taken from it.
HDC CreateCompatibleDC(HDC hdc) {
    GdiLock lock(gdi_mutex());
    if (hdc && !find_dc(hdc))
        return nullptr;
    auto dc = std::make_shared<DeviceContext>();
    dc->memory = true;
    set_default_objects(dc->state);
    dc->state.bitmap = default_bitmap();
    return insert_dc(std::move(dc));
}

// One of the two names has to be the display. The lock is left to the two calls below, and the
// context covers the whole screen.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR, const void*) {
    if (!is_display_name(driver) && !is_display_name(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return create_surface_dc(screen_surface(), {0, 0});
}

BOOL DeleteDC(HDC hdc) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    // Marks are cleared in the current and the saved states before the context goes away;
    // otherwise selected_into would point at a destroyed object and the bitmap would still look
    // selected.
    release_bitmap(dc->state, dc.get());
    for (auto& s : dc->saved)
        release_bitmap(s, dc.get());
    dc->saved.clear();
    dc->state = DcState();
    erase_object(hdc);
    return TRUE;
}

// The result is the new depth, which is also the level RestoreDC takes. Levels start at 1, leaving
// 0 for failure.
int SaveDC(HDC hdc) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest state: at depth 3, -1 gives level 3 and -3 gives
    // level 1, while -4 gives 0 and is refused, as is a plain 0.
    int level = saved < 0 ? depth + 1 + saved : saved;
    if (level < 1 || level > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Copied out first, because the resize destroys this entry along with the newer ones.
    DcState restored = dc->saved[level - 1];
    dc->saved.resize(level - 1);
    // The bitmap of the saved state may meanwhile sit in another context; keep the current one
    // then.
    if (dc->memory && restored.bitmap != dc->state.bitmap) {
        auto& b = restored.bitmap;
        if (b && b->selected_into && b->selected_into != dc.get())
            restored.bitmap = dc->state.bitmap;
        else {
            // The old bitmap is released before the restored one is marked. The default bitmap
            // gets no mark, as memory contexts share it.
            release_bitmap(dc->state, dc.get());
            if (b && b != default_bitmap())
                b->selected_into = dc.get();
        }
    }
    dc->state = std::move(restored);
    dc->clip_changed();
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    GdiLock lock(gdi_mutex());
    if (!find_dc(hdc))
        return 0;
    // Every context answers for the handheld's screen, as memory contexts do on the handheld.
    const Surface& s = *screen().surface;
    switch (index) {
    case DRIVERVERSION:
        return 0x0400;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Pixels to whole millimetres, at 25.4 mm per inch. Multiplying first keeps precision: 240
        // * 254 / 960 = 63, with the fraction dropped.
        return s.width() * 254 / (kDpi * 10);
    case VERTSIZE:
        return s.height() * 254 / (kDpi * 10);
    case HORZRES:
        return s.width();
    case VERTRES:
        return s.height();
    case BITSPIXEL:
        return s.bits_per_pixel();
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of the two aspect values: the square root of 36 * 36 + 36 * 36 is about
        // 50.9, rounded to 51.
        return 51;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kDpi;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    default:
        return 0;
    }
}

namespace {

// Runs get under the lock, or returns failure for an unknown handle. T is deduced from failure
// alone, so that argument must have the type the caller wants back.
template <class T, class Get> T attribute(HDC hdc, T failure, Get get) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return failure;
    return get(*dc);
}

template <class T> T exchange_value(T& slot, T value) {
    T old = slot;
    slot = value;
    return old;
}

// previous may be null and receives the old point before the change, also when adding: (5, 5) plus
// (3, -2) stores (8, 3) and reports (5, 5). No clip_changed() is needed, since clip() does not
// read these points.
BOOL set_point(HDC hdc, POINT DcState::*member, int x, int y, LPPOINT previous, bool add) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    POINT& p = dc->state.*member;
    if (previous)
        *previous = p;
    p = add ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}

// A null out still succeeds for a valid handle.
BOOL get_point(HDC hdc, POINT DcState::*member, LPPOINT out) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (out)
        *out = dc->state.*member;
    return TRUE;
}

} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    return attribute(hdc, CLR_INVALID,
                     [&](DeviceContext& dc) { return exchange_value(dc.state.text_color, color); });
}
COLORREF GetTextColor(HDC hdc) {
    return attribute(hdc, CLR_INVALID, [](DeviceContext& dc) { return dc.state.text_color; });
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    return attribute(hdc, CLR_INVALID,
                     [&](DeviceContext& dc) { return exchange_value(dc.state.bk_color, color); });
}
COLORREF GetBkColor(HDC hdc) {
    return attribute(hdc, CLR_INVALID, [](DeviceContext& dc) { return dc.state.bk_color; });
}

namespace {
// Mode setters refuse values outside [low, high] and then return 0.
int set_mode(HDC hdc, int DcState::*member, int mode, int low, int high) {
    return attribute(hdc, 0, [&](DeviceContext& dc) {
        // Checked after the handle lookup, so a bad handle is reported ahead of a bad mode. Both
        // bounds are inclusive, and a refused mode leaves the old one in place.
        if (mode < low || mode > high) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return exchange_value(dc.state.*member, mode);
    });
}
int get_mode(HDC hdc, int DcState::*member) {
    return attribute(hdc, 0, [&](DeviceContext& dc) { return dc.state.*member; });
}
} // namespace

int SetBkMode(HDC hdc, int mode) {
    return set_mode(hdc, &DcState::bk_mode, mode, TRANSPARENT, OPAQUE);
}
int GetBkMode(HDC hdc) {
    return get_mode(hdc, &DcState::bk_mode);
}
int SetROP2(HDC hdc, int mode) {
    return set_mode(hdc, &DcState::rop2, mode, R2_BLACK, R2_WHITE);
}
int GetROP2(HDC hdc) {
    return get_mode(hdc, &DcState::rop2);
}
int SetStretchBltMode(HDC hdc, int mode) {
    return set_mode(hdc, &DcState::stretch_mode, mode, BLACKONWHITE, HALFTONE);
}
int GetStretchBltMode(HDC hdc) {
    return get_mode(hdc, &DcState::stretch_mode);
}
int SetPolyFillMode(HDC hdc, int mode) {
    return set_mode(hdc, &DcState::poly_fill_mode, mode, ALTERNATE, WINDING);
}
int GetPolyFillMode(HDC hdc) {
    return get_mode(hdc, &DcState::poly_fill_mode);
}

// Unlike the modes, the alignment is stored without a range check.
UINT SetTextAlign(HDC hdc, UINT align) {
    return attribute(hdc, GDI_ERROR,
                     [&](DeviceContext& dc) { return exchange_value(dc.state.text_align, align); });
}
UINT GetTextAlign(HDC hdc) {
    return attribute(hdc, GDI_ERROR, [](DeviceContext& dc) { return dc.state.text_align; });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    // set_point takes the same mutex again, so gdi_mutex has to be recursive.
    GdiLock lock(gdi_mutex());
    BOOL ok = set_point(hdc, &DcState::viewport_org, x, y, previous, false);
    return ok;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    return get_point(hdc, &DcState::viewport_org, origin);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
    return set_point(hdc, &DcState::viewport_org, dx, dy, previous, true);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return set_point(hdc, &DcState::window_org, x, y, previous, false);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
    return get_point(hdc, &DcState::window_org, origin);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return set_point(hdc, &DcState::brush_org, x, y, previous, false);
}
BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin) {
    return get_point(hdc, &DcState::brush_org, origin);
}
