/*
 * Checks a rendered screen against a stored PNG and words the outcome as a string, where empty
 * means success. With updating on, the shot overwrites the reference and nothing is compared.
 * Otherwise the order matters: old result pictures go first, then the reference is loaded, then
 * sizes are compared, and only equal sizes reach the pixel loop, which indexes both pictures with
 * one counter.
 */
#include "platform/testing/reference_image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace handheld::testing {
namespace {

std::string hex(COLORREF c) {
    // Holds "#", six hex digits and the terminating zero, exactly 8 chars. RGB(255, 0, 0) gives
    // "#ff0000"; the channels are taken out singly because a COLORREF keeps red in its lowest
    // byte.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Differing pixels in red; matching ones as a faded grey of the reference, so the place of each
// difference stays recognisable.
ScreenShot difference(const ScreenShot& actual, const ScreenShot& expected) {
    // Both pictures must have the same size, since one index walks both; the caller has checked
    // that.
    ScreenShot diff = expected;
    for (size_t i = 0; i < diff.pixels.size(); ++i) {
        COLORREF e = expected.pixels[i];
        if (actual.pixels[i] != e) {
            diff.pixels[i] = RGB(255, 0, 0);
            continue;
        }
        int grey = (GetRValue(e) + GetGValue(e) + GetBValue(e)) / 3;
        // Maps 0..255 to 192..255, so it fits a BYTE: black gives 192, 128 gives 224, white gives
        // 255. The channels stay equal, so a matching pixel cannot come out red.
        auto faded = static_cast<BYTE>(192 + grey / 4);
        diff.pixels[i] = RGB(faded, faded, faded);
    }
    return diff;
}

std::string write_reference(const ScreenShot& shot, const std::filesystem::path& reference) {
    std::error_code ignored;
    // An error here is not reported by itself: if the folder is still missing, save_png fails and
    // its message is returned.
    std::filesystem::create_directories(reference.parent_path(), ignored);
    if (!save_png(shot, reference))
        return "cannot write the reference " + reference.string();
    return {};
}

} // namespace

std::optional<ScreenShot> load_png(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: three bytes per
    // pixel, as the loop below expects.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    ScreenShot shot;
    shot.width = static_cast<int>(image.width);
    shot.height = static_cast<int>(image.height);
    shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
    for (size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] = RGB(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return shot;
}

bool updating_references() {
    const char* value = std::getenv("ZIRK_UPDATE_REFERENCES");
    // Unset, empty and "0" mean no; any other value means yes, even "false".
    return value && *value && std::string_view(value) != "0";
}

std::string compare_with_reference(const ScreenShot& shot, const std::filesystem::path& reference,
                                   const std::filesystem::path& output_dir) {
    if (updating_references())
        return write_reference(shot, reference);

    std::error_code ignored;
    std::filesystem::create_directories(output_dir, ignored);
    std::string stem = reference.stem().string();
    auto actual_path = output_dir / (stem + ".actual.png");
    auto diff_path = output_dir / (stem + ".diff.png");
    // Removed before comparing, so that a passing run leaves no pictures from an earlier failure.
    // A file that is not there is no error.
    std::filesystem::remove(actual_path, ignored);
    std::filesystem::remove(diff_path, ignored);

    auto expected = load_png(reference);
    if (!expected) {
        save_png(shot, actual_path);
        return "cannot read the reference " + reference.string() + "; actual picture in " +
               actual_path.string() + " (ZIRK_UPDATE_REFERENCES=1 writes the reference)";
    }
    if (expected->width != shot.width || expected->height != shot.height) {
        save_png(shot, actual_path);
        return "size " + std::to_string(shot.width) + "x" + std::to_string(shot.height) +
               " differs from the reference's " + std::to_string(expected->width) + "x" +
               std::to_string(expected->height) + "; actual picture in " + actual_path.string();
    }

    size_t count = 0;
    size_t first = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        if (shot.pixels[i] == expected->pixels[i])
            continue;
        // The old count is 0 only at the first difference, so later ones leave `first` alone.
        if (count++ == 0)
            first = i;
    }
    if (count == 0)
        return {};

    save_png(shot, actual_path);
    save_png(difference(shot, *expected), diff_path);
    // Turns the index back into a point: at width 240, index 38520 is x 120, y 160. The width
    // cannot be 0 here, as at least one pixel differed.
    int x = static_cast<int>(first % static_cast<size_t>(shot.width));
    int y = static_cast<int>(first / static_cast<size_t>(shot.width));
    return std::to_string(count) + " pixels differ from " + reference.string() +
           "; the first at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
           hex(shot.at(x, y)) + " instead of " + hex(expected->at(x, y)) + "; actual picture in " +
           actual_path.string() + ", differences in " + diff_path.string();
}

} // namespace handheld::testing
