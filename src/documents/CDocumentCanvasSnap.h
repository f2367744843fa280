#pragma once
#include "canvas/CCanvasSnap.h"

class CDocument;

// What the document's canvas and the tool painting on it call to snap a
// stroke's points: the document's own snapping.
class CDocumentCanvasSnap : public CCanvasSnap {
public:
    explicit CDocumentCanvasSnap(CDocument& document) : m_rDocument(document) {}
    CDocumentCanvasSnap(const CDocumentCanvasSnap&) = delete;
    CDocumentCanvasSnap& operator=(const CDocumentCanvasSnap&) = delete;

    void ResetCurrentSnapPoint() override;
    void GridSnap(gCRPoint& point) override;
    // A tool outside the tool framework's stroke pipeline is not straightened.
    int SketchSnap(CLayerNavs* navs, CStrokeTool* tool, CTabletPoint& point) override;
    // The document's paint symmetry drives its copies of the stroke.
    int StrokeDown(CCanvas& canvas, CLayerNavs* navs, CStrokeTool& tool, const CTabletPoint& point) override;
    int StrokeMove(CCanvas& canvas, CLayerNavs* navs, const CTabletPoint& point) override;
    int StrokeMoveScripted(CCanvas& canvas, CLayerNavs* navs, const CTabletPoint& point, int live) override;
    int StrokeUp(CCanvas& canvas, CLayerNavs* navs, const CTabletPoint& point) override;
    bool PressOnAids(CCanvas& canvas, gCPoint widgetPoint) override;
    void DragAids(CCanvas& canvas, gCPoint widgetPoint) override;
    void ReleaseAids(CCanvas& canvas) override;
    void RenderGrid(const SCanvasView& view, const gCRect& rc, CImNav& nav) override;
    void RenderGuides(const SCanvasView& view, const gCRect& rc, CImNav& nav) override;
    CDocument& Document() const { return m_rDocument; }

private:
    CDocument& m_rDocument;
};
