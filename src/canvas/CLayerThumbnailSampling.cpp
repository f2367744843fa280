/*
 * Turns paint cells into rows of thumbnail pixels, either by blending four neighbouring cells or
 * by averaging a box of them. Both row functions read colours through CThumbnailCellSource, which
 * answers 0 where there is no paint to read, so they need no tile handling of their own. With a
 * mask, they also read its coverage and the mask layer's colour and let CThumbnailMask::Apply mix
 * the two paints. The rows keep their alpha, as nothing here draws a background.
 */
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
    // There is no bounds check here: the caller must pass a position inside the map, as BoxRow
    // does by clipping its boxes first.
    const CPaintCellMap::CPaintCellTile* tile = m_Cells.PeekTile(m_Cells.SlotOf(x, y));
    return tile && tile->Cells();
}

uint32_t CThumbnailCellSource::ColourAt(int32_t x, int32_t y) const
{
    // Bilinear sampling also asks for the cells at cx + 1 and cy + 1, which can lie just past the
    // edge and then count as transparent.
    if (x < m_rcBounds.left || y < m_rcBounds.top || x >= m_rcBounds.right || y >= m_rcBounds.bottom)
        return 0;
    const CPaintCellMap::CPaintCellTile* tile = m_Cells.PeekTile(m_Cells.SlotOf(x, y));
    const CPaintCell* cells = tile ? tile->Cells() : nullptr;
    if (!cells)
        return 0;
    // Taking the position within the tile by masking needs a tile side that is a power of two;
    // with a side of 64, x = 130 would give column 2.
    const int32_t mask = CPaintCellMap::kTileSide - 1;
    return cells[(y & mask) * CPaintCellMap::kTileSide + (x & mask)].m_nColour;
}

CThumbnailMask::CThumbnailMask(const uint16_t* pixels, int32_t rowPixels, const CPaintCellMap& maskLayer)
    : m_pPixels(pixels), m_nRowPixels(rowPixels), m_Layer(maskLayer)
{
}

uint32_t CThumbnailMask::CoverageAt(int32_t x, int32_t y) const
{
    const gCRect& map = m_Layer.Bounds();
    if (x < map.left || y < map.top || x >= map.right || y >= map.bottom)
        return 0;
    const uint32_t v = m_pPixels[int64_t(y) * m_nRowPixels + x];
    // The two bytes of the value combine so that either one at 255 gives full coverage: 128 and
    // 128 give 255 - 127 * 127 / 255 = 192.
    return 255 - (255 - (v >> 8)) * (255 - (v & 0xFF)) / 255;
}

CPixel CThumbnailMask::Apply(CPixel px, CPixel q, uint32_t m)
{
    if (m == 0)
        return px;
    // Maps coverage 0..255 to a weight of 0..256, so that 255 becomes exactly 256 and replaces the
    // paint fully; 128 becomes 129.
    const uint32_t u = (m * 0x810101u) >> 23;
    if (px.Alpha()) {
        // Transparent paint has no colour worth mixing in, so only the alpha fades: alpha 200 at
        // weight 129 becomes 200 * 127 >> 8 = 99.
        if (q.IsTransparent())
            return CPixel((px.Alpha() * (256 - u) >> 8) << 24 | (px.m_nValue & 0xFFFFFFu));
        return CPixel::LerpPixel256(px, q, u);
    }
    if (q.IsTransparent())
        return px;
    return CPixel(((u * q.Alpha()) >> 8) << 24 | (q.m_nValue & 0xFFFFFFu));
}

namespace {

// a moved toward b by the 8-bit fraction, rounding.
uint32_t Toward(uint32_t a, uint32_t b, uint32_t f)
{
    // Two branches keep the unsigned difference from wrapping; 10 toward 20 by 128 gives 10 +
    // (1407 >> 8) = 15.
    return b >= a ? a + (((b - a) * f + 127) >> 8) : a - (((a - b) * f + 127) >> 8);
}

// The four-cell blend of a source at (cx, cy) with the fractions.
uint32_t Blerp4(const CThumbnailCellSource& source, int32_t cx, int32_t cy, uint32_t fx, uint32_t fy)
{
    return SafeBlerp(source.ColourAt(cx, cy), source.ColourAt(cx + 1, cy), source.ColourAt(cx, cy + 1),
                     source.ColourAt(cx + 1, cy + 1), fx, fy);
}

int32_t Round(float v)
{
    return int32_t(std::lround(v));
}

// The sums of one box: positions inside the map, and the alpha-weighted colour.
struct SBoxSums {
    // A cell adds up to 255 * 255 to a colour sum, which would overflow 32 bits from 66,052 cells
    // on.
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
        // Testing a first guards both divisors, since a non-zero a means n was counted too. Alpha
        // is divided by n but colour by a: one opaque red cell and one empty cell give alpha 127
        // and still full red.
        if (a == 0 || a / n == 0)
            return CPixel(0);
        return CPixel(uint32_t(a / n) << 24 | uint32_t(r / a) << 16 | uint32_t(g / a) << 8 | uint32_t(b / a));
    }
};

} // namespace

