#pragma once
#include "tools/CToolBase.h"

class gCStream;

// The gloop pen: thick, glossy blobs of gel. Every generated point adds a
// soft round dab into the stroke's transit coverage, so overlapping dabs
// grow one smooth field; the layer shows and at pen-up merges that field
// through a threshold curve (nothing below the threshold, a rim rising to
// full opacity, a slightly clear core), so dabs flow together into one gel
// shape with a defined edge. Dabs are laid in bands on worker threads.
class CGloopPen : public CToolBase {
public:
    static constexpr int32_t kType = 4918;
    enum : int {
        kPropBlendMode = int(3000000071u),
        kPropOpacity = int(3000000101u),
        kPropRamp = int(3000000077u),
        kPropPlateau = int(3000000078u),
        kPropFall = int(3000000079u),
        kPropCore = int(3000000080u),
    };
    static constexpr int32_t kGelBlendMode = 27;
    static constexpr int64_t kLocalDataBytes = 28;
    // The thinnest dab: a pen lying flat would stretch it without bound.
    static constexpr float kMinTilt = 0.05f;

    // One band of a dab's rows.
    struct SThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rect;
        int32_t nFirstRow = 0; // from the rectangle's top
        int32_t nEndRow = 0;   // exclusive
        float rRadius = 0;
        float rSin = 0;
        float rCos = 1;
        float rTilt = 1;
        float rAmount = 0;
        int nResult = 0;
    };

    CGloopPen();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;

    // --- Geometry ---
    void SetupDerivedTool() override {}
    void LoadToolHead() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 150.0f; }
    float ToolAdvance(float pixelSize) override { return 1 + 0.0625f * pixelSize; }
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return 0; }
    float ToolPixelSize(const CTabletPoint& pt) override;
    void CalcInputEffectsBeforeStrokeSegment() override;

    // --- Painting ---
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;
    // Rows [first, end) of the dab: 0, or 5 when a tile could not be had.
    int StrokeMainChunk(const SThreadData& job);

    float m_rLastPixelSize = 0;
    float m_rFlow = 0;
    gCRPoint m_ptLastDab;
    gCRPoint m_ptDab;

private:
    void SetGelBlend();
    gCRect DabBox(float r, float sn, float cs, float T) const;
    int RunBands(const SThreadData& proto);

    gCArray<SThreadData> m_aThreadData;
};
