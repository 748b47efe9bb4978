// Bitmaps of CCF frames and buttons: an icon turned into an 8-bit top-down device-independent
// bitmap in its palette, or a palette alone, which serves to turn colour-set indices into
// colours.
#pragma once

#include <cstdint>
#include <memory>

#include "ccf/ccf_colors.h"
#include "ccf/ccf_icon.h"
#include "ccf/ccf_palette.h"
#include "platform/gdi/types.h"

class CCFBitmap {
  public:
    virtual ~CCFBitmap();
    CCFBitmap(const CCFBitmap&) = delete;
    CCFBitmap& operator=(const CCFBitmap&) = delete;

    // The bitmap section (null for a palette-only bitmap or when it could not be made).
    HBITMAP Handle() const { return handle_; }
    // Its pixels: one palette index per byte, rows of Stride() bytes from the top.
    const uint8_t* Bits() const { return bits_; }
    const CCFIcon* Icon() const { return icon_; }
    // The icon's size; 0 without an icon.
    int Width() const { return icon_ ? icon_->Width() : 0; }
    int Height() const { return icon_ ? icon_->Height() : 0; }
    // Bytes per row: the width rounded up to a multiple of 4.
    int Stride() const { return (Width() + 3) / 4 * 4; }

    // Index 0 is black; any other index is its palette entry. An index past the end of this
    // palette (a grey colour set over a 1-bit icon) gives the palette's last entry.
    COLORREF ColorToRGB(uint8_t index) const;
    virtual const CCFPaletteRecord& Palette() const = 0;

  protected:
    CCFBitmap() = default;
    // Makes the section from the icon in `palette` and fills it with the icon's indices.
    void Build(CCFIcon* icon, const CCFPaletteRecord& palette);

  private:
    CCFIcon* icon_ = nullptr;
    HBITMAP handle_ = nullptr;
    uint8_t* bits_ = nullptr;
};

class CCFBitmap2 final : public CCFBitmap {
  public:
    explicit CCFBitmap2(CCFIcon* icon) { Build(icon, Palette()); }
    const CCFPaletteRecord& Palette() const override { return CCFPalette2(); }
};

class CCFBitmap4 final : public CCFBitmap {
  public:
    CCFBitmap4() = default;
    explicit CCFBitmap4(CCFIcon* icon) { Build(icon, Palette()); }
    const CCFPaletteRecord& Palette() const override { return CCFPalette4(); }
};

class CCFBitmap256 final : public CCFBitmap {
  public:
    CCFBitmap256() = default;
    explicit CCFBitmap256(CCFIcon* icon) { Build(icon, Palette()); }
    const CCFPaletteRecord& Palette() const override { return CCFPalette256(); }
};

// With an icon: a bitmap in the icon's palette (2, 4 or 256 entries). Without: a palette-only
// bitmap in the colour set's palette (4 or 256). Null with neither.
std::unique_ptr<CCFBitmap> CreateCCFBitmap(CCFIcon* icon, const CCFColors* colors);
