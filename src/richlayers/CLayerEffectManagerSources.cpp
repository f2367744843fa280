// What the maps are computed from: the layer's paint coverage, with the
// stroke being painted laid over it, or what the cloner is about to lay.
#include "richlayers/CLayerEffectManager.h"

#include <algorithm>
#include <vector>

#include "base/ErrorCodes.h"
#include "brushes/CCloneBrush.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CCloneSource.h"
#include "cells/CPaintCellTile.h"
#include "cells/CStackRows.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"

namespace {

// Coverage c raised toward 255 by a weight w (0..256).
uint8_t Over(uint32_t c, uint32_t w)
{
    // The result cannot pass 255: w = 256 adds exactly 255 - c, and w = 0 adds nothing because 127
    // >> 8 is 0. For c = 100 and w = 128 the sum is 100 + (19967 >> 8) = 177.
    return uint8_t(c + (((255 - c) * w + 127) >> 8));
}

// The coverage row written into row y of the navigator: x 257 into 16 bits;
// into 32 bits x 257 in the high half (fHighHalf) or in both halves.
void PutRow(CImNavBase& nav, int32_t y, const uint8_t* pCoverage, int32_t n, int fHighHalf)
{
    // The pixel size picks the cast, so m_nBytesPerPixel must match the navigator's real type.
    // Multiplying by 257 repeats the byte: 128 becomes 0x8080 and 255 becomes 65535.
    if (nav.m_nBytesPerPixel == 2) {
        uint16_t* pRow = static_cast<CImNav16&>(nav).Row(y);
        for (int32_t x = 0; x < n; ++x)
            pRow[x] = uint16_t(pCoverage[x] * 257u);
        return;
    }
    // Both factors hold the same x 257 value per 16-bit half: a coverage of 0x80 gives 0x80800000
    // or 0x80808080.
    const uint32_t nScale = fHighHalf ? 0x01010000u : 0x01010101u;
    CPixel* pRow = static_cast<CImNav&>(nav).Row(y);
    for (int32_t x = 0; x < n; ++x)
        pRow[x] = CPixel(pCoverage[x] * nScale);
}

} // namespace

// Both x0 and x1 are included, so pOut needs room for x1 - x0 + 1 bytes.
void CLayerEffectManager::CoverageRow(int32_t y, int32_t x0, int32_t x1, uint8_t* pOut) const
{
    // Columns that no piece reaches keep this 0.
    std::fill(pOut, pOut + (x1 - x0 + 1), uint8_t(0));
    CPaintCellMap& map = m_pLayer->m_Cells;
    // A stroke in progress counts, unless the layer keeps its transparency.
    const bool fTransit = map.m_fTransitUsed.load(std::memory_order_acquire) != 0 &&
                          !m_pLayer->m_fPreserveTransparency;
    StackRows::ForEachPiece(map, y, x0, x1, fTransit,
                            [&](int32_t xa, int32_t xb, const CPaintCell* pCells, const uint16_t* pCoverage) {
        for (int32_t x = xa; x <= xb; ++x) {
            // A piece may come without cells or without stroke coverage; either then counts as 0,
            // and a zero stroke value leaves the paint's alpha as it is.
            uint32_t c = pCells ? pCells[x - xa].Alpha() : 0;
            const uint32_t t = pCoverage ? pCoverage[x - xa] : 0;
            if (const int32_t w = t ? map.m_Transit.Weight(t) : 0)
                c = Over(c, uint32_t(w));
            pOut[x - x0] = uint8_t(c);
        }
    });
}

// Row 0 of the navigator stands for rect.top, so it must hold at least the rectangle's width and
// height. Without pixel memory or width, nothing is written and the call still succeeds.
int CLayerEffectManager::CreateBlurSourceFromPaint(const gCRect& rect, CImNavBase& nav, int fHighHalf)
{
    const int32_t n = rect.right - rect.left;
    if (!nav.m_pData || n <= 0)
        return kErrNone;
    std::vector<uint8_t> coverage(static_cast<size_t>(n));
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        // The rectangle's right edge is exclusive and CoverageRow's last column inclusive, hence
        // the - 1.
        CoverageRow(y, rect.left, rect.right - 1, coverage.data());
        PutRow(nav, y - rect.top, coverage.data(), n, fHighHalf);
    }
    return kErrNone;
}

