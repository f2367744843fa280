#pragma once
#include "base/CPixel.h"
#include "base/CTimer.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "tools/CToolBase.h"
#include <cstdint>

class CCanvas;
class CImage16;
class CImNav16;
class CPaintCellMap;
class CSelectionRowWriter;
class gCStream;

// The tool that marks the part of the canvas that later painting, filters
// and layer operations are limited to. It paints no cells: every shape but
// the brush becomes 16-bit coverage over the whole canvas (a rectangle, also
// rotated, an ellipse, an even-odd polygon, or the magic wand's flood fill of
// similar colour) that is combined with the canvas's selection mask under one
// of five addition modes, feathered first when asked.
//
// Coverage goes either to a temporary image as it is (raw output, combined
// afterwards by DoFeathering) or straight into the mask (direct output),
// where each pixel's coverage is combined at once with what the mask selects.
class CSelectionTool : public CToolBase {
public:
    static constexpr int32_t kType = 4922;
    enum EShape : int32_t { kRectangle = 0, kEllipse = 1, kPolygon = 2, kFreehand = 3, kWand = 4, kBrush = 5 };
    enum EMode : int32_t { kReplace = 0, kAdd = 1, kSubtract = 2, kDifference = 3, kIntersect = 4 };
    // Setting ids (also the string ids of their labels).
    enum : uint32_t {
        kPropShape = 3000000107u,
        kPropMode = 3000000108u,
        kPropFeather = 3000000109u,
        kPropTolerance = 3000000087u,
        kPropSoftEdge = 3000000088u,
        kPropActiveLayerOnly = 3000000068u,
        kPropOpacity = 3000000101u,
        kPropSoftness = 3000000111u,
        kPropFlowOff = 3000000059u,
        kPropDeselect = 3000000110u,
        kPropInvert = 3000000638u,
    };
    // Bytes of the local data block.
    static constexpr int64_t kLocalDataBytes = 36;
    // The undo kind of a selection change.
    static constexpr int kUndoSelection = 600;
    // A feather at or below this is no feather.
    static constexpr float kMinFeather = 0.01f;
    // The most outline points and the farthest coordinate a polygon from a
    // script may have: a shared script is outside input.
    static constexpr int32_t kMaxPolygonPoints = 1 << 20;
    static constexpr float kMaxCoordinate = 1e6f;

    // One band of a polygon fill, with the crossing storage it owns.
    struct SThreadData {
        int32_t* pResult = nullptr;   // shared has-selection flag
        int32_t nFirstRow = 0;
        int32_t nEndRow = 0;          // exclusive
        const gCArray<gCRPoint>* pPoints = nullptr;
        CImNav16* pTarget = nullptr;
        int32_t fRaw = 0;
        CSelectionRowWriter* pWriter = nullptr;
        float* pCrossings = nullptr;  // 16 sub-rows of the outline's point count
        int32_t* pCounts = nullptr;   // per pixel: samples, then full-pixel run steps
        uint16_t* pRow = nullptr;     // the band's coverage row
        int nError = 0;               // the band's first error
    };

    CSelectionTool();
    ~CSelectionTool() override;

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

