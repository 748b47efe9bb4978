// Icons: palette-indexed pictures stored in the file, decoded into one palette index per pixel:
// on first read into indices the tree keeps, and into every bitmap made from them. The pixel data
// stays in the mapping, so the mapping must outlive the tree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ccf/ccf_arena.h"
#include "ccf/ccf_load_context.h"
#include "ccf/ccf_object.h"

// The decoded indices of one icon record, shared by all the copies of the record (one icon is
// often referenced by many buttons), so each record is decoded and held once. The indices are
// taken from the tree's arena when the first copy is read (on the user-interface thread, like
// every use of the tree); they were reserved in the load budget when the record was first met.
class CCFIconPixels {
  public:
    explicit CCFIconPixels(CCFArena* arena) : arena_(arena) {}

    bool IsDecoded() const { return decoded_; }
    const uint8_t* Indices() const { return indices_; }
    // Room for `count` indices, for the caller to fill (null when `count` is 0 or memory runs
    // out); after this the record counts as decoded.
    uint8_t* Make(size_t count);

  private:
    CCFArena* arena_;
    uint8_t* indices_ = nullptr;
    bool decoded_ = false;
};

class CCFIcon : public CCFObject {
  public:
    static constexpr uint32_t kHeaderSize = 8;

    uint16_t KeptWord() const { return keptWord_; }
    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    // The high byte of the record's flags.
    uint16_t FlagsHigh() const { return flagsHigh_; }
    bool IsDecoded() const { return decoded_; }

    virtual int ColorCount() const = 0;
    // Fills the index buffer from the pixel data (once per record: copies share it). When
    // memory runs out the icon stays blank (every index 0).
    virtual void Decode();

    // The palette index of pixel (x, y), 0 outside the icon. Decodes on first use.
    uint8_t GetPixel(short x, short y);
    // All width × height indices, rows from the top (decodes on first use; null when empty).
    const uint8_t* Indices();
    // Decodes the pixels straight into Height() rows of `stride` bytes (at least Width()) at
    // `rows`, keeping nothing: bitmaps are filled so, and the tree then holds no decoded copy of
    // the icons it draws. A drawn icon is thus decoded again for every bitmap made from it, which
    // costs what copying its indices would.
    void DecodeInto(uint8_t* rows, size_t stride) const;

  protected:
    CCFIcon(uint32_t offset, const CCFBytes& bytes, CCFIconPixels* shared);
    // Bytes of pixel data per row in this icon's layout.
    virtual uint64_t RowBytes() const = 0;
    // Decodes one row of Width() pixels, writing every one of them.
    virtual void DecodeRow(const uint8_t* row, uint8_t* indices) const = 0;

    const uint8_t* PixelData() const { return pixels_; }

  private:
    friend CCFIcon* CreateCCFIcon(CCFLoadContext& context, uint32_t reference);

    uint16_t keptWord_;
    uint16_t width_;
    uint16_t height_;
    uint16_t flagsHigh_;
    bool decoded_ = false;
    const uint8_t* pixels_;
    CCFIconPixels* shared_;
    // Once decoded: width × height indices, rows from the top, no padding (held by shared_).
    const uint8_t* indices_ = nullptr;
};

// 1 bit per pixel, most significant bit first, rows on byte boundaries.
class CCFMonoIcon final : public CCFIcon {
  public:
    CCFMonoIcon(uint32_t offset, const CCFBytes& bytes, CCFIconPixels* shared)
        : CCFIcon(offset, bytes, shared) {}
    int ColorCount() const override { return 2; }

  protected:
    uint64_t RowBytes() const override;
    void DecodeRow(const uint8_t* row, uint8_t* indices) const override;
};

// 2 bits per pixel, most significant pair first, rows padded to an even number of bytes. With
// flags bit 15 the pixels are not decoded and every index stays 0.
class CCFGrayIcon final : public CCFIcon {
  public:
    CCFGrayIcon(uint32_t offset, const CCFBytes& bytes, CCFIconPixels* shared)
        : CCFIcon(offset, bytes, shared) {}
    int ColorCount() const override { return 4; }

  protected:
    uint64_t RowBytes() const override;
    void DecodeRow(const uint8_t* row, uint8_t* indices) const override;
};

// 1 byte per pixel, rows without padding.
class CCFByteIcon final : public CCFIcon {
  public:
    CCFByteIcon(uint32_t offset, const CCFBytes& bytes, CCFIconPixels* shared)
        : CCFIcon(offset, bytes, shared) {}
    int ColorCount() const override { return 256; }

  protected:
    uint64_t RowBytes() const override { return Width(); }
    void DecodeRow(const uint8_t* row, uint8_t* indices) const override;
};

// The icon at `reference`, of the class its flags choose; null for reference 0 and for an icon
// whose pixel data runs past the end of the file or past the load budget.
CCFIcon* CreateCCFIcon(CCFLoadContext& context, uint32_t reference);