namespace ThumbnailSampling {

void BilinearRow(const CThumbnailCellSource& cells, const CThumbnailMask* mask, float sx, float sy, int32_t x0,
                 int32_t x1, int32_t y, CPixel* pOut)
{
    // With sx = 1.125 the step is 73728, so x = 3 lands on 221184: cell 3 with fraction 96, which
    // is 3.375.
    const int64_t step = std::llround(sx * 65536.0f);
    int64_t xpos = std::llround(float(x0) * sx * 65536.0f);
    const int64_t ypos = std::llround(float(y) * sy * 65536.0f);
    const int32_t cy = int32_t(ypos >> 16);
    const uint32_t fy = uint32_t(ypos >> 8) & 0xFF;
    for (int32_t x = x0; x < x1; ++x, xpos += step) {
        const int32_t cx = int32_t(xpos >> 16);
        const uint32_t fx = uint32_t(xpos >> 8) & 0xFF;
        CPixel px(Blerp4(cells, cx, cy, fx, fy));
        if (mask) {
            // Coverage is blended with the same cells and fractions as the colour, so the
            // selection's edge stays aligned with the paint; where it comes to 0, the mask layer
            // is not sampled.
            const uint32_t top = Toward(mask->CoverageAt(cx, cy), mask->CoverageAt(cx + 1, cy), fx);
            const uint32_t bottom = Toward(mask->CoverageAt(cx, cy + 1), mask->CoverageAt(cx + 1, cy + 1), fx);
            const uint32_t m = Toward(top, bottom, fy);
            if (m)
                px = CThumbnailMask::Apply(px, CPixel(Blerp4(mask->Layer(), cx, cy, fx, fy)), m);
        }
        pOut[x - x0] = px;
    }
}

void BoxRow(const CThumbnailCellSource& cells, const CThumbnailMask* mask, float sx, float sy, gCPoint origin,
            const gCRect& rc, int32_t y, CPixel* pOut)
{
    const gCRect& map = cells.Bounds();
    const int32_t bx = int32_t(float(rc.left) * sx) + origin.x, by = int32_t(float(rc.top) * sy) + origin.y;
    const int32_t j = y - rc.top;
    const int32_t top = std::max(by + Round(float(j) * sy), map.top);
    const int32_t bottom = std::min(by + Round(float(j + 1) * sy), map.bottom);
    for (int32_t x = rc.left; x < rc.right; ++x) {
        const int32_t i = x - rc.left;
        // A box's right edge is computed just like the next one's left, so neighbours neither
        // overlap nor leave gaps: with sx = 2.5 the offsets are 0, 3, 5.
        const int32_t left = std::max(bx + Round(float(i) * sx), map.left);
        const int32_t right = std::min(bx + Round(float(i + 1) * sx), map.right);
        SBoxSums sums;
        for (int32_t v = top; v < bottom; ++v)
            for (int32_t u = left; u < right; ++u) {
                // Counted before looking for paint, so empty positions lower the average alpha.
                // With a mask, a position without a layer tile adds nothing more than this.
                ++sums.n;
                if (!mask)
                    sums.Add(cells.ColourAt(u, v));
                else if (cells.Exists(u, v))
                    sums.Add(CThumbnailMask::Apply(CPixel(cells.ColourAt(u, v)), CPixel(mask->Layer().ColourAt(u, v)),
                                                   mask->CoverageAt(u, v)).m_nValue);
            }
        // No positions are counted when clipping to the map leaves the box empty.
        pOut[i] = sums.n ? sums.Average() : CPixel(0);
    }
}

} // namespace ThumbnailSampling
