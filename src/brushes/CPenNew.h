#pragma once
#include "base/CPixel.h"
#include "tools/CToolBase.h"

class gCStream;

// The felt pen, a marker. A cell painter: the framework sweeps its head
// along each segment and calls PutToSurface per covered cell on worker
// bands. Normal ink only darkens (a channel never gets lighter than the
// darker of the ink and what is under it), light inks are laid as a
// translucent mid-tone, the wet tip picks up a little of what it passes and
// is re-inked before every segment, wet ink floods the paper grain while
// drier ink catches its peaks. Opaque ink lays the ink colour itself.
class CPenNew : public CToolBase {
public:
    static constexpr int32_t kType = 4904;
    enum : int {
        kPropSoftness = int(3000000055u),
        kPropWetness = int(3000000056u),
        kPropOpaqueInk = int(3000000067u),
    };
    static constexpr int64_t kLocalDataBytes = 12;

    CPenNew();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;

    // --- Geometry ---
    void SetupDerivedTool() override;
    float SizeLowLimit() override { return 0.0f; }
    float SizeHighLimit() override { return 50.0f; }
    float ToolAdvance(float pixelSize) override { return 1 + 0.125f * pixelSize; }
    float StartSegmentAspect() override { return 2.0f; }
    float EndSegmentAspect() override { return 2.0f; }
    float ToolPixelSize(const CTabletPoint& pt) override;
    void CalcInputEffectsBeforeStrokeSegment() override;

    // --- Painting ---
    void LoadToolHead() override;
    int NeedsMixFromSurface() override { return 1; }
    void MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k) override;
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;

    // --- Settings ---
    float m_rWetness = 0.5f;
    float m_rSoftness = 0.5f;
    int32_t m_fOpaqueInk = 0;

    // --- Stroke and segment values ---
    CPixel m_InkColour{0};
    float m_rPixelSize = 0;
    float m_rSegSoftness = 0.5f;
    float m_rSegWetness = 0.5f;
    // The current metallic setting, read when the head is loaded.
    uint32_t m_nMetal = 0;

private:
    // The segment values as used: script-set values clamped to 0..1.
    float Wetness() const;
    float Softness() const;
    uint32_t InkChannel(uint32_t head, uint32_t under) const;
};
