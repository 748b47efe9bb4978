/*
 * Loads a named code record and, for code type 0, the raw pairs stored behind it, converting them
 * into arena arrays. CCFIRCode checks the full record size against the file and the budget before
 * it creates a CCFRawCode, which relies on that check. The iterators and spans handed out view the
 * arena arrays, so they are valid only while the arena lives.
 */
#include "ccf/ccf_ir_code.h"

#include "ccf/ccf_action.h"
#include "ccf/ccf_action_list.h"

namespace {

// The words are stored high byte first: the bytes 00 10 00 2A give on = 16 and off = 42. A range
// outside the file gives an empty span.
std::span<const CCFPair> ReadPairs(CCFArena& arena, const CCFBytes& bytes, uint64_t offset,
                                   size_t count) {
    const uint8_t* in = bytes.At(offset, 4 * uint64_t{count});
    if (!in)
        return {};
    std::span<CCFPair> pairs = arena.NewArray<CCFPair>(count);
    for (CCFPair& pair : pairs) {
        pair = {static_cast<uint16_t>(in[0] << 8 | in[1]),
                static_cast<uint16_t>(in[2] << 8 | in[3])};
        in += 4;
    }
    return pairs;
}

} // namespace

// Members are initialised in declaration order, so carrierWord_ must stay declared before
// frequency_, which divides by it. A word of 109 gives 4145146 / 109 = 38028 Hz.
CCFRawCode::CCFRawCode(CCFArena& arena, const CCFBytes& bytes, uint32_t offset)
    : CCFObject(offset), carrierWord_(bytes.U16(uint64_t{offset} + 8)),
      frequency_(carrierWord_ ? kCarrierClock / carrierWord_ : 0),
      onceCount_(bytes.U16(uint64_t{offset} + 10)), repeatCount_(bytes.U16(uint64_t{offset} + 12)) {
    if (carrierWord_ == 0)
        return;
    const uint64_t pairs = uint64_t{offset} + kHeaderSize;
    once_ = ReadPairs(arena, bytes, pairs, onceCount_);
    // The repeat pairs follow the once pairs directly: with 2 once pairs they start at 14 + 8 = 22
    // bytes into the record.
    repeat_ = ReadPairs(arena, bytes, pairs + 4 * uint64_t{onceCount_}, repeatCount_);
}

// Must match what the constructor reads: with a zero carrier word the counts are ignored and the
// header alone counts. With 1 once pair and 34 repeat pairs the size is 14 + 4 × 35 = 154.
uint64_t CCFRawCode::RecordSize(const CCFBytes& bytes, uint32_t offset) {
    if (bytes.U16(uint64_t{offset} + 8) == 0)
        return kHeaderSize;
    const uint64_t pairCount =
        uint64_t{bytes.U16(uint64_t{offset} + 10)} + bytes.U16(uint64_t{offset} + 12);
    return kHeaderSize + 4 * pairCount;
}

namespace {

class PairIterator final : public CCFIterator<const CCFPair> {
  public:
    explicit PairIterator(std::span<const CCFPair> pairs) : pairs_(pairs) {}
    const CCFPair* Current() const override {
        return index_ < pairs_.size() ? &pairs_[index_] : nullptr;
    }
    void Next() override {
        if (index_ < pairs_.size())
            ++index_;
    }

  private:
    std::span<const CCFPair> pairs_;
    size_t index_ = 0;
};

} // namespace

std::unique_ptr<CCFIterator<const CCFPair>> CCFRawCode::NewOncePairIterator() const {
    return std::make_unique<PairIterator>(once_);
}

std::unique_ptr<CCFIterator<const CCFPair>> CCFRawCode::NewRepeatPairIterator() const {
    return std::make_unique<PairIterator>(repeat_);
}

CCFIRCode::CCFIRCode(CCFLoadContext& context, uint32_t offset)
    : CCFObject(offset), name_(CCFString::FromText(context.Arena(), context.Bytes(),
                                                   context.Bytes().U32(uint64_t{offset} + 2))),
      codeType_(context.Bytes().U16(uint64_t{offset} + 6)) {
    // The raw code is read from this same offset, its own fields starting at byte 8, right after
    // the ones read here.
    if (codeType_ != 0)
        return;
    const CCFBytes& bytes = context.Bytes();
    // A raw code whose pairs run past the end of the file is damaged: it is left out, so the
    // code sends nothing rather than a part of itself.
    const uint64_t size = CCFRawCode::RecordSize(bytes, offset);
    if (!bytes.Has(offset, size) || !context.Charge(size))
        return;
    raw_ = context.Arena().New<CCFRawCode>(context.Arena(), bytes, offset);
}

const char* CCFIRCode::ActionListName() const {
    // The owner is null until SetOwningAction is called, and an action may have no list.
    if (!owner_ || !owner_->OwningList())
        return nullptr;
    return owner_->OwningList()->Name();
}

CCFIRCode* CreateCCFIRCode(CCFLoadContext& context, uint32_t reference) {
    if (reference == 0 || !context.Bytes().Has(reference, CCFIRCode::kHeaderSize))
        return nullptr;
    if (!context.Charge(CCFIRCode::kHeaderSize))
        return nullptr;
    return context.Arena().New<CCFIRCode>(context, reference);
}
