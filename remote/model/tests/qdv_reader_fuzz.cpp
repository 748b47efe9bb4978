// Device files as a damaged or foreign file could hold them. Reading must not fail beyond a
// clean stop, and what was read must write and read back as the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "remote/model/button_layout.h"
#include "remote/model/tests/memory_file.h"

namespace {

std::string Store(CButtonLayout& layout) {
    model_test::MemoryFile file;
    CArchive ar(&file, CArchive::store, 4096);
    layout.Serialize(ar);
    ar.Close();
    return file.bytes();
}

void Load(CButtonLayout& layout, const std::string& bytes) {
    model_test::MemoryFile file(bytes);
    CArchive ar(&file, CArchive::load, 4096);
    layout.Serialize(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CButtonLayout layout(L"", -1, L"", FALSE);
    Load(layout, std::string(reinterpret_cast<const char*>(data), size));
    for (POSITION pos = layout.GetButtons().GetHeadPosition(); pos;) {
        const CButtonModel& button = layout.GetButtons().GetNext(pos);
        for (POSITION code = button.GetCodes().GetHeadPosition(); code;) {
            IrCodeBuffer buffer;
            button.GetCodes().GetNext(code).FillBuffer(buffer);
            if (buffer.count < 0 || buffer.count > IrCodeBuffer::capacity)
                std::abort();
        }
    }

    std::string first = Store(layout);
    CButtonLayout again(L"", -1, L"", FALSE);
    Load(again, first);
    if (again.IsModified() || again.GetButtons().GetCount() != layout.GetButtons().GetCount())
        std::abort();
    if (Store(again) != first)
        std::abort();
    return 0;
}
