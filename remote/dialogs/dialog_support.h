// What the program's dialogs share: their texts from the language table, and controls placed
// by two rectangle tables, one for each screen orientation.
#pragma once

#include <vector>

#include "platform/classlib/wnd.h"
#include "remote/views/screen_orientation.h"

// The language table's text for the key, else the English default.
CString DialogText(LPCTSTR key, LPCTSTR defaultText);

// Shows the language text of the key in a hint window over `dialog`, when hints are on.
void ShowDialogHint(CWnd& dialog, LPCTSTR key);

// The four layout operations of a window built from two rectangle tables: it creates its
// controls at the places of one orientation and moves them to those of the other.
class CTableLayout : public COrientationLayout {
  public:
    void LayoutPortrait() override { PlaceControls(kPortrait); }
    void LayoutLandscape() override { PlaceControls(kLandscape); }
    void CreatePortrait() override { CreateControls(kPortrait); }
    void CreateLandscape() override { CreateControls(kLandscape); }

  protected:
    virtual void CreateControls(ScreenOrientation orientation) = 0;
    virtual void PlaceControls(ScreenOrientation orientation) = 0;
};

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
