// Fuzzes the CCF reader and the code conversion: the input as a whole file (read, walked, every
// icon decoded and every code converted), and from its second byte as one infrared code record
// and as one icon record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ccf/ccf_icon.h"
#include "ccf/ccf_ir_send.h"
#include "ccf/testing/ccf_walk.h"
#include "driver/Tarvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (std::unique_ptr<CCFFile> tree = CreateCCFFile(data, size)) {
        // The tree stays within the load budget, but for the texts of the record built past it,
        // and so it does once every icon of it is decoded: their indices were reserved.
        const uint64_t bound = CCFLoadContext::BudgetFor(size) + (16u << 10);
        if (tree->ArenaBytes() > bound)
            std::abort();
        ccftest::WalkCCFTree(*tree);
        if (tree->ArenaBytes() > bound)
            std::abort();
    }

    CCFArena arena;
    CCFLoadContext context{CCFBytes(data, size), arena};
    if (const CCFIRCode* code = CreateCCFIRCode(context, 1); code && code->RawCode()) {
        IrCodeBuffer record;
        if (ConvertCCFRawCode(*code->RawCode(), &record) &&
            (record.count < 1 || record.count > IrCodeBuffer::capacity || record.period == 0))
            std::abort();
    }
    if (CCFIcon* icon = CreateCCFIcon(context, 1))
        icon->GetPixel(static_cast<short>(icon->Width() - 1),
                       static_cast<short>(icon->Height() - 1));
    return 0;
}
