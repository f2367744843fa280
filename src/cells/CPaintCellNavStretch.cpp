// Scaled copies between a navigator and an image or another navigator:
// bilinear below a factor 2 of reduction, box averages from it.
#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "cells/CPaintCellNav.h"
#include "cells/SScaleAxis.h"
#include "raster/CImNav.h"

namespace {

bool Empty(int32_t w, int32_t h) { return w <= 0 || h <= 0; }

// A pixel of alpha 0 lends itself the other's colour, so that a fade toward
// transparency keeps its colour.
uint32_t Borrow(uint32_t c, uint32_t other) { return c < 0x01000000 ? other & 0xFFFFFF : c; }

// The image's bilinear sample of a destination cell.
uint32_t ImageSample(const CImNav& image, const SScaleAxis::SPair& x, const SScaleAxis::SPair& y)
{
    const CPixel* pTop = image.Row(y.i0);
    const CPixel* pBottom = image.Row(y.i1);
    const uint32_t v = (y.f >> 8) & 0xFF;
    // With fSingle set just the i0 column is read, and the blend runs down the two rows alone.
    if (!x.fSingle)
        return SafeBlerp(pTop[x.i0].m_nValue, pTop[x.i1].m_nValue, pBottom[x.i0].m_nValue, pBottom[x.i1].m_nValue,
                         (x.f >> 8) & 0xFF, v);
    const uint32_t a = pTop[x.i0].m_nValue, b = pBottom[x.i0].m_nValue;
    return CPixel::LerpPixel256(CPixel(Borrow(a, b)), CPixel(Borrow(b, a)), v * 257 / 255).m_nValue;
}

} // namespace

// Reads by position, with 0 for an absent cell, so averages built on it count missing cells as
// transparent.
uint32_t CPaintCellNav::ColourAt(int32_t x, int32_t y)
{
    const CPaintCell* p = PeekCell(x, y);
    return p ? p->m_nColour : 0;
}

int CPaintCellNav::StretchHiQ(CImNav* pImage)
{
    // Empty sizes leave before the axes are built, as there is nothing to scale from or to.
    if (!pImage || !pImage->m_pData || Empty(pImage->m_nWidth, pImage->m_nHeight) || Empty(m_nWidth, m_nHeight))
        return kErrNone;
    const SScaleAxis ax(pImage->m_nWidth, m_nWidth), ay(pImage->m_nHeight, m_nHeight);
    // The choice is made once for both axes together, so a cell is either wholly bilinear or
    // wholly a box average.
    const bool fBilinear = SScaleAxis::Bilinear(ax, ay);
    for (int32_t r = 0; r < m_nHeight; ++r) {
        StartAt(0, r);
        for (int32_t c = 0; c < m_nWidth; ++c) {
            if (fBilinear) {
                PutPixel(CPixel(ImageSample(*pImage, ax.Pair(c), ay.Pair(r))));
                continue;
            }
            int32_t x0, x1, y0, y1;
            ax.Block(c, x0, x1);
            ay.Block(r, y0, y1);
            SColourSums sums;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    sums.Add(pImage->Row(y)[x].m_nValue);
            // The divisor is the block's area: a block of x 4 to 8 and y 0 to 4, ends excluded, is
            // a mean over 16 pixels.
            PutPixel(CPixel(sums.Mean(uint64_t(x1 - x0) * uint64_t(y1 - y0))));
        }
    }
    return kErrNone;
}

