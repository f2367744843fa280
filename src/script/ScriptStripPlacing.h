#pragma once
#include "base/ErrorCodes.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CMaskWidget.h"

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

// The script strips' common head: the content 300 by 56 units with, at its
// left, the state button (its icon a mask) and the light beside it. 0, or
// 24 when a part cannot be made.
inline int PlaceStripHead(CWidget* content, uint32_t buttonID, uint32_t lightID)
{
    constexpr float kWidth = 300, kHeight = 56, kSide = 36, kMargin = 10, kLight = 8;
    if (!content)
        return kErrCreateObject;
    content->Positioner().m_rWidth = kWidth;
    content->Positioner().m_rHeight = kHeight;
    CWidget* button = PlaceButton(content, buttonID, kMargin, (kHeight - kSide) / 2, kSide, kSide, 8, CPixel(0xFFE8E8E8));
    if (!button || !PlaceWidget<CMaskWidget>(button, CPV3PushButton::kIconID, 8, 8, kSide - 16, kSide - 16))
        return kErrCreateObject;
    PlaceRoundedBox(content, lightID, kMargin + kSide + 6, 12, kLight, kLight, kLight / 2, CPixel(0xFFD0D0D0));
    return kErrNone;
}