int CLayerEffectManager::FillSource(const gCRect& source, CImNavBase& nav, int fHighHalf, CStrokeTool* pTool)
{
    if (pTool && pTool->Type() == CCloneBrush::kType) {
        bool fDone = false;
        // An error ends the fill here; success with fDone still false means the cloner had nothing
        // to offer, and the paint is used below.
        if (const int rc = CloneCoverage(source, nav, *pTool, fDone))
            return rc;
        if (fDone)
            return kErrNone;
    }
    // Outside a cloner's stroke the paint itself is the source.
    return CreateBlurSourceFromPaint(source, nav, fHighHalf);
}

// Computes the coverage the layer would have with the clone stroke laid over it. fDone turns true
// only after the last row, so each early kErrNone return sends FillSource on to the paint.
int CLayerEffectManager::CloneCoverage(const gCRect& rect, CImNavBase& nav, CStrokeTool& tool, bool& fDone)
{
    CPaintCellMap& map = m_pLayer->m_Cells;
    auto* pCloner = dynamic_cast<CCloneBrush*>(&tool);
    // Written as a negated comparison, the strength test also turns away a NaN.
    if (!pCloner || !map.m_fTransitUsed.load(std::memory_order_acquire) || !(map.m_Transit.m_rStrength > 0))
        return kErrNone;
    gCPoint offset;
    const std::unique_ptr<CCloneSource> pSource = pCloner->StrokeSource(offset);
    const int32_t n = rect.right - rect.left;
    if (!pSource || !nav.m_pData || n <= 0)
        return kErrNone;
    // The source is prepared for rows of up to n cells before the first ReadRow.
    if (const int rc = pSource->BeginRows(n))
        return rc;
    std::vector<uint8_t> coverage(static_cast<size_t>(n));
    std::vector<CPaintCell> cells(static_cast<size_t>(n));
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        // The source cells the stroke copies here, transparent off the source.
        std::fill(cells.begin(), cells.end(), CPaintCell{0, 0, 0, 0});
        // A source pixel lands at its own position plus offset, so the offset is taken off to find
        // it. With rect.left = 10 and offset.x = 30, sx0 is clamped from -20 to 0 and reading
        // starts at cells[20]; the 20 cells before it stay transparent.
        const int32_t sy = y - offset.y;
        const int32_t sx0 = std::max(rect.left - offset.x, 0);
        const int32_t sx1 = std::min(rect.right - offset.x, pSource->Width());
        if (sy >= 0 && sy < pSource->Height() && sx0 < sx1)
            pSource->ReadRow(sy, sx0, sx1 - sx0, cells.data() + (sx0 + offset.x - rect.left));
        std::fill(coverage.begin(), coverage.end(), uint8_t(0));
        StackRows::ForEachPiece(map, y, rect.left, rect.right - 1, true,
                                [&](int32_t xa, int32_t xb, const CPaintCell* pCells, const uint16_t* pTransit) {
            for (int32_t x = xa; x <= xb; ++x) {
                const uint32_t c = pCells ? pCells[x - xa].Alpha() : 0;
                const uint32_t t = pTransit ? pTransit[x - xa] : 0;
                // The weight depends on the alpha of the source cell as well as on the stroke, so
                // it is looked up per pixel.
                const int32_t e = t ? map.m_Transit.CloneWeight(cells[size_t(x - rect.left)].Alpha(), t) : 0;
                // The multiply and shift stretch 0..255 to the 0..256 that Over expects: 127 stays
                // 127, 128 becomes 129 and 255 becomes 256, which gives full coverage.
                coverage[size_t(x - rect.left)] = e ? Over(c, (uint32_t(e) * 0x810101u) >> 23) : uint8_t(c);
            }
        });
        PutRow(nav, y - rect.top, coverage.data(), n, 0);
    }
    fDone = true;
    return kErrNone;
}

void CLayerEffectManager::ReportChanged(int32_t y, int32_t x0, int32_t x1) const
{
    m_pCanvas->SetStartEndColumn(y, x0, x1);
    m_pCanvas->AddMinMaxX(x0, x1);
}
