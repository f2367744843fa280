// The magic wand: an eight-way connected scanline flood fill of colour
// similar to the clicked cell's, in the active layer or in all layers merged.
#include "tools/CSelectionTool.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImNav16.h"
#include "tools/MergedReference.h"

namespace {

// The colour of one cell (0 where its tile does not exist).
CPixel CellColour(const CPaintCellMap& map, int32_t x, int32_t y)
{
    return map.SubSamplePixelFastUnsafe(int32_t(uint32_t(x) << 16), int32_t(uint32_t(y) << 16));
}

} // namespace

int CSelectionTool::SetMagicWandSelection(const gCRPoint& point, CImNav16& target)
{
    if (!m_pCanvas)
        return kErrNone;
    CLayerManager& layers = m_pCanvas->LayerManager();
    CLayerBase* pActive = layers.ActiveLayer();
    if (!pActive)
        return kErrNone;
    std::unique_ptr<CLayer> pMerged;
    if (!m_fWandActiveLayerOnly) {
        if (int rc = MergeAllLayers(*m_pCanvas, *pActive, pMerged))
            return rc;
    }
    CLayerBase* pSampled = pMerged ? pMerged.get() : pActive;
    const int32_t nType = pSampled->LayerType();
    if (nType != CLayerBase::kPaint && nType != CLayerBase::kText && nType != CLayerBase::kSticker)
        return kErrNone;
    const gCPoint seed{int32_t(std::lround(point.x)), int32_t(std::lround(point.y))};
    if (seed.x < 0 || seed.y < 0 || seed.x >= m_pCanvas->Width() || seed.y >= m_pCanvas->Height()) {
        target.Fill(65535);
        return kErrNone;
    }
    CLayerBase::CTmpLayerLoader loader(pSampled);
    const CPaintCellMap* pMap = pSampled->CellMap();
    if (loader.Result() != kErrNone)
        return loader.Result();
    if (!pMap)
        return kErrNone;
    const CPixel colour = CellColour(*pMap, seed.x, seed.y);
    m_WandMatch.m_rTolerance = m_rWandTolerance;
    m_WandMatch.m_fSoft = m_fWandSoftEdge;
    m_WandMatch.m_nAlpha = colour.Alpha();
    m_WandMatch.m_rRed = float(m_gtGammaTable.m_aToLinear[colour.Red()]) / 4095.0f;
    m_WandMatch.m_rGreen = float(m_gtGammaTable.m_aToLinear[colour.Green()]) / 4095.0f;
    m_WandMatch.m_rBlue = float(m_gtGammaTable.m_aToLinear[colour.Blue()]) / 4095.0f;
    FillSpans(seed, target, *pMap);
    return kErrNone;
}

// A target pixel counts as filled once it is nonzero. The ends of a run are
// the pixels where its scans stopped, so the rows beside it are looked at one
// pixel beyond the run: diagonal contacts join too.
void CSelectionTool::FillSpans(const gCPoint& seed, CImNav16& target, const CPaintCellMap& map)
{
    const int32_t nWidth = std::min(target.m_nWidth, map.Width());
    const int32_t nHeight = std::min(target.m_nHeight, map.Height());
    if (seed.x < 0 || seed.y < 0 || seed.x >= nWidth || seed.y >= nHeight)
        return;
    const auto coverage = [&](int32_t x, int32_t y) { return m_WandMatch.GenAlpha(CellColour(map, x, y), m_gtGammaTable); };
    // Scans from x in the step's direction: the pixel where the scan stopped.
    const auto scan = [&](uint16_t* pRow, int32_t x, int32_t y, int32_t step) {
        for (; x >= 0 && x < nWidth && pRow[x] == 0; x += step) {
            const uint16_t c = coverage(x, y);
            if (c == 0)
                break;
            pRow[x] = c;
        }
        return std::clamp(x, 0, nWidth - 1);
    };
    std::vector<gCPoint> stack{seed};
    while (!stack.empty()) {
        const gCPoint pt = stack.back();
        stack.pop_back();
        uint16_t* pRow = target.Row(pt.y);
        pRow[pt.x] = coverage(pt.x, pt.y);
        const int32_t L = scan(pRow, pt.x - 1, pt.y, -1);
        const int32_t R = scan(pRow, pt.x + 1, pt.y, 1);
        for (const int32_t y : {pt.y + 1, pt.y - 1}) {
            if (y < 0 || y >= nHeight)
                continue;
            const uint16_t* pNext = target.Row(y);
            bool fOpen = false;
            for (int32_t x = L; x <= R; ++x) {
                if (pNext[x] != 0)
                    continue;
                const bool fMatch = coverage(x, y) != 0;
                if (fMatch && !fOpen)
                    stack.push_back(gCPoint{x, y});
                fOpen = fMatch;
            }
        }
    }
}
