#include "ccf/ccf_ir_send.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "driver/Tarvel.h"

namespace {

constexpr uint32_t kMicrosecondsPerSecond = 1000000;
constexpr int kCapacity = 200;
// A space this many times the code's median space ends a frame: frame gaps are tens of times a
// bit's space, while the longest space inside a common frame (NEC's header) is 8 times its
// shortest.
constexpr uint32_t kFrameEndFactor = 10;

// The pairs of a code, the once pairs first.
class CodePairs {
  public:
    explicit CodePairs(const CCFRawCode& raw)
        : once_(raw.OncePairs()), repeat_(raw.RepeatPairs()) {}
    size_t Size() const { return once_.size() + repeat_.size(); }
    const CCFPair& operator[](size_t k) const {
        return k < once_.size() ? once_[k] : repeat_[k - once_.size()];
    }

  private:
    std::span<const CCFPair> once_;
    std::span<const CCFPair> repeat_;
};

// How many pairs go out. A code with more pairs than the record holds (learned with several
// repeated frames) sends the whole frames that fit; 0 when no frame ends within the record.
size_t PairsToSend(const CodePairs& pairs) {
    const size_t total = pairs.Size();
    if (total <= kCapacity / 2)
        return total;
    std::vector<uint16_t> spaces(total);
    for (size_t k = 0; k < total; ++k)
        spaces[k] = pairs[k].off;
    std::nth_element(spaces.begin(), spaces.begin() + total / 2, spaces.end());
    const uint32_t frameEnd = std::max<uint32_t>(1, kFrameEndFactor * spaces[total / 2]);
    for (size_t k = kCapacity / 2; k > 0; --k) {
        if (pairs[k - 1].off >= frameEnd)
            return k;
    }
    return 0;
}

} // namespace

bool ConvertCCFRawCode(const CCFRawCode& raw, IrCodeBuffer* record) {
    std::memset(record, 0, sizeof(*record));
    const uint32_t frequency = raw.Frequency();
    if (frequency == 0)
        return false;
    // Above 1 MHz the period is 0 (a mark would never end); below 3,907 Hz it no longer fits the
    // record's byte, and a cut period would send the code at the wrong speed.
    const uint32_t period = kMicrosecondsPerSecond / frequency;
    if (period == 0 || period > 255)
        return false;
    const CodePairs pairs(raw);
    const size_t sent = PairsToSend(pairs);
    if (sent == 0)
        return false;

    const auto p = static_cast<int32_t>(period);
    int32_t* d = record->durations;
    int i = 0;
    int32_t longestSpace = 0;
    for (size_t k = 0; k < sent; ++k) {
        if (k == raw.OncePairs().size())
            record->repeatStart = i;
        d[i] = pairs[k].on * p;
        d[i + 1] = -(pairs[k].off * p);
        longestSpace = std::min(longestSpace, d[i + 1]);
        i += 2;
    }
    // A code whose last space is short gets its longest space as the gap after it.
    if (longestSpace / 2 < d[i - 1] && i < kCapacity)
        d[i++] = longestSpace;
    record->count = i;
    record->period = static_cast<uint8_t>(period);
    return true;
}

int SendCCFIRCode(const CCFIRCode* code) {
    if (!code || !code->RawCode())
        return 0;
    IrCodeBuffer record;
    if (!ConvertCCFRawCode(*code->RawCode(), &record))
        return 0;
    Tarvel::GetInstance().Send(&record, &Tarvel::SingleSending);
    return 1;
}
