// The stroke code's view of the canvas.
#include "tools/CToolCanvas.h"
#include "canvas/CCanvas.h"

// Spares callers the null check; a zero, negative or NaN scale also fails the test and reads as 1,
// so dividing by the zoom is defined.
float CanvasZoom(const CCanvas* pCanvas)
{
    const float zoom = pCanvas ? pCanvas->Scale() : 1.0f;
    return zoom > 0 ? zoom : 1.0f;
}

bool IsMainCanvas(const CCanvas* pCanvas)
{
    return pCanvas && pCanvas->Type() == CCanvas::kDocument;
}

void AddCanvasInvalidation(CCanvas* pCanvas, const gCRect& rect)
{
    if (!pCanvas)
        return;
    gCRect area = rect;
    pCanvas->AddRenderInvalidationArea(area);
}