// Works like the image version but carries height, wetness, gloss and metallic along with the
// colour. The source is read by position, while this navigator is written through its cursor in
// row order.
int CPaintCellNav::StretchHiQ(CPaintCellNav* pOther, int fLinear)
{
    if (!pOther || Empty(pOther->m_nWidth, pOther->m_nHeight) || Empty(m_nWidth, m_nHeight))
        return kErrNone;
    const SScaleAxis ax(pOther->m_nWidth, m_nWidth), ay(pOther->m_nHeight, m_nHeight);
    const bool fBilinear = SScaleAxis::Bilinear(ax, ay);
    // Turns a 16-bit fraction into an 8-bit weight. With fLinear set, 0x8000 becomes 128;
    // otherwise Smooth8 shapes the fraction.
    auto weight = [fLinear](uint32_t f) { return int(fLinear ? f >> 8 : SScaleAxis::Smooth8(f)); };
    for (int32_t r = 0; r < m_nHeight; ++r) {
        StartAt(0, r);
        for (int32_t c = 0; c < m_nWidth; ++c) {
            CPaintCell cell = kEmptyCell;
            if (fBilinear) {
                const SScaleAxis::SPair x = ax.Pair(c), y = ay.Pair(r);
                const CPaintCell* q[4] = {pOther->PeekCell(x.i0, y.i0), pOther->PeekCell(x.i1, y.i0),
                                          pOther->PeekCell(x.i0, y.i1), pOther->PeekCell(x.i1, y.i1)};
                auto at = [&q](int k) { return q[k] ? *q[k] : kEmptyCell; };
                // Four empty neighbours pass null instead of a blended cell. SetNext still has to
                // be called here, or the rest of the row would land one column too far left.
                if (at(0).IsEmpty() && at(1).IsEmpty() && at(2).IsEmpty() && at(3).IsEmpty()) {
                    SetNext(nullptr);
                    continue;
                }
                cell.Blerp(at(0), at(1), at(2), at(3), weight(x.f), weight(y.f));
            } else {
                int32_t x0, x1, y0, y1;
                ax.Block(c, x0, x1);
                ay.Block(r, y0, y1);
                const uint64_t n = uint64_t(x1 - x0) * uint64_t(y1 - y0);
                SColourSums sums;
                // Absent cells add nothing to these sums yet still count in n, so material thins
                // out like alpha: one cell of height 100 in a block of four gives 25.
                uint64_t nHeight = 0, nWet = 0, nGloss = 0, nMetallic = 0;
                for (int32_t y = y0; y < y1; ++y)
                    for (int32_t x = x0; x < x1; ++x)
                        if (const CPaintCell* p = pOther->PeekCell(x, y)) {
                            sums.Add(p->m_nColour);
                            nHeight += p->m_nHeight;
                            nWet += p->Wet();
                            nGloss += p->Gloss();
                            nMetallic += p->m_nMetallic;
                        }
                // The low bit of the gloss byte holds the wet flag, so the mean gloss gives up
                // that bit. Wetness needs a strict majority: with n = 4, a wet sum of 2 leaves the
                // bit clear and 3 sets it.
                cell = CPaintCell{sums.Mean(n), uint16_t(nHeight / n),
                                  uint8_t(((nGloss / n) & 0xFE) | (nWet > (n >> 1) ? 1 : 0)), uint8_t(nMetallic / n)};
            }
            SetNext(&cell);
        }
    }
    return kErrNone;
}

// The opposite direction: the image is the destination and each of its pixels is overwritten, with
// 0 where the navigator has no cells. Cells are fetched by position in both branches, so no
// StartAt is needed.
int CPaintCellNav::StretchHiQToDest(CImNav* pImage)
{
    if (!pImage || !pImage->m_pData || Empty(pImage->m_nWidth, pImage->m_nHeight) || Empty(m_nWidth, m_nHeight))
        return kErrNone;
    // The source size comes first, so here the navigator's size leads, the reverse of the
    // image-to-cells copy.
    const SScaleAxis ax(m_nWidth, pImage->m_nWidth), ay(m_nHeight, pImage->m_nHeight);
    const bool fBilinear = SScaleAxis::Bilinear(ax, ay);
    for (int32_t r = 0; r < pImage->m_nHeight; ++r) {
        CPixel* pRow = pImage->Row(r);
        for (int32_t c = 0; c < pImage->m_nWidth; ++c) {
            if (fBilinear) {
                const SScaleAxis::SPair x = ax.Pair(c), y = ay.Pair(r);
                pRow[c] = CPixel(SafeBlerp(ColourAt(x.i0, y.i0), ColourAt(x.i1, y.i0), ColourAt(x.i0, y.i1),
                                           ColourAt(x.i1, y.i1), (x.f >> 8) & 0xFF, (y.f >> 8) & 0xFF));
                continue;
            }
            int32_t x0, x1, y0, y1;
            ax.Block(c, x0, x1);
            ay.Block(r, y0, y1);
            // Absent cells enter as colour 0 and remain in the divisor, so a block half covered by
            // opaque paint comes out about half transparent.
            SColourSums sums;
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    sums.Add(ColourAt(x, y));
            pRow[c] = CPixel(sums.Mean(uint64_t(x1 - x0) * uint64_t(y1 - y0)));
        }
    }
    return kErrNone;
}
