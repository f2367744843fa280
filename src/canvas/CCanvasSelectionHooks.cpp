// What the selection's operations ask of the canvas beyond its mask.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"

int32_t CCanvas::LastUndoKind() const
{
    return m_pUndo ? m_pUndo->LastRecordKind() : -1;
}
