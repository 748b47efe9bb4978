/*
 * Keeps one hook table, built with null pointers on first call.
 */
#include "platform/classlib/shell_link.h"

namespace handheld::classlib::shell_link {

Hooks& hooks() {
    static Hooks h;
    return h;
}

} // namespace handheld::classlib::shell_link
