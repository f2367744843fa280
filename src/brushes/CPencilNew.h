#pragma once
#include "tools/CToolBase.h"

class gCStream;

// The pencil, two ways. Shaded (precise off): a graphite line through the
// framework's segment renderer, cell by cell, whose cross-section changes
// with pen tilt so a tilted pen shades a broad one-sided band; it catches on
// the paper grain by pressure, is broken up by an optional turbulence
// texture and flattens thick paint. Precise: a hard round line stamped
// point by point into the stroke's transit coverage, keeping the maximum.
class CPencilNew : public CToolBase {
public:
    static constexpr int32_t kType = 4901;
    enum : int {
        kPropSoftness = int(3000000055u),
        kPropTilt = int(3000000057u),
        kPropPrecise = int(3000000095u),
        kPropNoiseAmount = int(3000000664u),
        kPropNoiseSize = int(3000000665u),
    };
    // UI data: the settings pane rebuilds its list.
    static constexpr int kIdSettingsListChanged = int(0xFF00107C);
    static constexpr int64_t kLocalDataBytes = 28;

    CPencilNew();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;

    // --- Geometry ---
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 2.0f; }
    float SizeHighLimit() override { return 8.0f; }
    int NeedsPreciseUVAdvance() override { return 1; }
    int ContinuousFlow() override { return m_fPrecise; }
    int ContinuousFlowRegulation() override { return 1; }
    float StartSegmentAspect() override { return 0.6f; }
    float EndSegmentAspect() override { return 0.6f; }
    float ToolAdvance(float pixelSize) override;
    float ToolPixelSize(const CTabletPoint& pt) override;
    void CalcInputEffectsBeforeStrokeSegment() override;

    // --- Painting ---
    void LoadToolHead() override;
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect, int fAreaOnly, int fProtect) override;
    int RenderSegment(CLayerNavs* pNavs, gCRect& rect) override;
    int ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs) override;
    using CToolBase::ToolUpStrokeCompleted;
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;
    // The graphite's cross-section at (u along, v across), 0..1.
    float GetHeadProfile(float u, float v) const;

    // --- Settings ---
    float m_rTilt = 0;
    float m_rSoftness = 0.5f;
    int32_t m_fPrecise = 0;
    float m_rNoiseAmount = 0;
    float m_rNoiseSize = 0.5f;

    // --- Stroke and segment values ---
    float m_rPixelSize = 0;
    int32_t m_fShading = 0;
    float m_rSegSoftness = 0.5f;
    float m_rSegTilt = 0;
    // Read when the stroke starts: the colour and metallic value.
    CPixel m_Colour{0xFF000000u};
    uint32_t m_nMetal = 0;
    gCRPoint m_ptLastPos;

private:
    bool StartsShading() const;
    // A framework segment whose direction state is kept, so that a tilted
    // pencil shades on the same side whatever the stroke's direction.
    template <class F> int ShadingSegment(F segment);
    int StampPrecise(CLayerNavs* pNavs, gCRect& rect, int fAreaOnly, int fProtect);
    // The cross-section with the stroke's ends and a single dab shaped.
    float Coverage(float u, float v) const;
};
