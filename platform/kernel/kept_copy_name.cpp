/*
 * Leaves the ending bare for n up to 1 and appends a dash and n above that.
 */
#include "platform/kernel/kept_copy_name.h"

namespace handheld {

std::wstring kept_copy_ending(std::wstring_view ending, int n) {
    std::wstring name(ending);
    if (n > 1)
        name += L"-" + std::to_wstring(n);
    return name;
}

} // namespace handheld
