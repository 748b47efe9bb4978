// What the window manager and the front ends build on: device contexts that draw onto a given
// surface, and the screen.
#pragma once

#include <memory>
#include <optional>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace handheld::gdi {

// A device context (OBJ_DC) drawing onto the surface with device (0, 0) at the origin, limited
// to the visible region (surface coordinates; none = the whole surface). Released with
// DeleteDC. GetDC and BeginPaint of a window sit on these: the origin is the window's client
// origin on the screen and the visible region leaves out what covers it and its children.
HDC create_surface_dc(std::shared_ptr<Surface> surface, POINT origin,
                      std::optional<Region> visible = std::nullopt);
// Moves an existing surface context (a window moved while its context was held).
bool set_surface_dc_area(HDC hdc, POINT origin, std::optional<Region> visible);
// Resets colours, modes, objects, origins and clip region to those of a new context.
bool reset_dc(HDC hdc);

// The handheld's screen: 32-bit, top-down, 240 by 320 until turned, created on first use.
std::shared_ptr<Surface> screen_surface();
// Turns the screen (320 by 240 and back); the surface object stays, its pixels are cleared.
bool set_screen_size(int width, int height);

// Bitmap handles over surfaces, for the decoders and resource loaders of the platform.
HBITMAP create_bitmap_from_surface(std::shared_ptr<Surface> surface);
std::shared_ptr<Surface> surface_of_bitmap(HBITMAP bitmap);

} // namespace handheld::gdi
