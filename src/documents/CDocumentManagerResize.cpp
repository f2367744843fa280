// The document manager's part in resizing and turning the painting: the
// active canvas carries out the change and records its own undo step; the
// backbone then brings the description and the undo buffers to the new size.
#include "canvas/CCanvas.h"
#include "documents/CDocumentManager.h"

int CDocumentManager::ResizeDocument(const SDocResize& resize)
{
    CCanvas* canvas = ActiveCanvas();
    return canvas ? canvas->ResizeDocument(&resize, 1) : int(kErrInvalidObject);
}

int CDocumentManager::RotateDocument90(int fClockwise)
{
    CCanvas* canvas = ActiveCanvas();
    return canvas ? canvas->RotateDocument90(fClockwise, 1) : int(kErrInvalidObject);
}

int CDocumentManager::RotateDocument180()
{
    CCanvas* canvas = ActiveCanvas();
    return canvas ? canvas->RotateDocument180(1) : int(kErrInvalidObject);
}

int CDocumentManager::ResizeBuffers(int32_t width, int32_t height)
{
    return Active() ? Active()->Undo().ResizeBuffers(width, height) : int(kErrInvalidObject);
}
