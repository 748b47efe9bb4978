/*
 * Ties the control to its form for its whole life: construction registers it, destruction
 * withdraws it.
 */
#include "toolkit/forms/menus/control_menu_main.h"

#include "toolkit/forms/form/form.h"

ControlMenuMain::ControlMenuMain(Container* container, const std::wstring& id, SkinScope scope)
    : Control(container, id, scope) {
    set_want_focus(false);
    get_form()->register_menu_main(this);
}

ControlMenuMain::~ControlMenuMain() {
    get_form()->unregister_menu_main(this);
}
