// One bitmap brush dab over the cells: the loaded colour picked up from the
// canvas, the dab's rows painted in bands (transit coverage, pick-up paint
// or erasing), and the loaded colour drained.
#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "base/gRound.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CTransitRow.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "raster/CColourSpace.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "stickers/BitmapDabRow.h"
#include "stickers/CBitmapBrush.h"
#include "tools/CMaskTileCopy.h"
#include "tools/CPaperGrain.h"
#include "tools/CToolBands.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

using bitmapdab::Fixed;

// A tile's run of a transit row under the lightness variation.
void LightenRun(uint16_t* dst, const uint32_t* src, int32_t n, int32_t& first, int32_t& last, const void* pUser)
{
    bitmapdab::LightenRow(dst, src, n, first, last, *static_cast<const bitmapdab::SLightness*>(pUser));
}

// How a tiled bitmap (grain or load map) lies under the dab.
struct STiling {
    CImage8* pLevel = nullptr;
    float q = 1;     // level pixels per canvas pixel
    float half = 0;  // the level's half width in canvas pixels
    gCRPoint offset;
    float s = 0, c = 1;
};

STiling TilingOf(CImage8& map, CGaussianPyramid& pyramid, float scale, float follows, float zoom, gCRPoint offset,
                 float s, float c)
{
    STiling t;
    if (!map.IsValid() || map.Width() < 2 || map.Height() < 2)
        return t;
    const float gs = ((scale - 1) * follows + 1) * zoom * zoom * 4 + 2.0f / float(map.Width());
    t.pLevel = CBitmapBrush::LevelFor(map, pyramid, gs);
    t.q = (float(t.pLevel->Height() - 1) / float(map.Height() - 1)) / gs;
    t.half = float((t.pLevel->Width() - 1) / 2) / t.q;
    t.offset = offset;
    t.s = s;
    t.c = c;
    return t;
}

// The tiled bitmap's value at canvas offset (dx, dy) from the dab centre,
// turned about the level's middle.
uint8_t TiledAt(const STiling& t, const CImNav8& nav, float dx, float dy)
{
    const float gx = dx - t.offset.x, gy = dy - t.offset.y;
    const float u = (gx * t.c - gy * t.s + t.half) * t.q, v = (gx * t.s + gy * t.c + t.half) * t.q;
    return nav.SubSampleWrap(Fixed(u), Fixed(v));
}

// Each of red, green and blue moved toward the base colour by f of 256.
uint32_t Pulled(uint32_t p, uint32_t base, uint32_t f)
{
    uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int32_t a = int32_t((p >> shift) & 0xFF), b = int32_t((base >> shift) & 0xFF);
        out |= uint32_t(a + (((b - a) * int32_t(f)) >> 8)) << shift;
    }
    return out;
}

// Canvas column x into the changed span when its cell changed.
void NoteChangedCell(const CPaintCell& before, const CPaintCell& cell, int32_t x, int32_t& first, int32_t& last)
{
    if (cell == before && cell.m_nGlossWet == before.m_nGlossWet)
        return;
    if (last < first)
        first = x;
    last = x;
}

} // namespace

// What the bands of one dab read: the head level and how to reach it, the
// tiled bitmaps and the loaded colour.
struct CBitmapBrush::SDabView {
    std::optional<CImNav8> head;
    float k = 1, R = 0;
    STiling grain, load;
    std::optional<CImNav8> grainNav, loadNav;
    uint32_t nStrength = 0;
    EMode mode = kTransit;
    int32_t fLockedAlpha = 0;
    uint32_t nWet = 0, nMetal = 0;
    // The paper grain under the dab (with a range to thin it by).
    std::optional<CPaperGrain> paper;
    int32_t nPaperLow = 0, nPaperRange = 0;
    uint32_t nPaperDepth = 0;
    // Lightness variation of transit words.
    bool fLighten = false;
    bitmapdab::SLightness lightness;
    // Hue and lightness variation of picked-up colour, and the current
    // colour's hue and saturation after the hue push.
    bool fVary = false;
    float rHue = 0, rLight = 0, rCurrentHue = 0, rCurrentSat = 0;
    // The mixing model, looked up once a dab rather than once a cell.
    const CBlendingProfile* pProfile = &CBlendingProfile::Shared();
};

