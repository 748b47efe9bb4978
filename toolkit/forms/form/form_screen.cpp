// A form on a screen that changed: turned, a handheld's form looks as the form made for the new
// screen does, when its skin has a variant for it.
#include "toolkit/base/screen/screen_dc.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/form/form.h"

uint32_t skin_variant(Form& form) {
    Properties* skin = form.properties();
    if (!skin || form.scope() == SCOPE_NONE || form.section().empty())
        return 0;
    return skin->form_variant(form.section());
}

void Form::follow_screen() {
    Properties* skin = properties();
    if (!skin)
        return;
    skin->follow_screen(get_screen_size());
    if (skin_variant(*this) != variant_)
        reload();
}
