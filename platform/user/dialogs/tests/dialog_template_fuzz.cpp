// Dialog templates from resources are read with their size: any bytes give a template or a clean
// refusal.
#include <cstddef>
#include <cstdint>

#include "platform/user/dialogs/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto t = handheld::dialogs::read_template(data, size);
    if (t) {
        size_t total = 0;
        for (const auto& item : t->items)
            total += item.title.name.size() + item.creation_data.size();
        (void)total;
    }
    return 0;
}
