#pragma once
#include "base/gCArray.h"
#include "brushes/CBlendingProfile.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "raster/CImage16.h"
#include "tools/CToolBase.h"

class CImNav16;
class CSmudgeCells;
class gCStream;

// The watercolour brush. Every segment is one round dab that the brush
// renders itself over a private 80 x 80 workspace: a paint well holding the
// paint the brush carries and a diffuse map saying how far this dab's water
// spreads. Wet paint on the canvas lets the water seep outward ring by ring,
// the brush picks wet canvas paint up into its well, and the dab lays the
// well's paint down with a soft rim, darkened edges and paper grain. In
// transit mode it paints coverage only and leaves the colour to the stroke's
// merge at pen-up.
class CWaterColour : public CToolBase {
public:
    static constexpr int32_t kType = 4916;
    enum : int {
        kPropThinning = int(3000000053u),
        kPropPaintLoad = int(3000000054u),
        kPropAutoClean = int(3000000063u),
        kPropTransit = int(3000000064u),
        kPropPickup = int(3000000070u),
        kPropPlainDab = int(3000000089u),
    };
    // The watercolour layer blend the stroke's merge goes through.
    static constexpr int32_t kLayerBlendWaterColour = 27;
    // UI data: the settings pane rebuilds its list.
    static constexpr int kIdSettingsListChanged = int(0xFF00107C);
    static constexpr int64_t kLocalDataBytes = 20;
    // The workspace: its side, and the cell the dab centre sits on.
    static constexpr int32_t kWell = 80;
    static constexpr int32_t kCentre = 40;
    // Dabs up to this many pixels map one to one onto the workspace.
    static constexpr int32_t kDirectExtent = 78;

