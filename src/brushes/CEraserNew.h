#pragma once
#include "tools/CToolBase.h"

class gCStream;

// The eraser: wears paint down cell by cell, its height first and, once a
// cell is flat, its alpha and materials, so thick paint takes longer to
// erase than a thin wash. The colour's red, green and blue never change. A
// cell painter with a soft bell-shaped head whose shoulders the softness
// setting raises.
class CEraserNew : public CToolBase {
public:
    static constexpr int32_t kType = 4906;
    // Setting id (also the string id of its label).
    static constexpr int kPropSoftness = int(3000000055u);
    // Bytes of a complete local data block.
    static constexpr int64_t kLocalDataBytes = 4;

    CEraserNew();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;

    // --- Geometry ---
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 100.0f; }
    float ToolAdvance(float pixelSize) override { return pixelSize / 12 + 1; }
    void CalcInputEffectsBeforeStrokeSegment() override;
    float ToolPixelSize(const CTabletPoint& pt) override;

    // --- Painting ---
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;
    int RenderSegment(CLayerNavs* pNavs, gCRect& rect) override;

    float m_rSoftness = 0.5f;
    // --- Per-segment state ---
    float m_rSegSoftness = -1.0f;
    float m_rSegStrength = 0.5f;

private:
    void BuildProfile(float softness);
    float EraseAmount(float u, float v, float vpos, float width) const;
};
