// One open painting and its canvas.
#include "documents/CDocument.h"
#include "app/CProjectInfo.h"

CDocument::CDocument(CPV3Renderer* renderer)
{
    m_Canvas.SetRenderer(renderer);
}

int CDocument::CreateProject()
{
    if (const int rc = m_Canvas.CreateProject(&m_Info))
        return rc;
    if (const int rc = m_Undo.Initialise(m_Info.m_nWidth, m_Info.m_nHeight, &m_Canvas))
        return rc;
    m_Canvas.SetUndo(&m_Undo);
    return m_Canvas.CanvasWidget() ? ShowOnCanvasWidget() : m_Canvas.PrelightLayer(-1, 0, 0);
}

int CDocument::ShowOnCanvasWidget()
{
    // The first call attaches the widget, the second fits the view to it.
    if (const int rc = m_Canvas.SetupCanvasWidget(nullptr))
        return rc;
    if (const int rc = m_Canvas.SetupCanvasWidget(nullptr))
        return rc;
    if (const int rc = m_Canvas.PrelightLayer(-1, 0, 0))
        return rc;
    return m_Canvas.InvalidateAndRender(gCRect{0, 0, m_Canvas.Width(), m_Canvas.Height()}, 1);
}

int CDocument::DoUndoRedo(int fUndo)
{
    const int rc = m_Undo.DoUndoRedo(fUndo);
    // Only the cells the undo changed (the range it left pending) are shown again.
    if (m_Canvas.FirstRow() > m_Canvas.LastRow() || m_Canvas.MinColumn() > m_Canvas.MaxColumn())
        return rc;
    const gCRect changed{m_Canvas.MinColumn(), m_Canvas.FirstRow(), m_Canvas.MaxColumn() + 1, m_Canvas.LastRow() + 1};
    const int rcShow = m_Canvas.InvalidateAndRender(changed, 1);
    return rc ? rc : rcShow;
}