CImage8* CBitmapBrush::LevelFor(CImage8& map, CGaussianPyramid& pyramid, float scale)
{
    if (scale > 0.5f)
        return &map;
    auto* level = static_cast<CImage8*>(pyramid.ChooseLevelImage(scale));
    return level ? level : &map;
}

int CBitmapBrush::PaintDab(CLayerNavs* pNavs, const gCRect& rect, SDabParams params, int fFinal)
{
    const EMode mode = Mode();
    const bool fMeasure = params.fMeasureOnly != 0;
    CImage8* pLevel = LevelFor(Bitmap(kHead), Pyramid(kHead), params.rScale);
    m_ColourArea.left = kMapSide / 2 - pLevel->Width() / 2;
    m_ColourArea.top = kMapSide / 2 - pLevel->Height() / 2;
    m_ColourArea.right = m_ColourArea.left + pLevel->Width();
    m_ColourArea.bottom = m_ColourArea.top + pLevel->Height();
    if (mode == kPickup && !fMeasure) {
        if (const int err = PickUp(pNavs, *pLevel, params))
            return err;
    }
    if (m_pCanvas && !fMeasure && (fFinal || mode != kTransit)) {
        if (const int err = m_pCanvas->ProtectArea(pNavs, rect))
            return err;
    }
    params.variation.base = mode == kErase ? CPixel(0) : CurrentColour();
    if (mode != kErase && m_Settings.rHueVariation > 0) {
        params.variation.a = NextColourValue();
        params.variation.b = (NextColourValue() - 0.5f) * m_Settings.rHueVariation;
        params.variation.c = (2 * NextColourValue() - 1) * m_Settings.rHueVariation;
    }
    if (mode != kErase && m_Settings.rLightnessVariation > 0)
        params.variation.d = 2 * NextColourValue() - 1;
    if (mode == kPickup && m_Settings.rHueVariation > 0) {
        const CPixel current = CurrentColour();
        float l = 0;
        CColourSpace::RGBtoHLS(float(current.Red()) / 255, float(current.Green()) / 255,
                               float(current.Blue()) / 255, params.rCurrentHue, l, params.rCurrentSat);
        PushHue(params.rCurrentHue, l, params.rCurrentSat, params.variation);
    }
    if (const int err = RunBands(pNavs, rect, params))
        return err;
    if (mode == kPickup && !fMeasure && m_Settings.rPaintLoad < 1)
        return RunColourBands(pNavs, params, nullptr);
    return kErrNone;
}

int CBitmapBrush::RunBands(CLayerNavs* pNavs, const gCRect& rect, const SDabParams& params)
{
    const int32_t width = rect.right - rect.left;
    const auto bands = SplitWorkRows(0, rect.bottom - rect.top, width, 4, 12);
    const auto prepare = [&](SThreadData& job, const CRenderBands::SBand& band) {
        for (gCArray<uint8_t>* row : {&job.aHead, &job.aGrain, &job.aLoad})
            if (row->SetSize(width) != kErrNone)
                return int(kErrOutOfMemory);
        for (gCArray<uint32_t>* row : {&job.aCover, &job.aPaper})
            if (row->SetSize(width) != kErrNone)
                return int(kErrOutOfMemory);
        for (gCArray<CPixel>* row : {&job.aPaint, &job.aMixed})
            if (row->SetSize(width) != kErrNone)
                return int(kErrOutOfMemory);
        if (job.aCells.SetSize(width) != kErrNone || job.aSampleX.SetSize(width) != kErrNone ||
            job.aSampleY.SetSize(width) != kErrNone)
            return int(kErrOutOfMemory);
        job.Place(pNavs, rect, params, band.m_nFirst, band.m_nLast + 1);
        return int(kErrNone);
    };
    return RunBandJobs(m_aJobs, bands, prepare, [this](SThreadData& job) { return StrokeMainChunk(job); });
}

