/*
 * Places the paper image under the canvas and samples it. The constructor fixes the origin and the
 * wrap lengths; PositionX and PositionY then give a cell's wrapped position, AdvanceX steps along
 * a row and Sample reads there. Sample does not wrap its arguments, so positions must come from
 * these methods.
 */
#include "tools/CPaperGrain.h"

#include <cmath>

#include "base/CPixel.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImNav8.h"

CPaperGrain::CPaperGrain(const SView& view, int32_t nCanvasWidth, int32_t nCanvasHeight, gCRPoint ptOffset,
                         int32_t nStep)
    : m_View(view), m_nStep(nStep)
{
    // The wrap lengths then stay 1, so Wrap never divides by zero.
    if (!HasPixels())
        return;
    // Centres the image: 512 pixels under 1000 cells give -244, so at a step of one pixel column
    // 500 falls on pixel 256, the middle.
    m_nOriginX = int32_t(std::lround((view.m_nWidth - nCanvasWidth) / 2.0f - ptOffset.x));
    m_nOriginY = int32_t(std::lround((view.m_nHeight - nCanvasHeight) / 2.0f - ptOffset.y));
    m_nWrapX = view.m_nWidth << 16;
    m_nWrapY = view.m_nHeight << 16;
}

CPaperGrain CPaperGrain::Of(const CLayerNavs& navs, const CPaintCellMap& map)
{
    SView view;
    if (const CImNav8* pPaper = navs.m_pPaperNav; pPaper && pPaper->m_pData)
        view = {static_cast<const uint8_t*>(pPaper->m_pData), pPaper->m_nWidth, pPaper->m_nHeight, pPaper->m_nRowBytes};
    return CPaperGrain(view, map.Width(), map.Height(),
                       gCRPoint{float(navs.m_nPaperOffsetX), float(navs.m_nPaperOffsetY)}, navs.m_nPaperScaleStep);
}

bool CPaperGrain::HasPixels() const
{
    // Positions are 16.16 in 32 bits: no side of 32768 pixels or more.
    return m_View.m_pBits && m_View.m_nWidth > 0 && m_View.m_nHeight > 0 && m_View.m_nWidth < 0x8000 &&
           m_View.m_nHeight < 0x8000 && m_View.m_nRowBytes >= m_View.m_nWidth;
}

int32_t CPaperGrain::Wrap(int64_t nPosition, int32_t nWrap)
{
    // The remainder takes the position's sign, so one left of the origin is moved up by a whole
    // period.
    const int64_t n = nPosition % nWrap;
    return int32_t(n < 0 ? n + nWrap : n);
}

int32_t CPaperGrain::PositionX(int32_t x) const { return Wrap((int64_t(x) + m_nOriginX) * m_nStep, m_nWrapX); }

int32_t CPaperGrain::PositionY(int32_t y) const { return Wrap((int64_t(y) + m_nOriginY) * m_nStep, m_nWrapY); }

int32_t CPaperGrain::AdvanceX(int32_t fx) const { return Wrap(int64_t(fx) + m_nStep, m_nWrapX); }

uint32_t CPaperGrain::Sample(int32_t fx, int32_t fy) const
{
    if (!HasPixels())
        return 0;
    const int32_t x0 = fx >> 16;
    const int32_t y0 = fy >> 16;
    const int32_t x1 = x0 + 1 == m_View.m_nWidth ? 0 : x0 + 1;
    const int32_t y1 = y0 + 1 == m_View.m_nHeight ? 0 : y0 + 1;
    const uint8_t* pTop = PixelRow(y0);
    const uint8_t* pBottom = PixelRow(y1);
    // The top eight fraction bits are the weight: 0x18000 is pixel 1 with weight 128, halfway to
    // pixel 2.
    const uint32_t wx = (uint32_t(fx) >> 8) & 0xFF;
    const uint32_t wy = (uint32_t(fy) >> 8) & 0xFF;
    const uint32_t nTop = CPixel::Step(pTop[x0], pTop[x1], wx);
    const uint32_t nBottom = CPixel::Step(pBottom[x0], pBottom[x1], wx);
    return CPixel::Step(nTop, nBottom, wy);
}

void CPaperGrain::RowScalar(int32_t fx, int32_t fy, int32_t n, uint32_t* pOut) const
{
    for (int32_t i = 0; i < n; ++i, fx = AdvanceX(fx))
        pOut[i] = Sample(fx, fy);
}
