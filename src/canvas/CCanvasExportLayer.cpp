// The least layer export until the layer renderer draws single layers: the
// render range becomes the rectangle and the request's image is left as it
// is (a transparent ground, or the canvas image's own look).
#include "canvas/CCanvas.h"

int CCanvas::ExportLayer(SLayerExport* request, gCRect rect)
{
    if (!request)
        return kErrBadParam;
    ResetInvLut();
    AddRenderInvalidationArea(rect);
    return kErrNone;
}
