// A content layer's span laid over a destination row.
#include <algorithm>
#include <vector>

#include "canvas/CLayer.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerBlendRow.h"
#include "cells/CEffectRowPass.h"
#include "cells/CStackRows.h"
#include "cells/CStackRowsPieces.h"

namespace {

// The stride from one cell's colour word to the next, as the row procedures expect it.
constexpr int32_t kCellWords = int32_t(sizeof(CPaintCell) / sizeof(uint32_t));

// Scratch rows of the vector path: each compositing thread has its own,
// sized for the span on every use.
struct SScratch {
    std::vector<uint32_t> m_aBlended, m_aSource;
    // The rows only grow, and both together, so checking one is enough. Old values stay in them,
    // so only the first n entries written by the current span may be read.
    void Size(int32_t n)
    {
        if (m_aBlended.size() < size_t(n)) {
            m_aBlended.resize(size_t(n));
            m_aSource.resize(size_t(n));
        }
    }
};

}  // namespace

// Clips the span to the layer, then takes one of three ways: through the effect pass if the layer
// has effects, through a row procedure if the mode has one, else pixel by pixel.
void CLayer::CompositeColourPaintLayer(int32_t nIndex, int32_t x0, int32_t x1, int32_t y, CPixel* pDest,
                                       float rMultiplier, const CPixel::CGammaTable& gt, int32_t nQuality)
{
    if (!HasCells())
        return;
    const uint32_t o = ScaledOpacity(m_rOpacity, rMultiplier);
    if (o == 0 || !m_fVisible || !m_fEffectivelyVisible || m_rEffectiveOpacity == 0)
        return;
    const int32_t W = Width();
    if (y < 0 || y >= Height())
        return;
    // x1 is exclusive. With W = 100, a span of -5..120 becomes 0..100, and a span wholly outside
    // becomes empty because xEnd is never below xFirst.
    const int32_t xFirst = std::clamp(x0, 0, W);
    const int32_t xEnd = std::clamp(x1, xFirst, W);
    CLayerBlend blend;
    blend.SetBlendProc(m_nBlendMode, nQuality);
    const LayerBlendRow::RowProc row = LayerBlendRow::ForMode(m_nBlendMode);
    // pDest holds column x0, so after this shift the row is indexed by layer column.
    CPixel* pRow = pDest - x0;
    // Blends a single colour. The seed depends on position and layer index, so a pixel gets the
    // same one however the row is split into spans.
    const auto plain = [&](int32_t x, CPixel px) {
        const uint32_t s = LayerBlendRow::Source(px.m_nValue, o);
        if (s != 0)
            pRow[x] = blend.Blend(pRow[x], CPixel(s), gt, CLayerBlend::Seed(x, y, W, nIndex));
    };
    // All source colours of the span are gathered before Finish lays them over the row, with plain
    // passed in as its per-pixel blend.
    if (const CLayerEffectRows* pEffects = EffectRows(); pEffects && xFirst < xEnd) {
        const CLayerEffectRows::SRow effectRow{xFirst, xEnd - 1, y, m_nBlendMode, nQuality, o,
                                               CLayerBlend::Seed(xFirst, y, W, nIndex), 0, 0, &gt};
        CEffectRowPass pass(*pEffects, effectRow);
        StackRows::ForEachPiece(m_Cells, y, xFirst, xEnd - 1, false,
                                [&](int32_t xa, int32_t xb, const CPaintCell* pCells, const uint16_t*) {
            for (int32_t x = xa; pCells && x <= xb; ++x)
                pass.Source(x) = pCells[x - xa].Colour();
        });
        pass.Finish(pRow + xFirst, plain);
        return;
    }
    static thread_local SScratch scratch;
    StackRows::ForEachPiece(m_Cells, y, xFirst, xEnd - 1, false,
                            [&](int32_t xa, int32_t xb, const CPaintCell* pCells, const uint16_t*) {
        if (!pCells)
            return;
        if (row) {
            const int32_t n = xb - xa + 1;
            scratch.Size(n);
            static_assert(sizeof(CPixel) == sizeof(uint32_t));
            // The row reads the destination but writes only to scratch; the mode's pixel procedure
            // below makes the final value from it.
            row(scratch.m_aBlended.data(), scratch.m_aSource.data(), &pRow[xa].m_nValue, &pCells->m_nColour,
                kCellWords, n, o);
            // A source without alpha leaves the destination alone. Alpha 1 at opacity 128 scales
            // to below one step, so Source makes it 0 and the pixel is skipped.
            for (int32_t i = 0; i < n; ++i)
                if (scratch.m_aSource[size_t(i)] >> 24)
                    pRow[xa + i] = blend.m_pPixelBlendProc(pRow[xa + i], CPixel(scratch.m_aBlended[size_t(i)]), gt);
            return;
        }
        for (int32_t x = xa; x <= xb; ++x)
            plain(x, pCells[x - xa].Colour());
    });
}
