/*
 * Looks up dialog texts and moves a dialog's controls when the screen turns.
 */
#include "remote/dialogs/dialog_support.h"

#include "remote/app/language_table.h"
#include "remote/app/quil_app.h"

CString DialogText(LPCTSTR key, LPCTSTR defaultText) {
    return CLanguageTable::GetInstance().Lookup(key, defaultText);
}

void ShowDialogHint(CWnd& dialog, LPCTSTR key) {
    if (CQuilApp* app = GetQuilApp())
        app->ShowHint(key, &dialog);
}

const RECT& PlaceFor(const CControlPlace& place, ScreenOrientation orientation) {
    return orientation == kPortrait ? place.portrait : place.landscape;
}

void MoveToPlaces(const std::vector<CControlPlace>& places, ScreenOrientation orientation) {
    for (const auto& place : places) {
        // A table may name a control that is null or has no window yet; it is skipped so the
        // others still move.
        if (!place.control || !place.control->GetSafeHwnd())
            continue;
        // The table holds edges while MoveWindow wants a size: {10, 20, 50, 45} becomes 40 by 25
        // at 10, 20.
        const RECT& r = PlaceFor(place, orientation);
        place.control->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void MoveCornerTo(CWnd& button, POINT corner) {
    if (button.GetSafeHwnd())
        button.SetWindowPos(nullptr, corner.x, corner.y, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
