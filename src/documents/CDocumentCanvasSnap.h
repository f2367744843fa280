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
    CDocument& Document() const { return m_rDocument; }

private:
    CDocument& m_rDocument;
};
