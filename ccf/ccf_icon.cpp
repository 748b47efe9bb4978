#include "ccf/ccf_icon.h"

#include <cstring>

namespace {

constexpr uint16_t kFlagByte = 0x0001;
constexpr uint16_t kFlagGray = 0x0100;
constexpr uint16_t kFlagGrayNotDecoded = 0x8000;

} // namespace

CCFIcon::CCFIcon(uint32_t offset, const CCFBytes& bytes, std::shared_ptr<CCFIconStore> store)
    : CCFObject(offset), keptWord_(bytes.U16(offset)), width_(bytes.U16(uint64_t{offset} + 2)),
      height_(bytes.U16(uint64_t{offset} + 4)),
      flagsHigh_(static_cast<uint16_t>(bytes.U16(uint64_t{offset} + 6) >> 8)),
      pixels_(bytes.Data() + offset + kHeaderSize), store_(std::move(store)) {}

void CCFIcon::Decode() {
    if (decoded_)
        return;
    decoded_ = true;
    if (const std::vector<uint8_t>* known = store_->Find(FileOffset())) {
        indices_ = known->data();
        return;
    }
    std::vector<uint8_t>& indices = store_->Add(FileOffset());
    const size_t width = width_;
    indices.assign(width * height_, 0);
    indices_ = indices.data();
    if (indices.empty())
        return;
    const uint64_t rowBytes = RowBytes();
    for (size_t y = 0; y < height_; ++y)
        DecodeRow(pixels_ + y * rowBytes, indices.data() + y * width);
}

uint8_t CCFIcon::GetPixel(short x, short y) {
    if (!decoded_)
        Decode();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    return indices_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)];
}

const uint8_t* CCFIcon::Indices() {
    if (!decoded_)
        Decode();
    return width_ != 0 && height_ != 0 ? indices_ : nullptr;
}

uint64_t CCFMonoIcon::RowBytes() const {
    return (uint64_t{Width()} + 7) / 8;
}

void CCFMonoIcon::DecodeRow(const uint8_t* row, uint8_t* indices) const {
    for (size_t x = 0; x < Width(); ++x)
        indices[x] = (row[x / 8] >> (7 - x % 8)) & 1;
}

uint64_t CCFGrayIcon::RowBytes() const {
    return 2 * (((2 * uint64_t{Width()} + 7) / 8 + 1) / 2);
}

void CCFGrayIcon::DecodeRow(const uint8_t* row, uint8_t* indices) const {
    if ((FlagsHigh() << 8) & kFlagGrayNotDecoded)
        return; // marked as not to be decoded: every index stays 0
    for (size_t x = 0; x < Width(); ++x)
        indices[x] = (row[x / 4] >> (6 - 2 * (x % 4))) & 3;
}

void CCFByteIcon::DecodeRow(const uint8_t* row, uint8_t* indices) const {
    std::memcpy(indices, row, Width());
}

std::unique_ptr<CCFIcon> CreateCCFIcon(CCFLoadContext& context, uint32_t reference) {
    const CCFBytes& bytes = context.Bytes();
    if (reference == 0 || !bytes.Has(reference, CCFIcon::kHeaderSize))
        return nullptr;
    const uint16_t flags = bytes.U16(uint64_t{reference} + 6);
    std::shared_ptr<CCFIconStore> store = context.Icons();
    std::unique_ptr<CCFIcon> icon;
    if (flags & kFlagByte)
        icon = std::make_unique<CCFByteIcon>(reference, bytes, store);
    else if (flags & kFlagGray)
        icon = std::make_unique<CCFGrayIcon>(reference, bytes, store);
    else
        icon = std::make_unique<CCFMonoIcon>(reference, bytes, store);
    // The pixel data must be present before anything is allocated for it. The indices it
    // decodes to are charged to the budget once per record, when it is first met.
    const uint64_t dataSize = icon->RowBytes() * icon->Height();
    if (!bytes.Has(uint64_t{reference} + CCFIcon::kHeaderSize, dataSize))
        return nullptr;
    const bool firstCopy = !store->IsReserved(reference);
    const uint64_t indexSize = firstCopy ? uint64_t{icon->Width()} * icon->Height() : 0;
    if (!context.Charge(CCFIcon::kHeaderSize + indexSize))
        return nullptr;
    if (firstCopy)
        store->Reserve(reference);
    return icon;
}
