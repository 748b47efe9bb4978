// Configuration files as a damaged file could hold them. Reading stops cleanly, and what was
// read must write and read back as the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "remote/app/device_set.h"
#include "remote/model/tests/memory_file.h"

namespace {

std::string Store(CDeviceSet& set) {
    model_test::MemoryFile file;
    CArchive ar(&file, CArchive::store, 4096);
    set.Serialize(ar);
    ar.Close();
    return file.bytes();
}

void Load(CDeviceSet& set, const std::string& bytes) {
    model_test::MemoryFile file(bytes);
    CArchive ar(&file, CArchive::load, 4096);
    set.Serialize(ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CDeviceSet set;
    Load(set, std::string(reinterpret_cast<const char*>(data), size));
    CString current = set.GetCurrentName();
    if (!current.IsEmpty() && !set.Contains(current))
        std::abort();
    set.SelectNext();
    set.SelectPrevious();

    std::string first = Store(set);
    CDeviceSet again;
    Load(again, first);
    if (again.GetDevices().GetCount() != set.GetDevices().GetCount() || Store(again) != first)
        std::abort();
    return 0;
}
