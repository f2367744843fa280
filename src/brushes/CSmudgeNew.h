#pragma once
#include "base/gCArray.h"
#include "brushes/CBlendingProfile.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "tools/CToolBase.h"

class CImNav16;

class CSmudgeCells;

// The smudging engine of the palette knife: it drags, softens and scatters
// paint already on the layer instead of laying new paint. Blend type 2
// carries a disc of picked-up paint along the path (soft), 3 blurs the paint
// under the disc (blur) and 4 moves small particles of paint to nearby
// random places (mix master). It renders each segment itself, in bands of
// rows on the thread pool, instead of the framework's cell painting. The
// factory never makes one: it is the base of the palette knife, which sets
// the per-segment inputs before every segment.
class CSmudgeNew : public CToolBase {
public:
    static constexpr int32_t kType = 4907;
    enum EBlendType : int32_t { kBlendSoft = 2, kBlendBlur = 3, kBlendMixMaster = 4 };
    // The carry-tile cell that holds no paint yet, as one little-endian word.
    static constexpr uint64_t kSentinel = 0x214FFFFF003476EFull;
    static constexpr uint32_t kSentinelSecondWord = 0x214FFFFFu;
    static constexpr int32_t kParticleMaskSide = 50;

    // One band of the soft blend's two passes.
    struct SSoftBlendThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rcCanvas;
        gCRect rcCarry;
        gCRPoint ptStep;
        float rRadius = 0;
        int32_t nFirstRow = 0;
        int32_t nEndRow = 0;
        int nResult = 0;
    };
    // What the blur's sample bands found, merged under the tool mutex.
    struct SChannelFlags {
        int32_t m_fTranslucent = 0;
        int32_t m_fAnyPaint = 0;
        int32_t m_fHeightVaries = 0;
        int32_t m_fValueAVaries = 0;
        int32_t m_fValueBVaries = 0;
        uint32_t m_nHeight = 0xFFFFFFFFu;
        uint32_t m_nValueA = 0xFFFFFFFFu;
        uint32_t m_nValueB = 0xFFFFFFFFu;
    };
    // One band of the blur's two passes.
    struct SBlurBlendThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rcCanvas;
        gCRect rcWork;
        SChannelFlags* pFlags = nullptr;
        int32_t nFirstRow = 0;
        int32_t nEndRow = 0;
        int nResult = 0;
    };
    // One band of one particle's sample and apply passes.
    struct SMixMasterThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rcSource;
        gCRect rcDest;
        gCRPoint ptDest;
        float rTurn = 0;
        CPaintCellMap::CPaintCellTileNav* pTileNav = nullptr;
        int32_t nFirstRow = 0;
        int32_t nEndRow = 0;
        int nResult = 0;
    };

    CSmudgeNew();
    // For a tool built on the engine, with its own type.
    explicit CSmudgeNew(int32_t type);
    ~CSmudgeNew() override = default;

    // The sentinel test of a carry-tile cell.
    static bool IsSentinel(const CPaintCell& cell)
    {
        return cell.m_nColour < 0x01000000u && cell.SecondWord() == kSentinelSecondWord;
    }
    static CPaintCell SentinelCell();
    // The Gaussian table at t (0..1), rounded to its entry.
    static float Gauss(float t);

    // --- Settings (the owner serves them; the engine has none of its own) ---
    void ResetTool() override;
    void SetupDerivedTool() override {}
    void LoadToolHead() override {}
    int SaveLocalToolData(gCStream&) override { return kErrNone; }
    int LoadLocalToolData(gCStream&, int64_t) override { return kErrNone; }
    int SetLocalToolProperty(int, float) override { return kErrNone; }
    float GetLocalToolProperty(int) override { return 0; }
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    float SizeLowLimit() override { return 3.0f; }
    float SizeHighLimit() override { return 150.0f; }
    float ToolAdvance(float pixelSize) override { return float(int32_t(pixelSize * 0.0625f + 1)); }
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return m_nBlendType == kBlendSoft ? 1 : 0; }
    // The knife disc's diameter in pixels, at least 3.
    float ToolPixelSize(const CTabletPoint& pt) override;
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    // --- Strokes ---
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    int ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs) override;
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;
    using CToolBase::ToolUpStrokeCompleted;

    // --- Blend types: 0 (or 2 from the mix master) or an error code ---
    int DoBlendTypeSoft(CLayerNavs* pNavs, gCRect& rect);
    int DoBlendTypeBlur(CLayerNavs* pNavs, gCRect& rect);
    int DoBlendTypeMixMaster(CLayerNavs* pNavs, gCRect& rect);
    int DoBlendTypeMixMasterSingleThread(CLayerNavs* pNavs, gCRect& rect);
    // The 50 x 50 particle mask for the segment's shape C and falloff F.
    static int BuildSubParticle(float rShape, float rFalloff);

    // --- Band entries ---
    void SoftBlendAccumChunk(SSoftBlendThreadData& job);
    void SoftBlendApplyChunk(SSoftBlendThreadData& job);
    void BlurBlendSampleChunk(SBlurBlendThreadData& job);
    void BlurBlendApplyChunk(SBlurBlendThreadData& job);
    void MixMasterSample(SMixMasterThreadData& job);
    void MixMasterApply(SMixMasterThreadData& job);

    // --- Shared working images (one set for the program) ---
    static CImage m_imBlurAR;
    static CImage m_imBlurGB;
    static CImage m_imBlurBumpShine;
    static CImage16 m_imBlurReflect;
    static CImage16 m_imParticleMask;

    // --- Fields ---
    int32_t m_nBlendType = kBlendSoft;
    float m_rLastPixelSize = 0;
    int32_t m_fResetCarryTile = 1;
    CPaintCellMap::CPaintCellTile m_CarryTile;
    // One particle's cells, sampled before any is written, and which of
    // them lay under a masking byte (those are not carried).
    CPaintCellMap::CPaintCellTile m_ParticleTile;
    CImage16 m_imParticleSkip;
    float m_rBlurAmount = 0.1f;
    float m_rSoftAmount = 0.2f;
    float m_rMixEdge = 1.0f;
    float m_rMixParticleSize = 0.5f;
    float m_rMixParticleShape = 0;
    float m_rMixParticleFalloff = 0.5f;
    float m_rMixTravel = 0.5f;
    gCArray<SSoftBlendThreadData> m_aSoftBlendThreadData;
    gCArray<SBlurBlendThreadData> m_aBlurBlendThreadData;
    gCArray<SMixMasterThreadData> m_aMixMasterThreadData;
    float m_rSegMixEdge = 1.0f;
    float m_rSegParticleSize = 0.5f;
    float m_rSegParticleShape = 0;
    float m_rSegParticleFalloff = 0.5f;
    float m_rSegTravel = 0.5f;
    float m_rSegToolSize = 0.5f;
    float m_rSegLoading = 1.0f;
    float m_rSegBlurAmount = 0.1f;
    float m_rSegSoftAmount = 0.2f;
    float m_rPrevSegLoading = 1.0f;
    // The smoothed point the current segment starts from.
    CStrokePoint m_ptSmudgePrevious;
    // The mixing model, looked up once rather than once a cell.
    const CBlendingProfile* m_pProfile = &CBlendingProfile::Shared();

