// Infrared codes of a CCF file: a named code record and its raw learned form, a carrier word
// and (on, off) pairs counted in carrier cycles, the once pairs first, then the repeat pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ccf/ccf_iterator.h"
#include "ccf/ccf_load_context.h"
#include "ccf/ccf_object.h"

class CCFIRAction;

struct CCFPair {
    uint16_t on;
    uint16_t off;
};

class CCFRawCode final : public CCFObject {
  public:
    // The carrier frequency in hertz is this constant divided by the carrier word.
    static constexpr uint32_t kCarrierClock = 4145146;
    static constexpr uint32_t kHeaderSize = 14;

    // The pairs are converted into `arena`; they must all lie inside the file.
    CCFRawCode(CCFArena& arena, const CCFBytes& bytes, uint32_t offset);

    // Hertz (integer division; 0 when the carrier word is 0). Kept whole: a carrier word below
    // 64 gives more than 65,535 Hz, which must not wrap to a slower carrier.
    uint32_t Frequency() const { return frequency_; }
    uint16_t CarrierWord() const { return carrierWord_; }
    uint16_t OncePairCount() const { return onceCount_; }
    uint16_t RepeatPairCount() const { return repeatCount_; }
    // The pairs, empty when their count is 0 or the carrier word is 0.
    std::span<const CCFPair> OncePairs() const { return once_; }
    std::span<const CCFPair> RepeatPairs() const { return repeat_; }

    std::unique_ptr<CCFIterator<const CCFPair>> NewOncePairIterator() const;
    std::unique_ptr<CCFIterator<const CCFPair>> NewRepeatPairIterator() const;

    // Bytes of the record from its start, pairs included, when they are read.
    static uint64_t RecordSize(const CCFBytes& bytes, uint32_t offset);

  private:
    uint16_t carrierWord_;
    uint32_t frequency_;
    uint16_t onceCount_;
    uint16_t repeatCount_;
    std::span<const CCFPair> once_;
    std::span<const CCFPair> repeat_;
};

class CCFIRCode final : public CCFObject {
  public:
    static constexpr uint32_t kHeaderSize = 8;

    const CCFString& Name() const { return name_; }
    uint16_t CodeType() const { return codeType_; }
    // Null unless the code type is 0 (a raw learned code) and its pairs are all in the file.
    const CCFRawCode* RawCode() const { return raw_; }
    CCFIRAction* OwningAction() const { return owner_; }
    void SetOwningAction(CCFIRAction* owner) { owner_ = owner; }
    // The name of the action list that holds the owning action (null when none).
    const char* ActionListName() const;

    CCFIRCode(CCFLoadContext& context, uint32_t offset);

  private:
    CCFString name_;
    uint16_t codeType_;
    CCFRawCode* raw_ = nullptr;
    CCFIRAction* owner_ = nullptr;
};

// The code at `reference`; null for 0, a record past the end of the file or past the budget.
CCFIRCode* CreateCCFIRCode(CCFLoadContext& context, uint32_t reference);
