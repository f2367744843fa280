#pragma once
#include "documents/CSnapAids.h"
#include "guides/CGuideLabels.h"
#include "guides/CSymmetryHandleDrag.h"

class CDocument;

// A document's drawing aids as snapping and the screen see them: the canvas
// grid, the guides and the paint symmetry's axes, read from the document's
// live sets at each call.
class CDrawingAids : public CSnapAids {
public:
    explicit CDrawingAids(CDocument& document) : m_rDocument(document) {}

    // Every new document gets these aids.
    static void InstallLayer();

    SAxisSnap GridSnap(const gCRPoint& point) override;
    SAxisSnap GuideSnap(const gCRPoint& point) override;
    void RenderGrid(const SCanvasView& view, const gCRect& rc, CImNav& nav) override;
    void RenderGuides(const SCanvasView& view, const gCRect& rc, CImNav& nav) override;
    bool AidsPress(const gCPoint& point) override;
    void AidsDrag(const gCPoint& point) override;
    void AidsRelease() override;

    // The snap distance in canvas pixels: the document's, in screen pixels, over the zoom.
    float Tolerance() const;

private:
    // The guides' position labels along the view's left and top edges.
    void RenderGuideLabels(const SCanvasView& view, const gCRect& rc, CImNav& nav);

    CDocument& m_rDocument;
    CGuideLabels m_Labels;
    CSymmetryHandleDrag m_HandleDrag;
};
