// The soft fill's composite: the transit coverage laid into the layer's cells
// at once, keeping the anti-aliased edges of line work the fill meets.
#include "tools/CFillTool.h"
#include "base/ErrorCodes.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellNav.h"
#include "framework/CAppBase.h"
#include "framework/CThreadPoolBands.h"
#include "tools/CGradientTextureFill.h"
#include "tools/CToolBands.h"
#include <algorithm>
#include <cmath>

namespace {

// Bands of the composite have at least this many rows; fewer rows than the
// split threshold run as one band.
constexpr int32_t kMinBandRows = 8;
constexpr int32_t kMinSplitRows = 16;

int32_t Round(float v) { return int32_t(std::lround(v)); }

CPixel WithAlpha(CPixel px, uint32_t alpha) { return CPixel((px.m_nValue & 0x00FFFFFFu) | (alpha << 24)); }

// What one band needs of the fill, read once on the calling thread.
struct SComposite {
    CPixel fore;                 // the current colour at the press's opacity
    CPixel seed;
    float rTolerance;
    float rOpacity;
    uint32_t nMetal;
    bool fKeepAlpha;
    CPaintCellMap::TransitBlendProc blend;
    const CPixel::CGammaTable* gt;
};

// The foreground colour kept in a cell that mixes the seed colour with it by
// the fraction k of the foreground: E = S + (P - S) / k per linear channel.
CPixel EdgeColour(CPixel seed, CPixel cell, float k, const CPixel::CGammaTable& gt)
{
    const auto channel = [&](uint32_t s, uint32_t p) {
        const float ls = float(gt.m_aToLinear[s]), lp = float(gt.m_aToLinear[p]);
        return uint32_t(gt.m_aFromLinear[std::clamp(Round(ls + (lp - ls) / k), 0, 4095)]);
    };
    return CPixel((cell.Alpha() << 24) | (channel(seed.Red(), cell.Red()) << 16) |
                  (channel(seed.Green(), cell.Green()) << 8) | channel(seed.Blue(), cell.Blue()));
}

CPixel NewColour(const SComposite& c, CPixel p, uint32_t g)
{
    const float l = float(g) / 65535.0f;
    const CPixel f = c.fore;
    if (c.seed.Alpha() > 0) {
        if (l > 0.993f)
            return c.blend(p, f, *c.gt);
        if (p.Alpha() == 0)
            return WithAlpha(f, f.Alpha() * uint32_t(Round(l * 256.0f)) / 256);
        const float k = 1.0f - l;
        const CPixel edge = EdgeColour(c.seed, p, k, *c.gt);
        const CPixel back = c.blend(WithAlpha(c.seed, p.Alpha()), WithAlpha(f, f.Alpha() * (g / 256 + 1) / 256), *c.gt);
        return CPixel::GammaAlphaBlend(back, WithAlpha(edge, p.Alpha() * uint32_t(Round(k * 256.0f)) / 256), *c.gt);
    }
    if (g == 65535)
        return f;
    const float t = c.rTolerance;
    const uint32_t edgeAlpha = t > 0 ? uint32_t(std::min(255, Round(float(p.Alpha()) / t))) : 255;
    const CPixel w = CPixel::GammaAlphaBlend(f, WithAlpha(p, edgeAlpha), *c.gt);
    const int64_t C = Round(t * 255.0f), fa = f.Alpha(), gg = g;
    const int64_t a = fa < C ? C - ((gg * (C - fa) + 32767) >> 16) : C + ((32767 - gg * (C - fa)) >> 16);
    return WithAlpha(w, uint32_t(std::clamp<int64_t>(a, 0, 255)));
}

void CompositeCell(const SComposite& c, CPaintCell& cell, uint32_t g)
{
    const CPixel p = cell.Colour();
    CPixel n = NewColour(c, p, g);
    if (c.fKeepAlpha)
        n = WithAlpha(n, p.Alpha());
    cell.m_nColour = n.m_nValue;
    const uint32_t w = uint32_t(std::clamp(Round(float(g) * c.rOpacity / 255.996f), 0, 256));
    CGradientTextureFill::MoveMaterial(cell, c.nMetal, c.nMetal * 105 / 256 + 150, w);
}

} // namespace

int CFillTool::GammaComposite(CLayerNavs* pNavs, const gCRect& rect)
{
    if (!CellMapOf(pNavs) || rect.bottom <= rect.top || rect.right <= rect.left)
        return kErrNone;
    const auto bands = SplitToolRows(rect.top, rect.bottom, CAppBase::m_nProcessorCount,
                                     CAppBase::m_fMultiThreadEnabled != 0, kMinBandRows, kMinSplitRows);
    m_aThreadData.RemoveAll();
    for (const auto& band : bands) {
        const gCRect r{rect.left, band.m_nFirst, rect.right, band.m_nLast + 1};
        if (m_aThreadData.Add(SThreadData{pNavs, {}, {}, r, 0}) != kErrNone) {
            // Without room for the band records the composite runs here.
            m_aThreadData.RemoveAll();
            return GammaCompositeChunk(pNavs, rect);
        }
    }
    const auto run = [](void* user, int32_t i) {
        auto& tool = *static_cast<CFillTool*>(user);
        SThreadData& job = tool.m_aThreadData[i];
        job.nResult = tool.GammaCompositeChunk(job.pNavs, job.band);
    };
    if (m_aThreadData.GetSize() == 1)
        run(this, 0);
    else
        CThreadPoolBands::ForThisThread().Run(m_aThreadData.GetSize(), run, this);
    for (int i = 0; i < m_aThreadData.GetSize(); ++i)
        if (m_aThreadData[i].nResult)
            return m_aThreadData[i].nResult;
    return kErrNone;
}

int CFillTool::GammaCompositeChunk(CLayerNavs* pNavs, const gCRect& band)
{
    CPaintCellMap* map = CellMapOf(pNavs);
    if (!map)
        return kErrNone;
    const CLayer* layer = pNavs->m_pLayer;
    const CPixel colour = CurrentColour();
    const float opacity = std::isnan(map->m_Transit.m_rStrength) ? 0.0f : std::clamp(map->m_Transit.m_rStrength, 0.0f, 1.0f);
    const SComposite c{WithAlpha(colour, colour.Alpha() * uint32_t(Round(opacity * 256.0f)) / 256),
                       m_nSeedColour,
                       m_ubMatch.m_rTolerance,
                       opacity,
                       uint32_t(std::clamp(Round(CurrentMetallicity() * 254.0f), 0, 254)),
                       layer && layer->TransparencyLocked(),
                       map->m_pTransitBlend,
                       &m_gtGammaTable};
    CPaintCellNav nav(map, &band);
    if (nav.LoadResult())
        return nav.LoadResult();
    for (int32_t y = 0; y < nav.Height(); ++y) {
        nav.StartTransitAt(0, y);
        for (int32_t x = 0; x < nav.Width(); ++x) {
            CPaintCell* cell = nullptr;
            const uint16_t* g = nav.GetNextTransitAndCellForMerge(cell, 0);
            if (!g || *g == 0 || !cell || float(*g) / 65535.0f < 0.001f)
                continue;
            CompositeCell(c, *cell, *g);
        }
    }
    return kErrNone;
}
