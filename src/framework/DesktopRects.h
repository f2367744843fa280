#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"

class CWindowBase;

// The frame of the screen that shows the window (the main window when null);
// the main display's when there is no window or no screen.
void gDesktopRect(gCRect& rect, CWindowBase* window);
// gDesktopRect, normalised once more.
void gFullScreenRect(gCRect& rect, CWindowBase* window);
// The first screen that contains the point (edges included), else the first screen.
void gDesktopRectForPoint(gCRect& rect, gCPoint point, int);
// The union of all screens.
void gVirtualDesktopRect(gCRect& rect);
// The main display's frame (empty without a display).
void gMainDisplayRect(gCRect& rect);
// The screen scale at a point; 1.0 when per-screen scaling is off or unknown.
float ScaleFactorForWindowAtPoint(gCPoint point);
void SystemBeep();
// The roots of relative file references.
int gGetApplicationRoot(gCString& text);
int gGetSupportRoot(gCString& text);