uint32_t CBitmapBrush::StrengthFactor() const
{
    float m = m_Settings.rOpacity;
    if (Mode() == kTransit) {
        const float L = m_Settings.rPaintLoad * m_Settings.rPaintLoad * 5000 + 0.0001f;
        m = m_Settings.rPaintLoad > 0.999f ? 1.0f : std::clamp((L - m_rStrokeLength) / L, 0.0f, 1.0f);
    }
    return uint32_t(std::clamp<long>(LRound(m_rDabStrength * 257 * m), 0, 257));
}

// The head, grain and load map samples of row y, and its coverage.
void CBitmapBrush::SampleRow(SThreadData& job, const SDabView& view, int32_t y)
{
    const int32_t n = job.rect.right - job.rect.left;
    uint8_t* pHead = job.aHead.GetData();
    uint8_t* pGrain = view.grainNav ? job.aGrain.GetData() : nullptr;
    uint8_t* pLoad = view.loadNav ? job.aLoad.GetData() : nullptr;
    const SDabParams& p = job.params;
    const float dy = float(y) - m_ptDabCentre.y;
    bitmapdab::SHeadRow row;
    row.nLeft = job.rect.left;
    row.rCentreX = m_ptDabCentre.x;
    row.rDy = dy;
    row.rSin = p.rSin;
    row.rCos = p.rCos;
    row.rR = view.R;
    row.rK = view.k;
    bitmapdab::HeadRow(*view.head, row, pHead, n);
    // Pick-up paint comes from the loaded colour at the same points.
    if (view.mode == kPickup && !p.fMeasureOnly)
        bitmapdab::HeadPointsRow(row, job.aSampleX.GetData(), job.aSampleY.GetData(), n);
    for (int32_t i = 0; (pGrain || pLoad) && i < n; ++i) {
        const float dx = float(job.rect.left + i) - m_ptDabCentre.x;
        if (pGrain)
            pGrain[i] = TiledAt(view.grain, *view.grainNav, dx, dy);
        if (pLoad)
            pLoad[i] = TiledAt(view.load, *view.loadNav, dx, dy);
    }
    uint32_t* pCover = job.aCover.GetData();
    bitmapdab::CoverageRow(pHead, pGrain, view.nStrength, pCover, n);
    if (!view.paper || p.fMeasureOnly)
        return;
    uint32_t* pPaper = job.aPaper.GetData();
    view.paper->Row(view.paper->PositionX(job.rect.left), view.paper->PositionY(y), n, pPaper);
    CPaperGrain::Values(pPaper, n, job.pNavs->m_nPaperDepth, false);
    bitmapdab::PaperRow(pCover, reinterpret_cast<const int32_t*>(pPaper), n, view.nPaperLow, view.nPaperRange,
                        view.nPaperDepth);
}

// The paper grain that thins this dab, when the brush has a paper depth and
// the layer a grain with a range under the dab.
void CBitmapBrush::PaperView(SThreadData& job, SDabView& view) const
{
    const CPaintCellMap* pMap = CellMapOf(job.pNavs);
    const int32_t range = m_aPaperRange[1] - m_aPaperRange[0];
    if (m_Settings.rPaperDepth <= 0 || range <= 0 || !pMap || job.pNavs->m_nPaperDepth == 0)
        return;
    view.paper.emplace(CPaperGrain::Of(*job.pNavs, *pMap));
    if (!view.paper->HasPixels()) {
        view.paper.reset();
        return;
    }
    view.nPaperLow = m_aPaperRange[0];
    view.nPaperRange = range;
    view.nPaperDepth = uint32_t(LRound(m_Settings.rPaperDepth * 65535));
}

