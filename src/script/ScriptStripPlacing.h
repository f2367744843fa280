#pragma once
#include "base/ErrorCodes.h"
#include "ui/CPV5PanePositioner.h"

// The script strips open where the pointer is, their corner a little above
// and left of it: 2 (placed), or 0 without a positioner.
inline int PlaceStripAtPointer(CPV5PanePositioner* positioner)
{
    if (!positioner)
        return kErrNone;
    positioner->m_fCentre = 0;
    positioner->m_nX = 0;
    positioner->m_nY = 0;
    positioner->m_nAlign = 0;
    positioner->m_nArea = CPV5PanePositioner::kAreaCursor;
    return kErrHandled;
}
