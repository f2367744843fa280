#pragma once
#include "base/gCGeometry.h"

// The arithmetic of the main window at start-up: its size from the stored
// one, its rectangle fitted to a screen, its flags, and the size of the
// first painting. Sizes are in screen points.
namespace AppWindowGeometry {

// Window flags: a titled, resizable window; full screen; placed by the framework.
constexpr int kFlagTitled = 0x20;
constexpr int kFlagFullScreen = 0x01;
constexpr int kFlagPlaceX = 0x02;
constexpr int kFlagPlaceY = 0x04;

// The narrowest and widest window, and what a tray side takes of a painting.
constexpr int kMinWidth = 400, kMinHeight = 300, kMaxSide = 10000;
constexpr float kTitleHeight = 30.0f, kTraySideWidth = 235.0f;

// v to the nearest integer, halves away from zero.
int Nearest(double v);
// The stored size, or when either side is below 100 the default for the
// main screen: 90% of it on a screen of at most 1280 by 1024, else 1280 by 1024.
gCPoint StartSize(gCPoint stored, const gCRect& mainScreen);
// The size limited to 400 .. 10000 by 300 .. 10000.
gCPoint LimitSize(gCPoint size);

// The rectangle at the position with the size, moved onto the screen. When
// the fitted rectangle is empty it becomes (0, 0, 1024, 768). fUsePosition
// says whether the window goes where the rectangle says (the position was
// stored and the rectangle overlaps the screen) or the framework places it.
struct SFitted {
    gCRect rect;
    bool fUsePosition = false;
};
SFitted FitToScreen(gCPoint position, gCPoint size, bool fPositionStored, const gCRect& screen);
// The screen that FitToScreen fits into: the one holding the rectangle's centre.
gCPoint CentreOf(gCPoint position, gCPoint size);
int WindowFlags(bool fFullScreen, bool fUsePosition);

// The first painting: scale times the window (at least 100 each way), or the
// screen in full screen, less the title height, one tray width for each
// tray side that holds a docked panel and the room the interface keeps
// along the top of the canvas (topRoom points), so that it shows whole at
// 100 %.
gCPoint FirstPaintingSize(float scale, gCPoint window, bool fFullScreen, const gCRect& screen, int traySides,
                          int topRoom);

} // namespace AppWindowGeometry
