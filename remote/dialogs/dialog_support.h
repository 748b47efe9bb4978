// What the program's dialogs share: their texts from the language table, and controls placed
// by two rectangle tables, one for each screen orientation.
#pragma once

#include <vector>

#include "platform/classlib/wnd.h"
#include "remote/views/screen_orientation.h"

// The language table's text for the key, else the English default.
CString DialogText(LPCTSTR key, LPCTSTR defaultText);

// Shows the language text of the key in a hint window, when hints are on.
void ShowDialogHint(LPCTSTR key);

// A control and its rectangles (left, top, right, bottom in client pixels).
struct CControlPlace {
    CWnd* control;
    RECT portrait;
    RECT landscape;
};

const RECT& PlaceFor(const CControlPlace& place, ScreenOrientation orientation);
// Moves every control that exists to its rectangle for the orientation (with repainting).
void MoveToPlaces(const std::vector<CControlPlace>& places, ScreenOrientation orientation);
// A bitmap button keeps its bitmap's size: only its top-left corner moves.
void MoveCornerTo(CWnd& button, POINT corner);
