// Every window of the program that has controls of its own is laid out twice, for the portrait
// screen (240 by 320) and the landscape one (320 by 240). A window carries COrientationLayout
// beside its class-library base; the process-wide registry lays out again every registered
// window when the screen really turns. Each window is laid out by the thread it belongs to: every
// thread with windows of its own hears of the turn through the setting-change message that every
// top-level window gets (the main frame and the program's dialogs pass it on here).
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
// Called on a setting change for the screen: every window of the calling thread whose controls
// are placed for another orientation than the screen's is laid out for the screen's, once.
void NotifyOrientationChange();
