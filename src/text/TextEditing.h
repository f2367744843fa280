#pragma once
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "framework/CAppBase.h"
#include "widgets/CWidget.h"

class CImage;

// What the editable text widgets share in drawing and mouse tracking.

// Inverts the colour (not the alpha) of every pixel of the area; 5 when the
// image cannot be locked.
int InvertArea(CImage* image, const gCRect& area);

// While the left button is held, calls moved with the pointer in the
// widget's coordinates each time it moves, keeping the application alive.
template <class TMoved>
int TrackLeftDrag(CWidget& widget, TMoved moved)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrNone;
    gCPoint last = app->CursorLoc();
    while (app->LButtonStillDown()) {
        if (const int rc = app->LoopHeart(1))
            return rc;
        gCPoint now = app->CursorLoc();
        if (now.x == last.x && now.y == last.y)
            continue;
        last = now;
        widget.DesktopToLocal(now);
        if (const int rc = moved(now))
            return rc;
    }
    return kErrNone;
}
