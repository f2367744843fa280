#pragma once
#include "brushes/CBlendingProfile.h"
#include "brushes/CCrayonRow.h"
#include "tools/CToolBase.h"

class gCStream;

// The crayon: waxy colour that catches the peaks of the paper grain and of
// dry paint, scrapes thick paint down and never leaves paint wet. Tilting
// the pen paints with the crayon's side; the chalk style lays colour
// gamma-correctly with a dusty sparkle and picks nothing up. A cell painter:
// PutToSurface runs on worker bands and only reads the crayon's segment
// state, which the driving thread sets before each cell pass.
class CCrayonNew : public CToolBase {
public:
    static constexpr int32_t kType = 4902;
    // Setting ids (also the string ids of their labels).
    enum : int {
        kPropChalkMode = 4903,
        kPropSharpness = int(3000000055u),
        kPropTilt = int(3000000057u),
        kPropNoiseAmount = int(3000000664u),
        kPropNoiseSize = int(3000000665u),
    };
    // The text list of the two style names.
    static constexpr int kStyleNames = 150130;
    // Bytes of a complete local data block.
    static constexpr int64_t kLocalDataBytes = 16;

    CCrayonNew();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int SaveLocalToolData(gCStream& stream) override;
    // Reads a block of nLength bytes: the style and texture only while bytes remain.
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;

    // --- Geometry ---
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 2.5f; }
    float SizeHighLimit() override { return 75.0f; }
    float ToolAdvance(float pixelSize) override { return 0.125f * pixelSize + 1.6f; }
    float StartSegmentAspect() override { return 2.0f; }
    float EndSegmentAspect() override { return 2.0f; }
    int NeedsPreciseUVAdvance() override { return 1; }
    void CalcInputEffectsBeforeStrokeSegment() override;
    float ToolPixelSize(const CTabletPoint& pt) override;
    // The crayon's cross-section at (u along, v across), leaning with the tilt.
    float GetHeadProfile(float u, float v) const;

    // --- Painting ---
    void LoadToolHead() override;
    int NeedsMixFromSurface() override { return m_fChalkMode ? 0 : 1; }
    void MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k) override;
    // Every head cell's pick-up with the segment's values looked up once.
    void MixHeadFromSurface(const CPaintCell* pSurface, const uint8_t* pOn) override;
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;
    // The run's head cells a stretch at a time, each cell laid as
    // PutToSurface lays it.
    void PutToSurfaceRun(const CSegmentRaster::SCellRun& run) override;

    // --- Settings (see the setting ids) ---
    float m_rSharpness = 0.5f;
    int32_t m_fChalkMode = 0;
    float m_rNoiseAmount = 0;
    float m_rNoiseSize = 0.5f;

    // --- Per-segment state ---
    float m_rSegSharpness = 0.5f;
    float m_rTiltFactor = 0;
    float m_rProfileSize = -1.0f;
    float m_rDirAngle = 0;      // this segment's, radians
    float m_rPrevDirAngle = 0;  // the previous segment's, within pi of it
    int32_t m_nTextureRow = 0;  // the texture's offset across strokes
    // The mixing model, looked up once rather than once a cell.
    const CBlendingProfile* m_pProfile = &CBlendingProfile::Shared();

private:
    void BuildProfile(float size);
    // Where the head is read across the stroke at v across the segment.
    float HeadAcross(float v) const { return m_fReversed ? 1 - v : v; }
    // What this segment's cells share for the profile and the marks.
    SCrayonRow RowValues() const;
    // The sine that picks the leaning side at u along: 1 for an upright pen.
    float Sigma(float u) const;
    bool Upright() const { return (m_ptSegStart.tilt + m_ptSegEnd.tilt) / 2 > 0.999f; }
    // The amount of colour at (u along, v across) before the head's alpha.
    float AmountAt(const SCrayonRow& row, float u, float v, float width) const;
    // The amounts of n run cells from the first: the profile a vector at a
    // time for a main segment without texture, else cell by cell.
    void Amounts(const SCrayonRow& row, const CSegmentRaster::SCellRun& run, int32_t first, int32_t n,
                 float* pAmount) const;
    // The head cell hc laid into the cell at (u along, v across) with the
    // mark found for it; mixed, when given, is the profile's Blend of the
    // cell's colour with the paint.
    void LayMark(CPaintCell& cell, const CPaintCell& hc, SCrayonMark mark, float u, float v, const CPixel* pMixed) const;
    // What every head cell's pick-up in a segment shares.
    struct SPickUp {
        float P = 0, P5 = 0;
        uint32_t nSurfaceShare = 0;
        CPixel colour;
        uint32_t nMetal = 0;
    };
    SPickUp PickUpValues();
    void PickUpCell(const SPickUp& pick, const CPaintCell& surface, CHeadCell& h, int k) const;
    float RaggedAmount(float u, float v, float prof) const;
    float Textured(float u, float v, float width, float a) const;
    // A 16-bit chalk sparkle for the cell at (u, v) of this segment, the
    // same whichever band paints it.
    uint32_t Sparkle(float u, float v) const;
};
