#pragma once
#include "brushes/CBlendingProfile.h"
#include "tools/CToolBase.h"

class gCStream;

// The paint roller: a wide band of flat paint, thin in the middle with
// ridges of thick paint at both edges and faint streaks along the stroke.
// The roller carries a supply of paint from stroke to stroke, picks wet
// paint up from the canvas and skips the grain's valleys when nearly dry.
// A cell painter on the framework's stroke machinery.
class CPaintRoller : public CToolBase {
public:
    static constexpr int32_t kType = 4915;
    // Setting ids (also the string ids of their labels).
    enum : int {
        kPropThinning = int(3000000053u),
        kPropPaintLoad = int(3000000054u),
        kPropAutoClean = int(3000000063u),
    };
    // Bytes of a complete local data block.
    static constexpr int64_t kLocalDataBytes = 8;

    CPaintRoller();

    // --- Settings ---
    void ResetTool() override;
    int AutoCleanable() const override { return 1; }
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;

    // --- Geometry ---
    void SetupDerivedTool() override;
    float SizeLowLimit() override { return 3.0f; }
    float SizeHighLimit() override { return 400.0f; }
    float ToolAdvance(float pixelSize) override { return 1 + 0.125f * pixelSize; }
    float SingleDabAspect() override { return 0.2f; }
    float ExceptionSegmentAspect() override { return 0.4f; }
    float StartSegmentAspect() override { return 0.4f; }
    void CalcInputEffectsBeforeStrokeSegment() override;
    float ToolPixelSize(const CTabletPoint& pt) override;

    // --- Painting ---
    void LoadToolHead() override;
    int NeedsMixFromSurface() override { return 1; }
    void MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k) override;
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;

    // --- Settings (see the setting ids) ---
    float m_rPaintLoad = 0.5f;
    float m_rThinning = 0.5f;

    // --- Per-segment state ---
    float m_rSegmentThinning = 0.5f;
    float m_rEffectiveSize = 0.5f;
    float m_rStreakScale = 710 * 0.5f + 2840;
    // The mixing model, looked up once rather than once a cell.
    const CBlendingProfile* m_pProfile = &CBlendingProfile::Shared();

private:
    void EffectiveSize();
    // One 16-bit streak noise at (x, y), 16.16, read without stepping the
    // generator; the x of every noise is offset by the stroke's noise x.
    float Streak(int32_t x, int32_t y) const;
    float RaggedAmount(float u, float v, float width, float amount) const;
    // Wet canvas paint W3 (a third of its height, 8.8) into the head cell.
    void PickUp(const CPaintCell& s, CHeadCell& h, float f, int64_t L, int64_t W3, int32_t P);
    // The cell's paint worn away beyond its height, once it is flat.
    static void WearFlatCell(CPaintCell& cell, uint32_t x);
};