// The variation that the dab's colour values ask for.
void CBitmapBrush::VariationView(const SDabParams& p, SDabView& view) const
{
    const SColourVariation& v = p.variation;
    const float L = m_Settings.rLightnessVariation, H = m_Settings.rHueVariation;
    if (view.mode == kTransit && L > 0) {
        view.fLighten = true;
        view.lightness.nAmount = uint32_t(LRound(L * 65535));
        view.lightness.rPush = std::fabs(v.d);
        view.lightness.fUp = v.d > 0;
    }
    if (view.mode != kPickup || (H <= 0 && L <= 0))
        return;
    view.fVary = true;
    view.rHue = std::max(0.0f, H);
    view.rLight = std::max(0.0f, L);
    view.rCurrentHue = p.rCurrentHue;
    view.rCurrentSat = p.rCurrentSat;
}

int CBitmapBrush::StrokeMainChunk(SThreadData& job)
{
    CPaintCellMap* pMap = CellMapOf(job.pNavs);
    if (!pMap)
        return kErrNone;
    const SDabParams& p = job.params;
    SDabView view;
    CImage8& head = Bitmap(kHead);
    CImage8* pLevel = LevelFor(head, Pyramid(kHead), p.rScale);
    view.head.emplace(pLevel);
    if (!view.head->m_pData || head.Height() < 2)
        return kErrNone;
    view.k = (float(pLevel->Height() - 1) / float(head.Height() - 1)) / p.rScale;
    view.R = float((pLevel->Width() - 1) / 2) / view.k;
    view.mode = Mode();
    view.nStrength = StrengthFactor();
    view.grain = TilingOf(Bitmap(kGrain), Pyramid(kGrain), p.rScale, m_Settings.rGrainFollowsSize,
                          m_Settings.rGrainZoom, m_ptGrainOffset, p.rGrainSin, p.rGrainCos);
    if (view.grain.pLevel)
        view.grainNav.emplace(view.grain.pLevel);
    if (m_Settings.fUseLoadMap && view.mode != kTransit) {
        view.load = TilingOf(Bitmap(kLoadMap), Pyramid(kLoadMap), p.rScale, m_Settings.rLoadFollowsSize,
                             m_Settings.rLoadZoom, m_ptLoadOffset, p.rLoadSin, p.rLoadCos);
        if (view.load.pLevel)
            view.loadNav.emplace(view.load.pLevel);
    }
    view.fLockedAlpha = PreserveTransparency(job.pNavs);
    view.nWet = uint32_t(LRound(m_Settings.rWetness * 255)) & 0xFEu;
    view.nMetal = uint32_t(LRound(CurrentMetallicity() * 255));
    PaperView(job, view);
    VariationView(p, view);
    CTransitRow transit(job.pNavs, m_ToolMutex);
    CMaskTileCopy maskCopy(pMap, job.pNavs->m_pMaskCellNav ? job.pNavs->m_pMaskCellNav->Map() : nullptr,
                           m_ToolMutex);
    int err = view.mode == kTransit && !p.fMeasureOnly ? transit.Begin() : int(kErrNone);
    int32_t low = INT32_MAX, high = -1;
    for (int32_t i = job.nFirstRow; i < job.nEndRow && err == kErrNone; ++i) {
        const int32_t y = job.rect.top + i;
        SampleRow(job, view, y);
        int32_t first = 0, last = -1;
        if (view.mode == kTransit && !p.fMeasureOnly && view.fLighten)
            err = transit.AddWith(job.aCover.GetData(), job.rect.left, job.rect.right, y, first, last, LightenRun,
                                  &view.lightness);
        else if (view.mode == kTransit && !p.fMeasureOnly)
            err = transit.Add(job.aCover.GetData(), job.rect.left, job.rect.right, y, first, last);
        else
            err = PaintCells(job, view, y, maskCopy, first, last);
        if (last < first)
            continue;
        ReportPaintedRow(y, first, last, low, high);
    }
    ReportPaintedRows(low, high);
    return err;
}

