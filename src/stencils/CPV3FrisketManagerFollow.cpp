// Stencils follow their painting when it is resized or turned: they keep
// their place on the paint.
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/SDocResize.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"

int CPV3FrisketManager::AdjustFrisketsForDocResize(CCanvas& canvas, const SDocResize& resize)
{
    // The canvas still has its old size: it tells before it changes.
    const float oldW = float(canvas.Width()), oldH = float(canvas.Height());
    const float newW = float(resize.m_nWidth), newH = float(resize.m_nHeight);
    if (oldW < 1 || oldH < 1 || newW < 1 || newH < 1)
        return kErrNone;
    const float sx = newW / oldW, sy = newH / oldH;
    // The old content's centre in the new painting, relative to its centre.
    const gCRPoint shift{(newW - oldW) / 2 - float(resize.m_nOffsetX), (newH - oldH) / 2 - float(resize.m_nOffsetY)};
    for (CFrisketWidget* stencil : m_aFriskets) {
        if (stencil->Canvas() != &canvas)
            continue;
        const gCRPoint at = stencil->Position(), pin = stencil->Pin();
        if (resize.m_fScale) {
            (void)stencil->SetScale(stencil->Scale() * sx, 0, 0);
            (void)stencil->SetPin({pin.x * sx, pin.y * sx}, 0);
            (void)stencil->SetOrigin({at.x * sx, at.y * sy}, 0);
        } else {
            (void)stencil->SetOrigin({at.x - shift.x, at.y - shift.y}, 0);
        }
    }
    return kErrNone;
}

int CPV3FrisketManager::TurnWithDocument(CCanvas& canvas, int32_t quarters)
{
    // Positions and pins are offsets from the centre, which stays the centre;
    // y grows downwards, so a clockwise quarter takes (x, y) to (-y, x).
    const auto turn = [quarters](gCRPoint p) -> gCRPoint {
        switch (quarters) {
        case 1: return {-p.y, p.x};
        case -1: return {p.y, -p.x};
        default: return {-p.x, -p.y};
        }
    };
    const float turns = quarters == 1 ? 0.25f : quarters == -1 ? -0.25f : 0.5f;
    for (CFrisketWidget* stencil : m_aFriskets) {
        if (stencil->Canvas() != &canvas)
            continue;
        const gCRPoint at = turn(stencil->Position()), pin = turn(stencil->Pin());
        (void)stencil->SetRotation(stencil->Rotation() + turns, 0, 0);
        (void)stencil->SetPin(pin, 0);
        (void)stencil->SetOrigin(at, 0);
    }
    return kErrNone;
}
