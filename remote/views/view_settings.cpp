/*
 * Gives views their settings with or without an application object.
 */
#include "remote/views/view_settings.h"

#include "remote/app/language_table.h"
#include "remote/app/quil_app.h"

CDeviceEntry& CurrentDeviceEntry() {
    if (CQuilApp* app = GetQuilApp())
        return app->GetCurrentDeviceEntry();
    // One entry shared by all such calls: what a caller changes in it, later callers see.
    static CDeviceEntry none;
    return none;
}

DWORD CurrentButtonRotation() {
    CQuilApp* app = GetQuilApp();
    return app ? app->GetButtonRotation() : 0;
}

LPCTSTR LanguageText(LPCTSTR key, LPCTSTR defaultText) {
    return CLanguageTable::GetInstance().Lookup(key, defaultText);
}