// Row y of the dab straight into the cells (or, measuring, only the columns
// it covers): first and last get the canvas columns that changed.
int CBitmapBrush::PaintCells(SThreadData& job, const SDabView& view, int32_t y, CMaskTileCopy& maskCopy,
                             int32_t& first, int32_t& last)
{
    const SDabParams& p = job.params;
    const uint32_t* pCover = job.aCover.GetData();
    const int32_t n = job.rect.right - job.rect.left;
    if (p.fMeasureOnly) {
        const auto covered = [](uint32_t c) { return c != 0; };
        const uint32_t* pFirst = std::find_if(pCover, pCover + n, covered);
        if (pFirst == pCover + n)
            return kErrNone;
        first = job.rect.left + int32_t(pFirst - pCover);
        last = job.rect.left + int32_t(std::find_if(std::make_reverse_iterator(pCover + n),
                                                    std::make_reverse_iterator(pFirst + 1), covered).base() -
                                       pCover) - 1;
        return kErrNone;
    }
    CPaintCellMap* pMap = CellMapOf(job.pNavs);
    const CImNav16* pMask = job.pNavs->m_pMaskNav;
    if (view.mode == kErase && !pMask)
        return EraseCells(pMap, job.rect.left, y, pCover, n, first, last);
    CImNav loaded(view.mode == kPickup ? &m_LoadedColour : nullptr);
    // Pick-up paint is gathered first: each cell's paint and colour, then
    // the colours mixed a row at a time, then laid.
    CPixel* pPaint = job.aPaint.GetData();
    CPixel* pMixed = job.aMixed.GetData();
    CPaintCell** ppCell = job.aCells.GetData();
    const int32_t* pU = job.aSampleX.GetData();
    const int32_t* pV = job.aSampleY.GetData();
    int32_t laidFirst = n, laidLast = -1;
    if (view.mode != kErase) {
        std::fill_n(pPaint, n, CPixel(0));
        std::fill_n(pMixed, n, CPixel(0));
    }
    CPaintCell* pCells = nullptr;  // the row in the current tile
    int32_t tileX = 0;
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = pCover[i];
        const int32_t x = job.rect.left + i;
        if (c == 0)
            continue;
        if (pMask) {
            const uint32_t open = CMaskTileCopy::Openness(CMaskTileCopy::MaskAt(*pMask, x, y));
            if (open < 255)
                continue;
            if (open < 65025)
                if (const int err = maskCopy.BeforeChange(x, y))
                    return err;
        }
        // The tile is looked up once for each run of the row across it.
        constexpr int32_t kEdge = CPaintCellMap::kTileSide - 1;
        if (!pCells || (x & ~kEdge) != tileX) {
            auto* pTile = pMap->GetTile(pMap->SlotOf(x, y), 0);
            pCells = pTile ? pTile->Cells() : nullptr;
            if (!pCells)
                return kErrOutOfMemory;
            pCells += (y & kEdge) * CPaintCellMap::kTileSide;
            tileX = x & ~kEdge;
        }
        CPaintCell& cell = pCells[x & kEdge];
        if (view.mode == kErase) {
            const CPaintCell before = cell;
            bitmapdab::EraseCell(cell, c);
            NoteChangedCell(before, cell, x, first, last);
            continue;
        }
        const uint32_t P = loaded.m_pData ? PickedUpPaint(job.params, view, loaded, pU[i], pV[i], c) : 0;
        if (P >> 24 == 0)
            continue;
        pPaint[i] = CPixel(P);
        pMixed[i] = cell.Colour();
        ppCell[i] = &cell;
        laidFirst = std::min(laidFirst, i);
        laidLast = i;
    }
    if (laidLast < laidFirst)
        return kErrNone;
    view.pProfile->BlendRow(pMixed + laidFirst, pPaint + laidFirst, laidLast - laidFirst + 1);
    for (int32_t i = laidFirst; i <= laidLast; ++i)
        if (pPaint[i].Alpha() != 0) {
            CPaintCell& cell = *ppCell[i];
            const CPaintCell before = cell;
            LayPaint(view, cell, pMixed[i], pPaint[i], job.aLoad[i], pCover[i]);
            NoteChangedCell(before, cell, job.rect.left + i, first, last);
        }
    return kErrNone;
}

