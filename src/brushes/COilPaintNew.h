#pragma once
#include "brushes/CBlendingProfile.h"
#include "brushes/COilRow.h"
#include "tools/CToolBase.h"

class gCStream;

// The oil brush: a loaded bristle head that lays thick wet paint, piles it
// in ridges along the stroke's edges, streaks it with bristle noise, runs
// out along the stroke and picks up wet paint from the canvas. A cell
// painter: the framework drives the stroke and calls PutToSurface per
// covered cell on worker bands, which only reads the brush and its head.
class COilPaintNew : public CToolBase {
public:
    static constexpr int32_t kType = 4900;
    // Setting ids (also the string ids of their labels).
    enum : int {
        kPropThinning = int(3000000053u),
        kPropPaintLoad = int(3000000054u),
        kPropAutoClean = int(3000000063u),
        kPropDryPaint = int(3000000064u),
        kPropHeadAspect = int(3000000072u),
        kPropHeadAngle = int(3000000073u),
        kPropFullSizeStart = int(3000000074u),
        kPropBristleTexture = 150158,
        kPropShine = 155591,
        kPropPaintBody = 155976,
    };
    // Data ids of the mixing model that the brush answers for the framework.
    static constexpr int kIdMixingTable = int(0xFF00114A);
    static constexpr int kIdMixingMode = int(0xFF00114B);
    // Bytes of a complete local data block.
    static constexpr int64_t kLocalDataBytes = 36;

    COilPaintNew();

    // --- Settings ---
    void ResetTool() override;
    int AutoCleanable() const override { return 1; }
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    // The settings the settings pane offers, the size among them.
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int SaveLocalToolData(gCStream& stream) override;
    // Reads a block of nLength bytes: later fields only while bytes remain.
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int ProcessData(int id, const void* data, int64_t size, int set) override;

    // --- Geometry ---
    void SetupDerivedTool() override;
    float SizeLowLimit() override { return 1.6f; }
    float SizeHighLimit() override { return 120.0f; }
    float ToolAdvance(float pixelSize) override { return pixelSize / 10 + 0.6f; }
    float SingleDabAspect() override { return m_rHeadAspect; }
    float EndSegmentAspect() override { return 2 * m_rHeadAspect + (m_fFullSizeStart ? 0.3f : 0.0f); }
    float CalcLockedRotation() override { return m_rHeadAngle; }
    void CalcInputEffectsBeforeStrokeSegment() override;
    float ToolPixelSize(const CTabletPoint& pt) override;
    float StandardToolPixelSize(const CTabletPoint&) override { return 1.6f + 118.4f * 0.8f * m_rSize; }
    float CursorSize(const CTabletPoint& pt) override { return PressureSize(pt); }
    float SingleDabSize(const CTabletPoint& pt) override { return PressureSize(pt); }

    // --- Painting ---
    void LoadToolHead() override;
    int NeedsMixFromSurface() override { return 1; }
    void MixFromSurface(CLayerNavs* pNavs) override;
    void MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k) override;
    void MixHeadFromSurface(const CPaintCell* pSurface, const uint8_t* pOn) override;
    // The pick-up of head cells first .. first + n - 1 of pHead from their
    // surface samples (none where pOn is 0): the numbers several cells at
    // a time where the processor allows, equal bit for bit to the
    // cell-by-cell PickUpRowScalar.
    void PickUpRow(const CPaintCell* pSurface, const uint8_t* pOn, CHeadCell* pHead, int32_t first, int32_t n);
    void PickUpRowScalar(const CPaintCell* pSurface, const uint8_t* pOn, CHeadCell* pHead, int32_t first,
                         int32_t n);
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;
    void PutToSurfaceRun(const CSegmentRaster::SCellRun& run) override;

    // What a segment's pick-up shares across its head cells.
    struct SPickUpRow {
        float L = 0, P = 0;
        float body = 0;  // 0.75 body + thinning
        float cap = 0;   // the most paint a cell releases
        float drain = 0; // 2 thinning - 1 above one half, else 0
        float st = 0;    // the bristle texture's share above one half
        float stDen = 1;
        bool fDry = false;
    };
    // The numbers of one head cell's pick-up: the paint it releases, the load
    // it keeps, its pick-up alphas, the surface's wet paint and the load it had.
    struct SPickUp {
        int32_t rel = 0, nLoad = 0, eA = 0, eB = 0, wet = 0, ld = 0;
        float f = 0;
    };

    // --- Settings (see the setting ids) ---
    float m_rThinning = 0.25f;
    float m_rPaintLoad = 0.5f;
    int32_t m_fDryPaint = 0;
    int32_t m_fFullSizeStart = 0;
    float m_rHeadAspect = 1.0f;
    float m_rHeadAngle = 0;
    float m_rBristleTexture = 0.5f;
    float m_rPaintBody = 0;
    float m_rShine = 0.98f;
    float m_rBristleScale = 28400 + 7100 * 0.5f;

    // --- Per-segment state ---
    float m_rSegAspect = 1.0f;
    float m_rSegAngle = 0;
    float m_rSegThinning = 0.25f;
    float m_rPrevAngle = 0;
    float m_rPrevThinning = -2.0f;
    float m_rSizeAngle = 0;
    float m_rAcross = 0;
    int32_t m_nAcrossSegment = -1;
    // The mixing model, looked up once rather than once a cell.
    const CBlendingProfile* m_pProfile = &CBlendingProfile::Shared();


