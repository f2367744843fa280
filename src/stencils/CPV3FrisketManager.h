#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "canvas/CCanvasStencils.h"
#include "raster/CRandom.h"
#include "stencils/CStencilGuide.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>
#include <vector>

class CCanvas;
class CFrisketWidget;
class CImage8;
class CImage16;
class CWidget;
class ZER3AVAzoride;

// The one keeper of the stencils of every open painting. It makes them,
// shows those of the active painting, writes their coverage into the stencil
// byte of the canvas mask so that paint cannot land under a masking stencil
// (merging the paint kept aside while a stroke ran through that mask), draws
// the guiding stencils into the window's mask edge map, and moves stroke
// points out of guides so that strokes slide along their edges.
class CPV3FrisketManager : public CPV3UIBaseObject, public CCanvasStencils {
public:
    enum EData : int {
        kDataWindowSize = int(0xFF001061),
        kDataUndoStepBegins = int(0xFF00108A),
        kDataStencilAdded = int(0xFF0010A0),
        kDataMakeStencil = int(0xFF0010A1),
        kDataShowStencils = int(0xFF0010A2),
        kDataFromLayer = int(0xFF0010A9),
        kDataCount = int(0xFF0010AF),
        kDataMergeEdit = int(0xFF0010B6),
        kDataModified = int(0xFF00000D),
        kDataDocumentChanged = int(0xFF001215),
        kDataDocumentClosed = int(0xFF00121B),
    };
    // Painting-relative size of a new stencil: a third of the mean window side.
    static constexpr float kNewStencilShare = 1.0f / 6.0f;
    static constexpr float kRulerLengthFactor = 1.219f;
    static constexpr float kMinNewRuler = 100, kMaxNewRuler = 1000;
    // The margin round a layer's paint in a stencil made from it.
    static constexpr int32_t kLayerMargin = 30;

    CPV3FrisketManager();
    ~CPV3FrisketManager() override;
    // The UI manager makes its stencil manager through this maker, and the
    // canvases ask it about guides.
    static void InstallLayer();

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

    // --- The stencils ---
    // The widget the stencils live in (over the canvas); the canvas whose
    // painting is active.
    void SetupRoot(CWidget* container) { m_pContainer = container; }
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    CCanvas* Canvas();
    const std::vector<CFrisketWidget*>& Friskets() const { return m_aFriskets; }
    // The active painting's stencils.
    int32_t ActiveCount();
    // Makes, places and shows a stencil for the active painting: an image
    // stencil from a mask, else one of the kind. where (window pixels):
    // (-1, -1) at random in the canvas's view. Null on failure.
    CFrisketWidget* CreateFrisket(std::unique_ptr<CImage8> mask, int32_t kind, int32_t mode, gCPoint where,
                                  const gCString& name);
    // The common last step of every creation: 0 or the code (the stencil is
    // then not in the list and the caller deletes it).
    int AddFrisketToUI(CFrisketWidget* stencil, float scale, float rotation, gCRPoint position);
    // A masking stencil from the paint of a layer (its alpha inverted, with
    // a margin): 0 with no stencil for an empty layer, else 0 or the code.
    int CreateFrisketFromLayer(int32_t layer, CFrisketWidget** result);
    // A stencil's widget is going: it leaves the list and its area is masked anew.
    void FrisketDeleted(CFrisketWidget* stencil);
    // Shows the stencils of the painting of the canvas, hides the others.
    int ChangeMDIState(CCanvas* canvas);
    // Deletes the stencils of the painting of the canvas.
    void DocumentClosed(CCanvas* canvas);

    // --- Masking ---
    int MergeCurrentAndTempLayer();
    // The stencil byte over newArea and the parts of oldArea outside it
    // (canvas pixels): 0, or 5.
    int MaskArea(const gCRect& oldArea, const gCRect& newArea);
    // The mask edge map likewise (window pixels).
    int OutlineArea(const gCRect& oldArea, const gCRect& newArea);
    int RemaskFrisket(CFrisketWidget* stencil);
    // Every stencil redrawn and both masks rebuilt.
    void RebuildEverything();
    // The stencil's widget rectangle in window pixels.
    static gCRect WindowRect(CFrisketWidget& stencil);

    // --- Stroke guidance ---
    void FirstUnmaskedPoint(CCanvas& canvas, gCRPoint& point, int32_t slot) override;
    int PathUnmaskedPoints(CCanvas& canvas, const gCRPoint& to, std::vector<gCRPoint>& out, int32_t slot) override;
    // The visible guiding rulers of the canvas's view as bands.
    std::vector<CStencilGuide::SRuler> GuidingRulers(const CCanvas& canvas);
    // The window's mask edge map, or null.
    CImage8* EdgeMap();

private:
    bool Takes(const CFrisketWidget& stencil) const;
    bool TakesPart(const CFrisketWidget& stencil, bool masking);
    CWidget* Container();
    gCRPoint RandomPlace(const gCRect& area);
    int ShowActive(int show);
    bool AnswerGet(int id, const void* data, int64_t size, int& answer);

    CCanvas* m_pCanvas = nullptr;
    std::vector<CFrisketWidget*> m_aFriskets; // owned by the widget tree
    CStencilGuide m_Guide;
    CRandom m_Random;
    CWidget* m_pContainer = nullptr;
};
