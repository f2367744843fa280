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
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "stickers/BitmapDabRow.h"
#include "stickers/CBitmapBrush.h"
#include "tools/CMaskTileCopy.h"
#include "tools/CToolBands.h"
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A position in 16.16 fixed point, rounded half away from zero.
int32_t Fixed(float v) { return int32_t(LRound(v * 65536.0f)); }

// The image to sample at a scale: the bitmap itself above 0.5, else the
// pyramid level that suits the scale.
CImage8* LevelFor(CImage8& map, CGaussianPyramid& pyramid, float scale)
{
    if (scale > 0.5f)
        return &map;
    auto* level = static_cast<CImage8*>(pyramid.ChooseLevelImage(scale));
    return level ? level : &map;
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
    t.pLevel = LevelFor(map, pyramid, gs);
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
};

void CBitmapBrush::EraseCell(CPaintCell& cell, uint32_t c)
{
    const uint32_t H = cell.m_nHeight;
    const uint32_t e = ((H + 280) * c) >> 16;
    cell.m_nHeight = uint16_t(H - std::min(H, e));
    if (cell.m_nHeight != 0 || e <= H)
        return;
    const uint32_t x = e - H;
    const uint32_t alpha = cell.Alpha();
    cell.m_nColour = (cell.m_nColour & 0xFFFFFFu) | ((alpha - std::min(alpha, x)) << 24);
    const uint32_t gloss = cell.m_nGlossWet & 0xFEu;
    cell.m_nGlossWet = uint8_t((cell.m_nGlossWet - std::min(2 * x, gloss)) & 0xFEu);
    cell.m_nMetallic = uint8_t(cell.m_nMetallic - std::min<uint32_t>(cell.m_nMetallic, x));
}

void CBitmapBrush::FillLoadedColour()
{
    const uint32_t colour = CurrentColour().m_nValue;
    const uint32_t scaled = (colour >> 8) * uint32_t(LRound(m_Settings.rLoadedAlpha * 256));
    const CPixel fill((colour & 0xFFFFFFu) | (scaled & 0xFF000000u));
    CImNav nav(&m_LoadedColour);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        std::fill_n(nav.Row(y), nav.m_nWidth, fill);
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
        if (m_LoadedColour.Width() < kMapSide && m_LoadedColour.SetSize(kMapSide, kMapSide) != kErrNone)
            return kErrOutOfMemory;
        if (m_fRefill || m_nSegmentIndex == 0) {
            FillLoadedColour();
            m_fRefill = 0;
        }
        SampleChunk(pNavs, *pLevel, params);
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
    if (const int err = RunBands(pNavs, rect, params))
        return err;
    if (mode == kPickup && !fMeasure && m_Settings.rPaintLoad < 1)
        UnloadChunk(m_ColourArea);
    return kErrNone;
}