private:
    // The mean loading of this and the previous segment.
    float MeanLoading() const { return (m_rSegLoading + m_rPrevSegLoading) * 0.5f; }
    float DiscRadius() { return ToolPixelSize(m_ptSegEnd.ToTablet()) * 0.5f; }
    // The first band's error, else 0.
    template <class TJob>
    static int BandResult(const gCArray<TJob>& jobs);
    int ProtectArea(CLayerNavs* pNavs, const gCRect& rect);
    int SoftStep(CLayerNavs* pNavs, gCRPoint ptStep, gCRPoint ptDir, float rRadius);
    // The mix master's random fraction 0..1 from the tool's generator.
    float RandomFraction();
    int MixMasterParticles(CLayerNavs* pNavs, gCRect& rect, bool fBanded);
    // Whether the destination cell lies inside both the particle and the
    // disc; its particle-local position and disc distance squared.
    bool TakesPart(int32_t x, int32_t y, gCRPoint ptDest, float& u, float& v, float& d2) const;
    int MixMasterParticle(CLayerNavs* pNavs, const gCRect& rcSource, const gCRect& rcDest, gCRPoint ptDest,
                          float rTurn, bool fBanded);
    // The jobs of the rows' bands, each of at least nMinBandRows rows;
    // fThreaded tells whether they are many enough, over enough cells
    // (nColumns a row), to go to the workers.
    template <class TJob>
    int SplitBands(gCArray<TJob>& jobs, const TJob& proto, int32_t nRows, int32_t nColumns, int32_t nMinBandRows,
                   bool& fThreaded);
    // Per-segment values the bands read.
    gCRPoint m_ptSoftDir;
    gCRPoint m_ptBlurCentre;
    float m_rBlurInvRadius = 0;
    float m_rLoadFactor = 0;
    float m_rDiscRadius = 0;
    float m_rParticleRadius = 0;
    gCRPoint m_ptDisc;
    const CSmudgeCells* m_pCells = nullptr;
    const CImNav16* m_pMaskNav = nullptr;
    CPaintCellMap::CPaintCellTileNav* m_pCarryNav = nullptr;
};
