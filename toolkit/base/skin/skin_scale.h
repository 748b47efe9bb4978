// Which screens a skin is made for, and the drawing scale (1 to 4) it gets on a screen.
#pragma once

#include <string>

#include "toolkit/base/skin/skin_image.h"
#include "toolkit/base/text/point.h"

// The skin's device filter (or a form variant's "Devices" text) admits this platform: empty,
// or holding "P".
bool devices_match(const std::wstring& devices);

// Whether the skin (header only) is made for this screen: its device filter matches, its name
// equals `skin_name` when one is given, and one of its sizes times a scale of 1 to 4 equals the
// screen exactly (any screen when the size list is empty, and the screen (0, 0) always).
bool good_for_device(const SkinImage* header, const std::wstring* skin_name, Point screen,
                     int32_t& scale, Point& matched_size);

// The scale a skin is drawn at on this screen: the exact match, else the best fit from below.
int32_t choose_scale(const SkinImage& header, Point screen);
