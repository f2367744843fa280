#include "canvas/CLayerThumbnailSampling.h"

#include <algorithm>
#include <cmath>

#include "base/gBlerp.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"

CThumbnailCellSource::CThumbnailCellSource(const CPaintCellMap& cells)
    : m_Cells(cells), m_rcBounds(cells.Bounds())
{
}

bool CThumbnailCellSource::Exists(int32_t x, int32_t y) const
{
    const CPaintCellMap::CPaintCellTile* tile = m_Cells.PeekTile(m_Cells.SlotOf(x, y));
    return tile && tile->Cells();
}

uint32_t CThumbnailCellSource::ColourAt(int32_t x, int32_t y) const
{
    if (x < m_rcBounds.left || y < m_rcBounds.top || x >= m_rcBounds.right || y >= m_rcBounds.bottom)
        return 0;
    const CPaintCellMap::CPaintCellTile* tile = m_Cells.PeekTile(m_Cells.SlotOf(x, y));
    const CPaintCell* cells = tile ? tile->Cells() : nullptr;
    if (!cells)
        return 0;
    const int32_t mask = CPaintCellMap::kTileSide - 1;
    return cells[(y & mask) * CPaintCellMap::kTileSide + (x & mask)].m_nColour;
}

namespace {

int32_t Round(float v)
{
    return int32_t(std::lround(v));
}

// The sums of one box: positions inside the map, and the alpha-weighted colour.
struct SBoxSums {
    uint64_t n = 0, a = 0, r = 0, g = 0, b = 0;

    void Add(uint32_t colour)
    {
        const CPixel px(colour);
        a += px.Alpha();
        r += uint64_t(px.Red()) * px.Alpha();
        g += uint64_t(px.Green()) * px.Alpha();
        b += uint64_t(px.Blue()) * px.Alpha();
    }
    CPixel Average() const
    {
        if (a == 0 || a / n == 0)
            return CPixel(0);
        return CPixel(uint32_t(a / n) << 24 | uint32_t(r / a) << 16 | uint32_t(g / a) << 8 | uint32_t(b / a));
    }
};

} // namespace

namespace ThumbnailSampling {

void BilinearRow(const CThumbnailCellSource& cells, float sx, float sy, int32_t x0, int32_t x1, int32_t y, CPixel* pOut)
{
    const int64_t step = std::llround(sx * 65536.0f);
    int64_t xpos = std::llround(float(x0) * sx * 65536.0f);
    const int64_t ypos = std::llround(float(y) * sy * 65536.0f);
    const int32_t cy = int32_t(ypos >> 16);
    const uint32_t fy = uint32_t(ypos >> 8) & 0xFF;
    for (int32_t x = x0; x < x1; ++x, xpos += step) {
        const int32_t cx = int32_t(xpos >> 16);
        const uint32_t fx = uint32_t(xpos >> 8) & 0xFF;
        pOut[x - x0] = CPixel(SafeBlerp(cells.ColourAt(cx, cy), cells.ColourAt(cx + 1, cy), cells.ColourAt(cx, cy + 1),
                                        cells.ColourAt(cx + 1, cy + 1), fx, fy));
    }
}

void BoxRow(const CThumbnailCellSource& cells, float sx, float sy, gCPoint origin, const gCRect& rc, int32_t y,
            CPixel* pOut)
{
    const gCRect& map = cells.Bounds();
    const int32_t bx = int32_t(float(rc.left) * sx) + origin.x, by = int32_t(float(rc.top) * sy) + origin.y;
    const int32_t j = y - rc.top;
    const int32_t top = std::max(by + Round(float(j) * sy), map.top);
    const int32_t bottom = std::min(by + Round(float(j + 1) * sy), map.bottom);
    for (int32_t x = rc.left; x < rc.right; ++x) {
        const int32_t i = x - rc.left;
        const int32_t left = std::max(bx + Round(float(i) * sx), map.left);
        const int32_t right = std::min(bx + Round(float(i + 1) * sx), map.right);
        SBoxSums sums;
        for (int32_t v = top; v < bottom; ++v)
            for (int32_t u = left; u < right; ++u) {
                ++sums.n;
                sums.Add(cells.ColourAt(u, v));
            }
        pOut[i] = sums.n ? sums.Average() : CPixel(0);
    }
}

} // namespace ThumbnailSampling
