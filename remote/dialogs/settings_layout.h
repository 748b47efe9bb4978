// What the settings pages share: controls placed from a portrait and a landscape table, the
// browse button's bitmap, and the start folder and call of their file browser.
#pragma once

#include <span>

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/app/quil_app.h"

inline constexpr UINT kBrowseBitmap = 156;

// A control's rectangle (left, top, right, bottom) in each orientation; a bitmap button uses
// only the top-left corner and keeps its bitmap's size.
struct SettingsPlace {
    CWnd* control;
    RECT portrait;
    RECT landscape;
    bool cornerOnly = false;
};

void PlaceSettingsControls(std::span<const SettingsPlace> places, bool portrait);
// The rectangle of one orientation, for creating a control there.
const RECT& SettingsRect(const SettingsPlace& place, bool portrait);

// Gives the browse button its bitmap and that bitmap's size.
void LoadBrowseBitmap(CBitmapButton& button);

// Asks the file browser for a file, starting in the folder of `current` or, while that is
// empty, in the user's documents folder followed by `defaultSubfolder`. TRUE with the path.
BOOL BrowseFromSettings(CWnd* owner, const CString& current, LPCWSTR defaultSubfolder,
                        LPCWSTR filters, CString& chosen);

// The device entry the pages edit: the current device's, or the process-wide default one.
CDeviceEntry& SettingsEntry();

// Enables or disables each control.
void EnableControls(std::initializer_list<CWnd*> controls, BOOL enable);
