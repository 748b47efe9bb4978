/*
 * Matches a skin's size list against a screen, first exactly and then by closest fit. Both
 * searches try scales 1 to 4 over the size entries, and choose_scale runs the exact one first,
 * without a name to compare. A zero first entry stands for an empty list.
 */
#include "toolkit/base/skin/skin_scale.h"

#include <cstdint>

using namespace skin_format;

bool devices_match(const std::wstring& devices) {
    return devices.empty() || devices.find(L'P') != std::wstring::npos;
}

bool good_for_device(const SkinImage* header, const std::wstring* skin_name, Point screen,
                     int32_t& scale, Point& matched_size) {
    // On this return scale and matched_size are left untouched; later returns leave at least 1 and
    // (0, 0) in them.
    if (!header || !skin_header_sound(header->bytes().data(), header->bytes().size())) {
        return false;
    }
    matched_size = {0, 0};
    scale = 1;
    if (!devices_match(header->device_filter())) {
        return false;
    }
    if (skin_name && *skin_name != header->skin_name()) {
        return false;
    }
    if (screen == Point{0, 0}) {
        return true;
    }
    for (int32_t s = 1; s <= 4; ++s) {
        for (uint32_t i = 0; i < size_count; ++i) {
            auto entry = header->screen_size_entry(i);
            // Entry 240x320 matches screen 480x640 at s = 2. The products need 64 bits, and a
            // match bounds the entry by the screen, so the casts below lose nothing.
            if (int64_t{entry.width} * s == screen.x && int64_t{entry.height} * s == screen.y) {
                scale = s;
                matched_size = {static_cast<int32_t>(entry.width),
                                static_cast<int32_t>(entry.height)};
                return true;
            }
        }
    }
    auto first = header->screen_size_entry(0);
    return first.width == 0 && first.height == 0;
}

int32_t choose_scale(const SkinImage& header, Point screen) {
    auto first = header.screen_size_entry(0);
    if (screen == Point{0, 0} || first.width == 0 || first.height == 0) {
        return 1;
    }
    int32_t scale = 1;
    Point matched;
    if (good_for_device(&header, nullptr, screen, scale, matched)) {
        return scale;
    }
    // Best fit from below: the scaled width closest to the screen's, then the height. The
    // products can exceed 64 bits for absurd size entries, so they are formed in 128 bits.
    using Wide = __int128;
    const Wide width = screen.x;
    const Wide height = screen.y;
    // No fitting entry can score above this, and one of size (0, 0) scores exactly this, so the
    // strict comparison below passes over unused entries.
    Wide best = (width + 1) * height;
    scale = 1;
    for (int32_t s = 1; s <= 4; ++s) {
        for (uint32_t i = 0; i < size_count; ++i) {
            auto entry = header.screen_size_entry(i);
            // Weighting by height makes width count first. For screen 500x700, entry 240x320
            // scores 260 * 700 + 380 = 182380 at scale 1 and 20 * 700 + 60 = 14060 at scale 2, so
            // 2 wins.
            Wide spare_width = (width - Wide{entry.width} * s) * height;
            Wide spare_height = height - Wide{entry.height} * s;
            if (spare_width < 0 || spare_height < 0) {
                continue;
            }
            Wide metric = spare_width + spare_height;
            if (metric < best) {
                best = metric;
                scale = s;
            }
        }
    }
    return scale;
}