int CBitmapBrush::RunBands(CLayerNavs* pNavs, const gCRect& rect, const SDabParams& params)
{
    const auto bands = SplitAppToolRows(0, rect.bottom - rect.top, 4, 12);
    const int32_t width = rect.right - rect.left;
    const auto prepare = [&](SThreadData& job, const CRenderBands::SBand& band) {
        for (gCArray<uint8_t>* row : {&job.aHead, &job.aGrain, &job.aLoad})
            if (row->SetSize(width) != kErrNone)
                return int(kErrOutOfMemory);
        if (job.aCover.SetSize(width) != kErrNone)
            return int(kErrOutOfMemory);
        job.pNavs = pNavs;
        job.rect = rect;
        job.params = params;
        job.nFirstRow = band.m_nFirst;
        job.nEndRow = band.m_nLast + 1;
        return int(kErrNone);
    };
    const bool fHere = WorkStaysHere(width, rect.bottom - rect.top);
    return RunBandJobs(m_aJobs, bands, prepare, [this](SThreadData& job) { return StrokeMainChunk(job); }, fHere);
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
    for (int32_t i = 0; i < n; ++i) {
        const float dx = float(job.rect.left + i) - m_ptDabCentre.x;
        const float u = (dx * p.rCos - dy * p.rSin + view.R) * view.k;
        const float v = (dx * p.rSin + dy * p.rCos + view.R) * view.k;
        pHead[i] = view.head->SubSample(Fixed(u), Fixed(v));
        if (pGrain)
            pGrain[i] = TiledAt(view.grain, *view.grainNav, dx, dy);
        if (pLoad)
            pLoad[i] = TiledAt(view.load, *view.loadNav, dx, dy);
    }
    bitmapdab::CoverageRow(pHead, pGrain, view.nStrength, job.aCover.GetData(), n);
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
    CTransitRow transit(job.pNavs, m_ToolMutex);
    CMaskTileCopy maskCopy(pMap, job.pNavs->m_pMaskCellNav ? job.pNavs->m_pMaskCellNav->Map() : nullptr,
                           m_ToolMutex);
    int err = view.mode == kTransit && !p.fMeasureOnly ? transit.Begin() : int(kErrNone);
    int32_t low = INT32_MAX, high = -1;
    for (int32_t i = job.nFirstRow; i < job.nEndRow && err == kErrNone; ++i) {
        const int32_t y = job.rect.top + i;
        SampleRow(job, view, y);
        int32_t first = 0, last = -1;
        if (view.mode == kTransit && !p.fMeasureOnly)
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
    CPaintCellMap* pMap = CellMapOf(job.pNavs);
    const CImNav16* pMask = job.pNavs->m_pMaskNav;
    const float dy = float(y) - m_ptDabCentre.y;
    CImNav loaded(view.mode == kPickup ? &m_LoadedColour : nullptr);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = pCover[i];
        const int32_t x = job.rect.left + i;
        if (c == 0)
            continue;
        if (p.fMeasureOnly) {
            first = last < first ? x : first;
            last = x;
            continue;
        }
        if (pMask) {
            const uint32_t open = CMaskTileCopy::Openness(CMaskTileCopy::MaskAt(*pMask, x, y));
            if (open < 255)
                continue;
            if (open < 65025)
                if (const int err = maskCopy.BeforeChange(x, y))
                    return err;
        }
        auto* pTile = pMap->GetTile(pMap->SlotOf(x, y), 0);
        CPaintCell* pCells = pTile ? pTile->Cells() : nullptr;
        if (!pCells)
            return kErrOutOfMemory;
        constexpr int32_t kEdge = CPaintCellMap::kTileSide - 1;
        CPaintCell& cell = pCells[(y & kEdge) * CPaintCellMap::kTileSide + (x & kEdge)];
        const CPaintCell before = cell;
        if (view.mode == kErase) {
            EraseCell(cell, c);
        } else {
            const float dx = float(x) - m_ptDabCentre.x;
            const float u = (dx * p.rCos - dy * p.rSin + view.R) * view.k;
            const float v = (dx * p.rSin + dy * p.rCos + view.R) * view.k;
            const int32_t lx = std::clamp(Fixed(u) >> 16, 0, m_ColourArea.right - m_ColourArea.left - 1);
            const int32_t ly = std::clamp(Fixed(v) >> 16, 0, m_ColourArea.bottom - m_ColourArea.top - 1);
            if (!loaded.m_pData)
                continue;
            uint32_t P = loaded.Row(m_ColourArea.top + ly)[m_ColourArea.left + lx].m_nValue;
            const uint32_t r = ((c >> 8) + 1) * (P >> 8);
            if (r < (1u << 24))
                continue;
            P = (P & 0xFFFFFFu) | (r & 0xFF000000u);
            const uint32_t base = p.variation.base.m_nValue;
            if (m_Settings.rColourPull > 0 && (base & 0xFFFFFFu) != (P & 0xFFFFFFu))
                P = Pulled(P, base, uint32_t(LRound(m_Settings.rColourPull * 256)));
            const uint32_t alpha = cell.Alpha();
            CBlendingProfile::Shared().Blend(cell, CPixel(P), view.nWet, view.nMetal);
            if (view.fLockedAlpha)
                cell.m_nColour = (cell.m_nColour & 0xFFFFFFu) | (alpha << 24);
            if (view.loadNav && job.aLoad[i] != 0) {
                const float h = m_Settings.rHeight;
                const long target = std::max(0L, LRound(50 * float(job.aLoad[i]) * h -
                                                         float(m_nSegmentIndex) * (80 * h + 40) * h *
                                                             m_Settings.rHeightFade));
                const int32_t H = cell.m_nHeight;
                const int32_t moved = H + int32_t((int64_t(target - H) * c + 0x7FFF) >> 16);
                cell.m_nHeight = uint16_t(std::clamp(moved, 0, 65535));
                if (m_Settings.rWetness > 0 && cell.m_nHeight >= 3)
                    cell.m_nGlossWet |= 1u;
            }
        }
        if (cell == before && cell.m_nGlossWet == before.m_nGlossWet)
            continue;
        if (last < first)
            first = x;
        last = x;
    }
    return kErrNone;
}