private:
    float UnitSize() const { return m_rSize < 1 ? m_rSize : 1.0f; }
    float PressureSize(const CTabletPoint& pt) const;
    float InputAngle(const CStrokePoint& pt) const;
    float SmoothAngle(float angle, float previous) const;
    // The loaded colour, faded by thinning above one half (fade 0.95 or 0.9).
    CPixel ThinnedColour(float fade);
    uint32_t Noise(int32_t x, int32_t y) const;
    // The bristle noise of head cell k, 0..1, for the pick-up.
    float BristleNoise(int k);
    // The ragged edges of starts, ends and single dabs: the amount, and
    // the paint height for a single dab.
    float RaggedAmount(float u, float v, float width, float amount, uint32_t& height) const;
    // Where across the head a cell at (u, v) reads its paint.
    float HeadAcross(float u, float v) const;
    // The head's paint hc, with the profile's amount, laid into the cell.
    void LayPaint(CPaintCell& cell, const CPaintCell& hc, float amount, int paper, float u, float v, float width,
                  uint32_t coverage) const;
    // What the segment's cells share as they take paint.
    SOilRow RowValues() const;
    // The mark worked out for the head's paint hc at the amount laid into
    // the cell, all but the paint's blend: its height, its gloss and a runny
    // cell's alpha.
    void LayMark(CPaintCell& cell, const CPaintCell& hc, float amount, uint32_t coverage, const SOilMark& mark) const;
    float DabAmount(float u, float v, float width, float amount, uint32_t& height) const;
    SPickUpRow PickUpRowValues() const;
    SPickUp PickUpValues(const SPickUpRow& row, const CPaintCell* pSurface, const CHeadCell& h, int k, float n) const;
    // The head cell's height, load and colour after the pick-up's numbers.
    void FinishPickUp(const CPaintCell* pSurface, CHeadCell& h, int k, const SPickUp& v);
    // What a head cell takes from the surface: the paint its colour is
    // blended with (alpha 0: none), whether and by how much its materials
    // step toward the surface's, and the head's alpha before.
    struct SHeadMix {
        CPixel paint = CPixel(0);
        uint32_t k = 0;
        bool fStep = false;
        uint32_t ao = 0;
    };
    // FinishPickUp in two halves around the colour's blend: the height, the
    // load and the paint to take in; then the materials and the head's alpha.
    SHeadMix BeginPickUp(const CPaintCell* pSurface, CHeadCell& h, const SPickUp& v) const;
    void EndPickUp(const CPaintCell& s, CHeadCell& h, int k, const SPickUp& v, const SHeadMix& mix);
    SHeadMix PickUpPaint(const CPaintCell& s, const CHeadCell& h, int32_t wet, int32_t ld, int32_t eA,
                         float rThin) const;
    void SettleHeadAlpha(const CPaintCell& s, CHeadCell& h, uint32_t ao, int32_t rel, int32_t n, int32_t eA,
                         int32_t eB, float f, float d0, bool fDryBrush);

    // The bristle noise of the head cells, valid where its generation is
    // the current one, and what the current generation was made for.
    float m_aNoise[kHeadCells] = {};
    uint32_t m_aNoiseGeneration[kHeadCells] = {};
    uint32_t m_nNoiseGeneration = 1;
    int32_t m_nNoiseX = 0;
    float m_rNoiseScale = -1;
    uint32_t m_nNoiseSeed = 0;
};