// The paint the loaded colour lays from its 16.16 point (u, v) under
// coverage c, varied; none (alpha 0) where it is too thin to lay.
uint32_t CBitmapBrush::PickedUpPaint(const SDabParams& p, const SDabView& view, CImNav& loaded, int32_t u, int32_t v,
                                     uint32_t c) const
{
    const int32_t lx = std::clamp(u >> 16, 0, m_ColourArea.right - m_ColourArea.left - 1);
    const int32_t ly = std::clamp(v >> 16, 0, m_ColourArea.bottom - m_ColourArea.top - 1);
    uint32_t P = loaded.Row(m_ColourArea.top + ly)[m_ColourArea.left + lx].m_nValue;
    const uint32_t r = ((c >> 8) + 1) * (P >> 8);
    if (r < (1u << 24))
        return 0;
    P = (P & 0xFFFFFFu) | (r & 0xFF000000u);
    const uint32_t base = p.variation.base.m_nValue;
    if (m_Settings.rColourPull > 0 && (base & 0xFFFFFFu) != (P & 0xFFFFFFu))
        P = Pulled(P, base, uint32_t(LRound(m_Settings.rColourPull * 256)));
    if (view.fVary)
        P = VariedColour(P, p.variation, view.rHue, view.rLight, view.rCurrentHue, view.rCurrentSat);
    return P;
}

// The paint laid into the cell whose colour and the paint mix to mixed;
// the load map raises the paint's height under coverage c.
void CBitmapBrush::LayPaint(const SDabView& view, CPaintCell& cell, CPixel mixed, CPixel paint, uint8_t load,
                            uint32_t c) const
{
    const uint32_t alpha = cell.Alpha();
    view.pProfile->SetBlended(cell, mixed, paint, view.nWet, view.nMetal);
    if (view.fLockedAlpha)
        cell.m_nColour = (cell.m_nColour & 0xFFFFFFu) | (alpha << 24);
    if (!view.loadNav || load == 0)
        return;
    const float h = m_Settings.rHeight;
    const long target = std::max(0L, LRound(50 * float(load) * h -
                                             float(m_nSegmentIndex) * (80 * h + 40) * h * m_Settings.rHeightFade));
    const int32_t H = cell.m_nHeight;
    const int32_t moved = H + int32_t((int64_t(target - H) * c + 0x7FFF) >> 16);
    cell.m_nHeight = uint16_t(std::clamp(moved, 0, 65535));
    if (m_Settings.rWetness > 0 && cell.m_nHeight >= 3)
        cell.m_nGlossWet |= 1u;
}

// Row y from column left erased without a mask, a tile's run at a time; a
// tile is made only for a run with coverage.
int CBitmapBrush::EraseCells(CPaintCellMap* pMap, int32_t left, int32_t y, const uint32_t* pCover, int32_t n,
                             int32_t& first, int32_t& last)
{
    constexpr int32_t kEdge = CPaintCellMap::kTileSide - 1;
    for (int32_t i = 0; i < n;) {
        const int32_t x = left + i;
        const int32_t run = std::min(n - i, CPaintCellMap::kTileSide - (x & kEdge));
        if (std::any_of(pCover + i, pCover + i + run, [](uint32_t c) { return c != 0; })) {
            auto* pTile = pMap->GetTile(pMap->SlotOf(x, y), 0);
            CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
            if (!pCells)
                return kErrOutOfMemory;
            int32_t lo = 0, hi = -1;
            bitmapdab::EraseRow(pCells + (y & kEdge) * CPaintCellMap::kTileSide + (x & kEdge), pCover + i, run, lo, hi);
            if (hi >= lo) {
                first = last < first ? x + lo : first;
                last = x + hi;
            }
        }
        i += run;
    }
    return kErrNone;
}