// Paint under the head goes into the loaded colour, in proportion to the
// head's pick-up.
void CBitmapBrush::SampleChunk(CLayerNavs* pNavs, CImage8& level, const SDabParams& p)
{
    CImNav8 head(&level);
    CImNav loaded(&m_LoadedColour, &m_ColourArea);
    if (!head.m_pData || !loaded.m_pData || !pNavs || !pNavs->m_pCellNav || Bitmap(kHead).Height() < 2)
        return;
    const float k = (float(level.Height() - 1) / float(Bitmap(kHead).Height() - 1)) / p.rScale;
    const float cw = float(head.m_nWidth - 1) / 2, ch = float(head.m_nHeight - 1) / 2;
    const CImNav16* pMask = pNavs->m_pMaskNav;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    for (int32_t row = 0; row < head.m_nHeight; ++row) {
        const uint8_t* pHead = head.Row(row);
        CPixel* pLoaded = loaded.Row(row);
        for (int32_t i = 0; i < head.m_nWidth; ++i) {
            const uint32_t t = uint32_t(LRound((1 - m_Settings.rPickupResistance) * float(pHead[i])));
            if (t == 0)
                continue;
            const float di = float(i) - cw, dr = float(row) - ch;
            const float x = (di * p.rCos - dr * p.rSin) / k + m_ptDabCentre.x;
            const float y = (di * p.rSin + dr * p.rCos) / k + m_ptDabCentre.y;
            const uint32_t colour = pNavs->m_pCellNav->SubSamplePixel(Fixed(x), Fixed(y)).m_nValue;
            const uint32_t alpha = ((t + 1) * (colour >> 8)) >> 24;
            if (alpha == 0)
                continue;
            if (pMask && CMaskTileCopy::Openness(CMaskTileCopy::MaskAt(*pMask, RoundToInt(x), RoundToInt(y))) < 255)
                continue;
            pLoaded[i] = profile.Blend(pLoaded[i], CPixel((colour & 0xFFFFFFu) | (alpha << 24)));
        }
    }
}

void CBitmapBrush::UnloadChunk(const gCRect& area)
{
    const uint32_t n = uint32_t(LRound((1 - m_Settings.rPaintLoad) * 100));
    CImNav loaded(&m_LoadedColour, &area);
    for (int32_t y = 0; y < loaded.m_nHeight; ++y) {
        CPixel* row = loaded.Row(y);
        for (int32_t x = 0; x < loaded.m_nWidth; ++x) {
            const uint32_t P = row[x].m_nValue, alpha = P >> 24;
            if (alpha != 0)
                row[x] = CPixel((P & 0xFFFFFFu) | ((alpha - std::min(alpha, n)) << 24));
        }
    }
}
