#include "ccf/ccf_ir_send.h"

#include <algorithm>
#include <cstring>

#include "driver/Tarvel.h"

namespace {

constexpr uint32_t kMicrosecondsPerSecond = 1000000;
constexpr int kCapacity = 200;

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
    const size_t pairs = raw.OncePairs().size() + raw.RepeatPairs().size();
    if (pairs == 0 || pairs > kCapacity / 2)
        return false;

    const auto p = static_cast<int32_t>(period);
    int32_t* d = record->durations;
    int i = 0;
    int32_t longestSpace = 0;
    auto append = [&](const CCFPair& pair) {
        d[i] = pair.on * p;
        d[i + 1] = -(pair.off * p);
        longestSpace = std::min(longestSpace, d[i + 1]);
        i += 2;
    };
    for (const CCFPair& pair : raw.OncePairs())
        append(pair);
    record->repeatStart = raw.RepeatPairs().empty() ? 0 : i;
    for (const CCFPair& pair : raw.RepeatPairs())
        append(pair);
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
