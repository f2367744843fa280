#pragma once
#include "base/CPixel.h"
#include "tools/CToolBase.h"
#include <array>

class gCStream;
class CMaskTileCopy;
class CPaintCellMap;
class CPaperGrain;

// The glitter tool: while the pen is down it sprays tiny flakes around the
// pen, each a flat square or disc or a raised bead with its own position,
// angle and tilt, so that the lit render makes single flakes catch the
// light. Flakes are dry paint with the current metallic value, in the
// current colour varied per flake. Pressure sets the density, tilt squashes
// and skews the spray. Every generated point sprays one burst on the
// stroke's thread, straight into the layer's cells.
class CGlitterGun : public CToolBase {
public:
    static constexpr int32_t kType = kTypeGlitter;
    enum : int {
        kPropFlakeSize = int(3000000060u),
        kPropFlakeShape = int(3000000061u),
        kPropColourVariation = int(3000000062u),
        kPropSquash = int(3000000057u),
    };
    enum EShape : int32_t { kSquare = 0, kRound = 1, kBead = 2, kCrinkled = 3, kMixed = 4 };
    static constexpr int64_t kLocalDataBytes = 16;
    // The thinnest spray: a pen lying flat would stretch it without bound.
    static constexpr float kMinAspect = 0.05f;

    // One flake about to be painted: its centre, frame (a, b) = (sin, cos)
    // of its angle, half-width, corner heights and the grain under them.
    struct SFlake {
        gCRPoint ptCentre;
        float a = 0;
        float b = 1;
        float s = 1.6f;
        std::array<gCRPoint, 4> aCorners;
        std::array<int32_t, 4> aZ{};
        int32_t nGrainMax = 0;
        int32_t nShape = kSquare;
        uint32_t nR1 = 0;
        uint32_t nR2 = 0;
        CPixel colour{0};
        gCRect rcPixels;
    };

    // What every flake of one burst paints with.
    struct SBurst {
        CLayerNavs* pNavs = nullptr;
        gCRect rcWork;
        CMaskTileCopy* pMaskCopy = nullptr;
        const CPaperGrain* pGrain = nullptr;
        int32_t nMetallic = 0;
        bool fLocked = false;
    };

    CGlitterGun();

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
    float SizeLowLimit() override { return 5.0f; }
    float SizeHighLimit() override { return 140.0f; }
    float ToolAdvance(float pixelSize) override { return 1 + 0.0625f * pixelSize; }
    int ContinuousFlow() override { return 1; }
    float ToolPixelSize(const CTabletPoint& pt) override;
    void CalcInputEffectsBeforeStrokeSegment() override;
    float CursorRotation(const CTabletPoint& pt) const override;
    // The squash of the spray for the point's own tilt.
    float CursorTilt(const CTabletPoint& pt) const;

    // --- Painting ---
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;

    // The squash factor (aspect) of the spray at average tilt T, kept
    // within kMinAspect..1.
    float Aspect(float T) const;
    // One draw of the stroke's random generator: the word z XOR w.
    static uint32_t Draw(uint32_t state[2]);

    // --- Settings (see the setting ids) ---
    float m_rTiltLimit = 0;
    float m_rFlakeSize = 0.25f;
    float m_rColourVariation = 0;
    int32_t m_nFlakeShape = kSquare;

    // --- Per segment, after the input effects ---
    float m_rSegmentFlakeSize = 0.25f;
    float m_rSegmentColourVariation = 0;
    float m_rSegmentWeight = 0.5f;

    gCRPoint m_ptLastSpray;
    gCRPoint m_ptSpray;

protected:
    // The flake of an accepted candidate (its angle and corner heights):
    // false when it is dropped.
    bool BuildFlake(CLayerNavs* pNavs, const CPaperGrain& grain, gCRPoint ptCentre, float s, SFlake& flake);

private:
    void TiltFlake(SFlake& flake) const;
    void VaryColour(SFlake& flake);
    // Paints the flake's pixels: 0, or 5 when a tile could not be had.
    int PaintFlake(const SBurst& burst, const SFlake& flake);
    // The corners' pixel box within the working rectangle; empty when none.
    static gCRect PixelBox(const SFlake& flake, const gCRect& rcWork);
    // The height of the layer's cell, 0 where no tile exists (none is made).
    static int32_t HeightAt(const CPaintCellMap& map, int32_t x, int32_t y);
    // Merges the grown pixel box into the burst's rectangle and saves it for undo.
    int Protect(CLayerNavs* pNavs, const gCRect& rcPixels, gCRect& rcBurst);
};
