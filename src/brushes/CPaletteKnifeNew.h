#pragma once
#include "brushes/CSmudgeNew.h"

class gCStream;

// The palette knife. Knife types 0 and 1 are blades that scrape and spread
// wet paint cell by cell through the framework's head (type 1 with a
// one-sided profile); types 2, 3 and 4 hand their strokes to the smudge
// engine's soft, blur and mix master blends.
class CPaletteKnifeNew : public CSmudgeNew {
public:
    static constexpr int32_t kType = 4905;
    // Setting ids (also the string ids of their labels).
    enum : int {
        kPropKnifeType = int(3000000096u),
        kPropBlurAmount = int(3000000055u),
        kPropSoftAmount = int(3000000097u),
        kPropMixEdge = int(3000000090u),
        kPropParticleSize = int(3000000091u),
        kPropParticleShape = int(3000000092u),
        kPropParticleFalloff = int(3000000093u),
        kPropTravel = int(3000000094u),
        kPropPaintLoad = int(3000000054u),
        kPropAutoClean = int(3000000063u),
        kPropRotationLock = int(3000000637u),
        kPropLockedAngle = int(3000000073u),
    };
    // User interface data: the settings pane rebuilds its controls; the
    // auto-clean state.
    static constexpr int kIdRebuildSettings = int(0xFF00107Cu);
    static constexpr int kIdAutoCleanState = int(0xFF000012u);
    // Paint symmetry on/off, kind and segment count.
    static constexpr int kIdSymmetryOn = int(0xFF001187u);
    static constexpr int kIdSymmetryCount = int(0xFF001189u);
    // The text lists of the knife types' names and pictures.
    static constexpr int kKnifeTypeNames = 50130;
    static constexpr int kKnifeTypePictures = 50135;
    // Bytes of a complete local data block.
    static constexpr int64_t kLocalDataBytes = 48;

    CPaletteKnifeNew();

    // --- Settings ---
    void ResetTool() override;
    int AutoCleanable() const override { return Blade() ? 1 : 0; }
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;

    // --- Geometry by knife type ---
    void SetupDerivedTool() override;
    void CalcInputEffectsBeforeStrokeSegment() override;
    float CalcLockedRotation() override;
    float ToolPixelSize(const CTabletPoint& pt) override;
    float SizeLowLimit() override { return Blade() ? 4.0f : 3.0f; }
    float SizeHighLimit() override { return Blade() ? 120.0f : 150.0f; }
    float SingleDabAspect() override { return Blade() ? 0.05f : 1.0f; }
    float ExceptionSegmentAspect() override { return Blade() ? 0.1f : 1.0f; }
    float StartSegmentAspect() override { return Blade() ? 0.1f : 1.0f; }
    float EndSegmentAspect() override { return Blade() ? 0.1f : 1.0f; }
    float DirectionSmoothing() override { return Blade() ? 5.0f : 3.0f; }
    float ToolAdvance(float pixelSize) override;
    int ContinuousFlow() override { return Blade() ? 0 : 1; }
    int ContinuousFlowRegulation() override { return m_nBlendType == kBlendSoft ? 1 : 0; }
    float SingleDabRotation(const CTabletPoint& pt) override { return CursorRotation(pt); }

    // --- Painting (types 0 and 1) ---
    void LoadToolHead() override;
    int NeedsMixFromSurface() override { return Blade() ? 1 : 0; }
    void MixCellFromSurface(const CPaintCell* pSurface, CHeadCell* pHead, int k) override;
    void PutToSurface(CPaintCell& cell, int paper, const gCRPoint& vu, float width, uint32_t coverage) override;

    // --- Strokes: the blade's through the framework, the rest the engine's ---
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    using CSmudgeNew::StrokeEnd;
    using CSmudgeNew::StrokeMain;
    using CSmudgeNew::StrokeStart;

    // The knife type stored for a value set by id: rounded, then 0..4.
    static int32_t KnifeTypeOf(float value);

    // --- Fields ---
    float m_rPaintLoad = 0;
    float m_rHeadBuiltSize = -1.0f;
    int32_t m_nHeadBuiltType = 0;
    float m_rSmoothedRotation = 0;
    int32_t m_fRebuildHead = 0;
    float m_rLockedAngle = 0;

private:
    bool Blade() const { return m_nBlendType < kBlendSoft; }
    // A paint-symmetry copy that paints mirrored.
    bool MirrorCopy() const;
    // The release values of the symmetric profile for the size, centred on c.
    void BuildReleases(float rSize, float c);
    float ScaledInput(EInputType kind, unsigned id, float x, float p) const;
    // The edge shaping of the stroke's starts, ends, turns and single dabs.
    float EdgeAmount(float u, float v, float width, float m) const;
    uint32_t Noise(int32_t x, int32_t y) const;
};
