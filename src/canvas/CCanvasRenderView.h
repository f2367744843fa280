#pragma once
#include "cells/CCanvasDirtyRectUpdater.h"
#include "cells/CCanvasViewHost.h"

class CCanvas;
class CWidget;

// The canvas on its widget: what the screen updater reads of the view, the
// widget's paint callback, and the redraws that view changes need.
class CCanvasRenderView : public CCanvasViewHost {
public:
    explicit CCanvasRenderView(CCanvas& canvas);

    CCanvasDirtyRectUpdater& Updater() { return m_Updater; }
    // Paints the widget from the canvas image from now on.
    void Attach(CWidget& widget);
    // After a change of scale, rotation, position or mirrors: the whole
    // widget is drawn again, at once with redraw.
    void ViewChanged(int redraw);

    const SCanvasView& View() const override;
    void SetCanvasRect(const gCRect& rc) override;
    gCPoint ParentSize() const override;
    void InvalidateArea(const gCRect& rc) override;
    void PassRedraw(int window) override;
    void DirectBlit(const CRegion& region, gCPoint delta) override;
    // The edited text's caret or selection, the selection's marquee or
    // overlay, the transform overlay's outline and handles, the highlighted
    // spot, then the cursor host's outline, over the rendered area.
    void RenderViewOverlays(const gCRect& rc, CImage* pTarget) override;
    // The tracing image's veil, then the document's grid, guides and symmetry axes.
    void RenderTracingNoRotation(const gCRect& rc, CImNav& nav) override;
    void RenderTracingWithRotation(const gCRect& rc, CImNav& nav) override;
    void RenderGrid(const gCRect& rc, CImNav& nav) override;
    void RenderGuides(const gCRect& rc, CImNav& nav) override;

private:
    static int PaintProc(void* user, CWidget* widget, const gCRect& area, CImage* target, uint32_t opacity);

    CCanvas& m_Canvas;
    CCanvasDirtyRectUpdater m_Updater;
    mutable SCanvasView m_View;
};
