// Every window of the program that has controls of its own is laid out twice, for the portrait
// screen (240 by 320) and the landscape one (320 by 240). A window carries COrientationLayout
// beside its class-library base; the process-wide registry lays out again every registered
// window when the screen really turns.
#pragma once

#include "platform/kernel/types.h"

using ScreenOrientation = int;
constexpr ScreenOrientation kPortrait = 1;
constexpr ScreenOrientation kLandscape = 2;

// 1 when the screen is narrower than high, else 2 (a square screen counts as landscape).
ScreenOrientation GetScreenOrientation();

class COrientationLayout {
  public:
    COrientationLayout() = default;
    COrientationLayout(const COrientationLayout&) = delete;
    COrientationLayout& operator=(const COrientationLayout&) = delete;
    // Leaves the registry.
    virtual ~COrientationLayout();

    // Called once the native window exists: registers, then creates the controls for the
    // orientation in force now.
    virtual void ApplyLayout();
    // Move the existing controls after a turn; each assumes the other orientation was in force.
    virtual void LayoutPortrait() = 0;
    virtual void LayoutLandscape() = 0;
    // Create the controls at their places for one orientation.
    virtual void CreatePortrait() = 0;
    virtual void CreateLandscape() = 0;
};

// Entering twice keeps one entry; removing an absent one does nothing.
void RegisterOrientationClient(COrientationLayout* layout);
void UnregisterOrientationClient(COrientationLayout* layout);
// The main frame calls it on a setting change for the screen: when the orientation differs from
// the last one handled, every registered window is laid out for the new one.
void NotifyOrientationChange();
