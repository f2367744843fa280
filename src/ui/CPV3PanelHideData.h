#pragma once
#include "base/gCGeometry.h"

class CPV5Pane;

// One armed area of a pane that steps aside while a stroke or a drag passes
// over it: the pane (not owned) and its rectangle in the main backdrop's
// coordinates.
struct CPV3PanelHideData {
    CPV5Pane* m_pPane = nullptr;
    gCRect m_rRect;
};

// Something else that steps aside during a drag (the pods): asked at every
// point of the drag, told when it ends.
class CDragCheckClient {
public:
    virtual ~CDragCheckClient() = default;
    // Hides what of it lies under the point (backdrop coordinates).
    virtual void CheckOnDrag(gCPoint point) = 0;
    // Shows again what the drag hid.
    virtual void UnhideAfterDrag() = 0;
};
