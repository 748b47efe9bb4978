/*
 * Builds a control by comparing the kind exactly, case included; a new kind needs its own test
 * ahead of the closing null.
 */
#include "toolkit/forms/controls/auto_control.h"

#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/frame.h"

Control* create_auto_control(const std::wstring& kind, Container* container, const std::wstring& id,
                             SkinScope scope) {
    if (kind == L"Auto.Button")
        return new ControlAutoButton(container, id, scope);
    if (kind == L"Auto.Frame")
        return new ControlFrame(container, id, scope);
    return nullptr;
}
