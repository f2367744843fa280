#pragma once
#include "tools/CToolBase.h"

class gCStream;

// The ink pen: a calligraphic pen with an elliptical (or flat rectangular)
// nib of adjustable aspect and angle. It renders its own nib dabs into the
// stroke's transit coverage, keeping the largest coverage per pixel; the
// base merges the coverage into the layer at pen-up with the current colour
// through the layer blend mode the pen installs. When the pen is lifted with
// smoothing or taper set, the whole stroke is reworked and drawn again.
class CInkPen : public CToolBase {
public:
    static constexpr int32_t kType = 4917;
    enum : int {
        kPropAspect = int(3000000072u),
        kPropAngle = int(3000000073u),
        kPropFlatNib = int(3000000074u),
        kPropSoftEdge = int(3000000088u),
        kPropTaper = int(3000000058u),
        kPropTaperPosition = 150159,
        kPropBlendMode = int(3000000071u),
        kPropBlendStrength = int(3000000101u),
    };
    // The text list of the blend-mode names the mode choice indexes.
    static constexpr int32_t kBlendNamesList = 50144;
    static constexpr int32_t kBlendChoiceCount = 23;
    static constexpr int32_t kBlendChoiceList = 50145;
    static constexpr int32_t kModeCount = 28;
    // Bytes of a complete local data block.
    static constexpr int64_t kLocalDataBytes = 36;

    // One band of a nib dab's rows.
    struct SThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rect;
        int32_t nFirstRow = 0;
        int32_t nEndRow = 0;          // exclusive
        float rHalfLength = 0;        // r
        float rSin = 0;               // sin of the nib direction
        float rCos = 0;
        float rOpacity = 65535;
        float rTheta = 0;             // nib angle in radians
        int32_t fSpanOnly = 0;
        int nResult = 0;
        gCArray<uint16_t> aRow;       // the row's coverage
    };

    CInkPen();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    float SmoothStroke() const override { return m_rSmoothing / 2; }
    void SetSmoothStroke(float amount) override { m_rSmoothing = 2 * amount; }

    // --- Geometry ---
    void SetupDerivedTool() override {}
    void LoadToolHead() override {}
    float SizeLowLimit() override { return 0.5f; }
    float SizeHighLimit() override { return 150.0f; }
    float ToolAdvance(float pixelSize) override;
    float SingleDabAspect() override { return m_rAspect; }
    float CalcLockedRotation() override;
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return 1; }
    float ToolPixelSize(const CTabletPoint& pt) override;
    void CalcInputEffectsBeforeStrokeSegment() override;

    // --- Painting ---
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    // One nib dab at the current sample: with fSpanOnly nothing is written
    // and only the covered area is marked; with fProtect the area is saved
    // for undo first. 2, or the error that stopped it.
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fSpanOnly, int fProtect) override;
    int ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs) override;
    using CToolBase::ToolUpStrokeCompleted;

    // Rows [first, end) of the dab rectangle.
    int StrokeMainChunk(SThreadData& job);
    // The kept samples reworked for the pen-up rendering: smoothed, tapered
    // and, with a taper, gaps filled. 0, or 5 when memory runs out.
    int SmoothInkArray();

    // --- Settings (see the setting ids) ---
    float m_rAspect = 1.0f;
    float m_rAngle = 0;
    int32_t m_fFlatNib = 0;
    int32_t m_fSoftEdge = 1;
    float m_rTaper = 0;
    float m_rTaperPosition = 0.5f;

    // --- Working values ---
    float m_rWorkAspect = 1.0f;
    float m_rWorkAngle = 0;
    float m_rPrevAngle = 0;
    float m_rUnclampedSize = 0;
    int32_t m_fKeepSamples = 1;
    gCRPoint m_ptDabCentre;
    gCRPoint m_ptPrevCentre;

    // Shared by all ink pens: the finger wheel value last applied, and
    // whether the stroke had transit values when the first copy finished.
    static float& LastWheel();
    static int32_t& HadTransit();

private:
    static constexpr float kSmoothingHeldDefault = 0.1f;
    static constexpr float kReworkMin = 0.006f;
    int ProtectFlag() const;
    int RunBands(CLayerNavs* pNavs, const gCRect& rect, const SThreadData& proto);
    void Coverage(SThreadData& job, int32_t y, float a, float b);
    float InputAngle(const CStrokePoint& pt);
    int ReRender(CCanvas* pCanvas, CLayerNavs* pNavs);
    int ReRenderIndex(CLayerNavs* pNavs, const gCArray<CTabletPoint>& raw, int k, gCRect& dirty);
    void PlaceSamples(const gCArray<CTabletPoint>& a, int k);
    int TaperGaps();

    gCArray<SThreadData> m_aInkJobs;
};
