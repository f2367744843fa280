#pragma once
#include <cstdint>

// Where a pane goes: centred on a placement area, or at a point of it,
// aligned by the flags.
class CPV5PanePositioner {
public:
    // Placement areas: all displays, the main display, the display under the
    // main window's centre, the main window's backdrop, the pointer.
    enum EArea : int32_t { kAreaDesktop = 0, kAreaMainScreen = 1, kAreaWindowScreen = 2, kAreaWindow = 3,
                           kAreaCursor = 4 };
    // What the point is of the pane: its bottom, right, horizontal or vertical centre.
    enum EAlign : int32_t { kAlignBottom = 2, kAlignRight = 8, kAlignHCentre = 16, kAlignVCentre = 32 };
    // A point relative to the pointer is taken from this far above and left of it.
    static constexpr int32_t kCursorInset = 20;

    int32_t m_fValid = 1;
    int32_t m_fCentre = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nArea = kAreaDesktop;
    int32_t m_nAlign = 0;
};
