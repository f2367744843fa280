// A press on the canvas widget: what it does, and the stroke's modal loop.
#include "canvas/CCanvas.h"
#include "widgets/CWidget.h"

int CCanvas::SetupCanvasWidget(CWidget* widget)
{
    m_pCanvasWidget = widget;
    return kErrNone;
}

void CCanvas::SetCanvasEventHandlers(CWidget*) {}

int CCanvas::CanvasLDown(void*, CWidget*, CWidget*&, gCPoint&)
{
    return kErrNone;
}

int CCanvas::CanvasLUp(void*, CWidget*, CWidget*&, gCPoint&)
{
    return kErrNone;
}

int CCanvas::EnsureLayerSafeForTool(CStrokeTool*, CWidget*&, gCPoint&)
{
    return kErrNone;
}

gCPoint CCanvas::WidgetDesktopOffset() const
{
    gCPoint offset;
    if (m_pCanvasWidget)
        m_pCanvasWidget->DesktopToLocal(offset);
    return offset;
}