    // The four sides of the seepage square, all set before the first ring;
    // a side whose line found nothing wet any more is cleared.
    struct SSideFlags {
        int32_t m_fTop = 1;
        int32_t m_fBottom = 1;
        int32_t m_fLeft = 1;
        int32_t m_fRight = 1;
        bool Any() const { return m_fTop || m_fBottom || m_fLeft || m_fRight; }
    };
    // One band of the sampling or deposition pass (rows relative to the
    // dab rectangle).
    struct SBlobThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rcDab;
        float rPixelSize = 0;
        int32_t nFirstRow = 0;
        int32_t nRowCount = 0;
        int nResult = 0;
    };
    // One band of a well blur pass: rows (horizontal) or columns (vertical)
    // of the well rectangle, relative to it.
    struct SBlurWellThreadData {
        gCRect rcWell;
        int32_t nFirst = 0;
        int32_t nCount = 0;
        int32_t fVertical = 0;
        int nResult = 0;
    };

    // The shape of the deposit at one pixel: its strength a, the edge
    // darkening and the rim falloff e.
    struct SShape {
        float a = 1, rDarken = 0, e = 1;
    };

    // The geometry of one dab, as both passes read it.
    struct SDab {
        float cx = 0, cy = 0;        // centre
        int32_t rcx = 0, rcy = 0;    // rounded centre
        float m = 0;                 // pixel size
        float r = 0, ri = 0;         // radius and inner radius
        int32_t t = 0, t78 = 0, half = 0;
        gCRect rcDab;                // on the canvas, clamped
        gCRect rcSeep;               // of the workspace
        gCRect rcSample;             // of the workspace
        uint32_t k = 65536;          // fade along the stroke
        int32_t aGrain[2] = {0, 0};  // this dab's paper range
        // The unrounded workspace position of a canvas column or row.
        float WellX(int32_t x) const { return kCentre + float(x - rcx) * float(t78) / float(t); }
        float WellY(int32_t y) const { return kCentre + float(y - rcy) * float(t78) / float(t); }
        bool Scaled() const { return t > kDirectExtent; }
    };

    CWaterColour();
    ~CWaterColour() override = default;

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    void CalcInputEffectsBeforeStrokeSegment() override;

    // --- Geometry ---
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 3.0f; }
    float SizeHighLimit() override { return 120.0f; }
    float ToolAdvance(float pixelSize) override { return pixelSize / 20.0f + 0.1f; }
    float SingleDabAspect() override { return 1.0f; }
    float ToolPixelSize(const CTabletPoint& pt) override;
    int NeedsMixFromSurface() override { return 0; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    // --- Painting ---
    void LoadToolHead() override;
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;
    // One dab at the segment's end: 2, or the first error of its passes.
    int Dab(CLayerNavs* pNavs, gCRect& rect);

    // --- The dab's passes (0, or 5 when a navigator cannot be had) ---
    int BlurPaintWell(const gCRect& rcWell);
    void BlurPaintWellH(SBlurWellThreadData& job);
    void BlurPaintWellV(SBlurWellThreadData& job);
    int BuildDiffuseMap(CLayerNavs* pNavs);
    void SeedDiffuseMap();
    void SeepRings(CLayerNavs* pNavs);
    void SeepH(CLayerNavs* pNavs, int32_t ring, int32_t fTop, SSideFlags& sides);
    void SeepV(CLayerNavs* pNavs, int32_t ring, int32_t fLeft, SSideFlags& sides);
    void NormalizeDiffuseMap();
    void SampleBlob(SBlobThreadData& job);
    void DiffuseBlob(SBlobThreadData& job);

    // --- Settings (held as the data block stores them) ---
    float m_rThinning = 0.5f;
    float m_rPaintLoad = 1.0f;
    // One minus the pick-up setting.
    float m_rPickupHeld = 0.5f;
    int32_t m_fPlainDab = 0;
    int32_t m_fTransit = 0;

    // --- Per-segment working values ---
    float m_rSegThinning = 0.5f;    // w53
    float m_rSegPaintLoad = 1.0f;   // w54
    float m_rSegQ = 0.5f;           // q
    float m_rSegMeanPressure = 1.0f;  // unclamped

    // --- Workspace ---
    CPaintCellMap::CPaintCellTile m_Well;
    CImage16 m_imDiffuse;
    SDab m_Dab;
    CToolBase::CStrokePoint m_ptPrevDab;
    gCArray<SBlobThreadData> m_aBlobThreadData;
    gCArray<SBlurWellThreadData> m_aBlurWellThreadData;
    // The mixing model, looked up once rather than once a cell.
    const CBlendingProfile* m_pProfile = &CBlendingProfile::Shared();

private:
    // The dab's geometry from the segment's end and mean pressure.
    void PlaceDab(const CPaintCellMap& map);
    // The passes of a dab whose rectangle is not empty.
    int PaintDab(CLayerNavs* pNavs);
    // The cell of the well under a canvas pixel: the rounded position,
    // clamped into the sample window.
    int32_t WellIndexX(int32_t x) const;
    int32_t WellIndexY(int32_t y) const;
    // The diffuse map and the well's colour under a canvas pixel (between
    // cells for wide dabs).
    uint32_t MapAt(int32_t x, int32_t y) const;
    CPixel WellColourAt(int32_t x, int32_t y) const;
    // Whether the canvas is wet at the pixel; no tile is made.
    bool Wet(CLayerNavs* pNavs, int32_t x, int32_t y) const;
    // One line of a seepage ring (horizontal or vertical, near or far side).
    void SeepLine(CLayerNavs* pNavs, int32_t ring, bool fHorizontal, bool fNear, int32_t& fSide);
    // The deposit at one pixel: into the cell, or into the stroke's
    // coverage (err 5 when its tile cannot be had). Whether it changed.
    bool DepositCell(CPaintCell& cell, int32_t x, int32_t y, const SShape& s) const;
    bool DepositTransit(CPaintCellMap& map, int32_t x, int32_t y, const SShape& s, float rBase, int& err) const;
    // The paper range of the dab over its rectangle.
    void MeasureGrain(CLayerNavs* pNavs);
    int RunBlobPass(CLayerNavs* pNavs, void (CWaterColour::*pEntry)(SBlobThreadData&), bool fByWellRows);
    void BlurPaintWellBand(SBlurWellThreadData& job) { job.fVertical ? BlurPaintWellV(job) : BlurPaintWellH(job); }
    int RunWellBlurPass(const gCRect& rcWell, bool fVertical);

    // Valid during a dab's passes only.
    const CSmudgeCells* m_pCells = nullptr;
    CPaintCellMap::CPaintCellTileNav* m_pWellNav = nullptr;
    CImNav16* m_pMapNav = nullptr;
    CPixel m_pxTool{0xFF000000u};
    uint32_t m_nToolMetal = 0;
    // The paper range the last dab measured.
    int32_t m_aKeptGrain[2] = {0, 0};
};
