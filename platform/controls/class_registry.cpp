// The predefined control classes exist from the moment the platform library is loaded, as on the
// handheld, where they belong to the system.
#include <mutex>

#include "platform/controls/controls.h"

namespace handheld::controls {

void register_button_class();
void register_static_class();
void register_edit_class();
void register_list_box_classes();
void register_combo_box_class();
void register_progress_class();
void register_trackbar_class();
void register_list_view_class();
void register_tree_view_class();
void register_toolbar_class();

void register_classes() {
    register_button_class();
    register_static_class();
    register_edit_class();
    register_list_box_classes();
    register_combo_box_class();
    register_progress_class();
    register_trackbar_class();
    register_list_view_class();
    register_tree_view_class();
    register_toolbar_class();
}

namespace {
[[maybe_unused]] const bool registered_at_load = [] {
    register_classes();
    return true;
}();
} // namespace

} // namespace handheld::controls

void InitCommonControls() {
    handheld::controls::register_classes();
}

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    handheld::controls::register_classes();
    return init ? TRUE : FALSE;
}
