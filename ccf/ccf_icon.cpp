/*
 * Checks an icon record against the file and the load budget, then picks a class for its pixel
 * layout; the pixels themselves stay packed in the file until someone reads them. Decode fills one
 * index buffer per record through the CCFIconPixels that its copies share, while DecodeInto writes
 * to a caller's buffer and keeps nothing. Both go row by row through the subclass's RowBytes and
 * DecodeRow, which must agree on the layout.
 */
#include "ccf/ccf_icon.h"

#include <array>
#include <cstring>
#include <new>

namespace {

constexpr uint16_t kFlagByte = 0x0001;
constexpr uint16_t kFlagGray = 0x0100;
constexpr uint16_t kFlagGrayNotDecoded = 0x8000;

uint64_t MonoRowBytes(uint64_t width) {
    return (width + 7) / 8;
}

// Rounds the bits up to whole bytes, then the bytes up to an even number: 9 pixels are 18 bits, so
// 3 bytes, stored as 4.
uint64_t GrayRowBytes(uint64_t width) {
    return 2 * (((2 * width + 7) / 8 + 1) / 2);
}

// The indices one stored byte decodes to: 8 pixels of 1 bit, or 4 pixels of 2 bits, most
// significant first. Rows are decoded a byte at a time.
constexpr auto kMonoPixels = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int x = 0; x < 8; ++x)
            table[byte][x] = static_cast<uint8_t>((byte >> (7 - x)) & 1);
    return table;
}();

// Byte 0x1B, for example, decodes to the indices 0, 1, 2, 3.
constexpr auto kGrayPixels = [] {
    std::array<std::array<uint8_t, 4>, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        for (int x = 0; x < 4; ++x)
            table[byte][x] = static_cast<uint8_t>((byte >> (6 - 2 * x)) & 3);
    return table;
}();

// Copies whole bytes' worth of pixels, then the part of a last byte that still belongs to the row.
// A 1-bit row of 10 pixels takes 8 from the first byte and 2 from the second, so nothing is
// written past `width`. When no pixels are left over, the byte after the row is not read.
template <size_t PixelsPerByte>
void DecodePacked(const std::array<std::array<uint8_t, PixelsPerByte>, 256>& table,
                  const uint8_t* row, uint8_t* indices, size_t width) {
    const size_t whole = width / PixelsPerByte;
    for (size_t i = 0; i < whole; ++i)
        std::memcpy(indices + i * PixelsPerByte, table[row[i]].data(), PixelsPerByte);
    if (const size_t rest = width % PixelsPerByte)
        std::memcpy(indices + whole * PixelsPerByte, table[row[whole]].data(), rest);
}

} // namespace

uint8_t* CCFIconPixels::Make(size_t count) {
    // Set before allocating, so a failed allocation is not tried again by this or another copy of
    // the record.
    decoded_ = true;
    try {
        indices_ = arena_->NewBytes(count);
    } catch (const std::bad_alloc&) {
        indices_ = nullptr;
    }
    return indices_;
}

CCFIcon::CCFIcon(uint32_t offset, const CCFBytes& bytes, CCFIconPixels* shared)
    : CCFObject(offset), keptWord_(bytes.U16(offset)), width_(bytes.U16(uint64_t{offset} + 2)),
      height_(bytes.U16(uint64_t{offset} + 4)),
      flagsHigh_(static_cast<uint16_t>(bytes.U16(uint64_t{offset} + 6) >> 8)),
      pixels_(bytes.Data() + offset + kHeaderSize), shared_(shared) {}

void CCFIcon::Decode() {
    if (decoded_)
        return;
    // This flag belongs to the one copy, the one in shared_ to the record. A second copy therefore
    // skips the decoding and just picks up the existing pointer, which is null if the allocation
    // failed.
    decoded_ = true;
    if (!shared_->IsDecoded()) {
        const size_t width = width_;
        if (uint8_t* indices = shared_->Make(width * height_))
            DecodeInto(indices, width);
    }
    indices_ = shared_->Indices();
}

void CCFIcon::DecodeInto(uint8_t* rows, size_t stride) const {
    const uint64_t rowBytes = RowBytes();
    for (size_t y = 0; y < height_; ++y)
        DecodeRow(pixels_ + y * rowBytes, rows + y * stride);
}

uint8_t CCFIcon::GetPixel(short x, short y) {
    if (!decoded_)
        Decode();
    // The null test covers an icon whose buffer could not be allocated; it reads as index 0
    // everywhere.
    if (!indices_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return indices_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)];
}

const uint8_t* CCFIcon::Indices() {
    if (!decoded_)
        Decode();
    return indices_;
}

uint64_t CCFMonoIcon::RowBytes() const {
    return MonoRowBytes(Width());
}

void CCFMonoIcon::DecodeRow(const uint8_t* row, uint8_t* indices) const {
    DecodePacked(kMonoPixels, row, indices, Width());
}

uint64_t CCFGrayIcon::RowBytes() const {
    return GrayRowBytes(Width());
}

void CCFGrayIcon::DecodeRow(const uint8_t* row, uint8_t* indices) const {
    // The stored value is the flags shifted down by 8, so it is shifted back to line up with the
    // mask: 0x80 becomes 0x8000.
    if ((FlagsHigh() << 8) & kFlagGrayNotDecoded)
        std::memset(indices, 0, Width()); // marked as not to be decoded: every index is 0
    else
        DecodePacked(kGrayPixels, row, indices, Width());
}

void CCFByteIcon::DecodeRow(const uint8_t* row, uint8_t* indices) const {
    std::memcpy(indices, row, Width());
}

CCFIcon* CreateCCFIcon(CCFLoadContext& context, uint32_t reference) {
    const CCFBytes& bytes = context.Bytes();
    if (reference == 0 || !bytes.Has(reference, CCFIcon::kHeaderSize))
        return nullptr;
    const uint64_t at = reference;
    const uint64_t width = bytes.U16(at + 2);
    const uint64_t height = bytes.U16(at + 4);
    const uint16_t flags = bytes.U16(at + 6);
    // The byte flag wins over the gray flag, in the same order as the class is chosen below. The
    // two must stay in step, because the size checked here is what protects the chosen class's row
    // reads.
    const uint64_t rowBytes = (flags & kFlagByte)   ? width
                              : (flags & kFlagGray) ? GrayRowBytes(width)
                                                    : MonoRowBytes(width);
    // The pixel data must be present before anything is allocated for it. The indices it
    // decodes to are reserved once per record, when it is first met: overlapping records are
    // records of their own, each with its own reservation.
    if (!bytes.Has(at + CCFIcon::kHeaderSize, rowBytes * height))
        return nullptr;
    // A 100 × 50 icon charges 5008 bytes when first met and 8 for each later copy. The record is
    // registered after the budget has accepted it, so a refused icon leaves no entry that would
    // let a later copy skip the charge for its indices.
    CCFIconPixels* shared = context.FindIconPixels(reference);
    const uint64_t indexSize = shared ? 0 : width * height;
    if (!context.Charge(CCFIcon::kHeaderSize + indexSize) || !context.Reserve(indexSize))
        return nullptr;
    if (!shared)
        shared = context.AddIconPixels(reference);
    CCFArena& arena = context.Arena();
    if (flags & kFlagByte)
        return arena.New<CCFByteIcon>(reference, bytes, shared);
    if (flags & kFlagGray)
        return arena.New<CCFGrayIcon>(reference, bytes, shared);
    return arena.New<CCFMonoIcon>(reference, bytes, shared);
}
