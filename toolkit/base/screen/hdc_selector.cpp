/*
 * Pairs a temporary memory context with the caller's bitmap, which it never deletes.
 */
#include "toolkit/base/screen/hdc_selector.h"

#include "platform/gdi/gdi.h"
#include "toolkit/base/log/gluck.h"

HDCSelector::HDCSelector(HDC reference, HBITMAP bitmap) {
    if (!bitmap) {
        return;
    }
    dc_ = CreateCompatibleDC(reference);
    previous_ = dc_ ? SelectObject(dc_, bitmap) : nullptr;
    if (!previous_) {
        gluck(L"HDCSelector::HDCSelector", L"Failed to select bitmap into context");
    }
}

HDCSelector::~HDCSelector() {
    if (dc_) {
        // Puts the earlier bitmap back first, freeing the caller's before the context goes.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
}