    // --- The base's operations: the tool has no head and paints no cells ---
    void SetupDerivedTool() override {}
    void LoadToolHead() override {}
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    float SizeLowLimit() override { return 2.5f; }
    float SizeHighLimit() override { return 75.0f; }
    float ToolAdvance(float pixelSize) override { return pixelSize / 16 + 1; }
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return m_fFlowRegulation; }
    float DirectionSmoothing() override { return 3.0f; }

    // --- The brush shape: soft dabs into the stroke's transit tiles, merged into the mask at stroke end ---
    float ToolPixelSize(const CTabletPoint& pt) override;
    void CalcInputEffectsBeforeStrokeSegment() override;
    using CToolBase::StrokeStart;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeEnd;
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    // The flat core's width k of the dab profile for a softness (0 pure Gaussian).
    static float SoftnessShape(float softness);
    // A transit value after a dab adds the amount a to it.
    static uint16_t AddToTransit(uint32_t t, uint32_t a);
    // The masking byte m after a stroke amount n under a mode.
    static uint32_t MergeMasking(int32_t mode, uint32_t n, uint32_t m);
    // One dab of radius r and peak amount at (x, y) into the transit tiles: 0 or the undo's code.
    int Dab(CLayerNavs* pNavs, float x, float y, float r, float peak);
    // The stroke's transit amounts into the mask's masking bytes.
    void MergeTransit(CPaintCellMap& map);
    float m_rEffectiveSoftness = 0.5f;
    // The mode of the stroke in progress: the eraser end subtracts for its stroke.
    int32_t m_nStrokeMode = kReplace;

    // --- Combining coverage with the mask ---
    // n new and e existing coverage (0..255) under the tool's addition mode.
    uint16_t ApplyAdditionMode(uint16_t n, uint16_t e) const { return CombineCoverage(m_nAdditionMode, n, e); }
    static uint16_t CombineCoverage(int32_t mode, uint32_t n, uint32_t e);

    // --- The press and hover loops (CSelectionToolDragLoop.cpp) ---
    // The modal drag of a press with every shape but the brush: 0, 6 without
    // a canvas, or the error of writing the shape. The brush answers
    // kErrNotImplemented and paints as a stroke.
    int HandleCanvasDragLoop(CCanvas* pCanvas) override;
    // Hovering: kErrHandled when the polygon's rubber band followed the pointer.
    int HandleCanvasMoveLoop(CCanvas* pCanvas) override;
    // The outline being drawn lives in the cursor host (CCursorHost's line
    // proxy, view coordinates), which draws it over the canvas; for a polygon
    // the last point is the floating end that follows the pointer.
    // The view position and time of the last polygon corner click, for double clicks.
    gCRPoint m_ptLastCornerClick{-1e23f, -1e23f};
    CTimer m_timDoubleClick;

    // The canvas shows its changed mask: the marquee's edge map is rebuilt
    // and the view redrawn; the edge map's code.
    static int ShowSelection(CCanvas* pCanvas);

    // --- Writing a shape ---
    // The drag's two corners in view (widget) coordinates: 0, 5, or the
    // edge map update's result.
    int SetSelection(gCRPoint a, gCRPoint b);
    // Script playback, in canvas coordinates, on the active canvas: 0, 5, or
    // 6 without one (or for values a shared script must not carry).
    int ScriptDoSelectionRectangle(const gCRPoint* corners, int mode);
    int ScriptDoSelectionEllipse(const gCRPoint& centre, float r1, float r2, float angle, int mode);
    int ScriptDoSelectionPolygon(gCArray<gCRPoint>& outline, int mode);
    int ScriptDoSelectionWand(const gCRPoint& point, int mode);
    // Blurs the temporary coverage image (when feathered) and combines it
    // into the mask: 0, or 5 when the mask cannot be opened.
    int DoFeathering(CImage16* pImage, CImNav16& nav, int& hasSelection);

    // --- The shapes (canvas coordinates). Each returns 0 or an error and
    // sets hasSelection to 1 when direct output left a coverage other than
    // 255 anywhere. ---
    // Corners (left, top), (right, top), (left, bottom), (right, bottom) of
    // the view's rectangle mapped to the canvas.
    int SetRectangleSelection(const gCRPoint* corners, CImNav16& target, int raw, int& hasSelection);
    int SetEllipseSelection(const gCRPoint& centre, float r1, float r2, float angle, CImNav16& target, int raw,
                            int& hasSelection);
    // A closed outline (last point equal to the first), 16 x 16 samples per
    // pixel by the even-odd rule, on worker bands. 5 with nothing written
    // when any band cannot have its storage.
    int SetPolygonSelection(const gCArray<gCRPoint>& outline, CImNav16& target, int raw, int& hasSelection);
    // One band's rows: 0 or the band's writer's error.
    int PolyChunk(SThreadData& band);
    static void ChunkThreadEntry(CSelectionTool* pTool, SThreadData* pBand);
    // Always raw output.
    int SetMagicWandSelection(const gCRPoint& point, CImNav16& target);
    void FillSpans(const gCPoint& seed, CImNav16& target, const CPaintCellMap& map);

    // --- Settings (see the setting ids) ---
    int32_t m_nShape = kRectangle;
    int32_t m_nAdditionMode = kReplace;
    float m_rFeather = 0;
    float m_rWandTolerance = 0.1f;
    int32_t m_fWandSoftEdge = 1;
    int32_t m_fWandActiveLayerOnly = 0;
    int32_t m_fFlowRegulation = 0;
    float m_rSoftness = 0.5f;
    float m_rBrushDiameter = 0;
    gCArray<SThreadData> m_aThreadJobs;
    CPixel::CUnBlend m_WandMatch;

private:
    // One shape for the pipeline: which rasteriser, with its values.
    struct SShape {
        int32_t nShape = kRectangle;
        gCRPoint aCorners[4];
        gCRPoint ptCentre;
        float r1 = 0, r2 = 0, rAngle = 0;
        gCArray<gCRPoint> aOutline;
    };
    // The pipeline shared by the drag and the scripts: the target, the undo
    // step, the mode, the shape, feathering and the has-selection flag.
    int WriteShape(CCanvas* pCanvas, SShape& shape, int32_t mode, bool fTemporary);
    int DrawShape(SShape& shape, CImNav16& target, int raw, int& hasSelection);
    int ScriptShape(SShape& shape, int mode);
    int SetShape(int32_t shape);
    int Nudge(const float* pDelta);
    // The canvas the scripts act on: the backbone's active one, or null.
    static CCanvas* ActiveCanvas();
    // The view positions mapped into the canvas.
    gCRPoint ViewToCanvas(gCRPoint pt) const;
    // The deselect and invert buttons, straight on the canvas's mask.
    static int DeselectAll(CCanvas* pCanvas);
    static int InvertSelection(CCanvas* pCanvas);
};
