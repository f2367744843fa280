/*
 * Works out one row a pixel at a time, in place: one method fills in transparency with a
 * checkerboard, the other shades by height differences. The vector code hands row tails to both,
 * so a change to the arithmetic here must be made there too. Neither keeps state between calls.
 */
#include "cells/CLitRow.h"

#include <algorithm>

void CLitRow::CheckerboardScalar(CPixel* pRow, int32_t x0, int32_t x1, int32_t r, int32_t nWidth,
                                 int32_t nHeight)
{
    const int32_t nRowPhase = r + nHeight / 2;
    for (int32_t x = x0; x <= x1; ++x) {
        // Bit 3 of column and row phase flips every 8 pixels: phases 8 and 0 give 8, so kCheckerA;
        // 8 and 8 give 0, so kCheckerB.
        const CPixel pxPattern = (((x + nWidth / 2) ^ nRowPhase) & 8) != 0 ? kCheckerA : kCheckerB;
        CPixel& px = pRow[x];
        const uint32_t nAlpha = px.Alpha();
        if (nAlpha == 255)
            continue;
        if (nAlpha == 0) {
            px = pxPattern;
            continue;
        }
        const uint32_t w = CPixel::CoverageWeight(nAlpha);
        px = CPixel(0xFF000000 | CPixel::Step(pxPattern.Red(), px.Red(), w) << 16 |
                    CPixel::Step(pxPattern.Green(), px.Green(), w) << 8 | CPixel::Step(pxPattern.Blue(), px.Blue(), w));
    }
}

void CLitRow::LightScalar(const CCellLighting& lighting, const SRings& rings, const SGeometry& geo, CPixel* pRow,
                          int32_t x0, int32_t x1, CPixel* pSparkle)
{
    const int32_t* hp = rings.m_pHeight[0];
    const int32_t* hc = rings.m_pHeight[1];
    const int32_t* hn = rings.m_pHeight[2];
    const int32_t* gp = rings.m_pGrain[0];
    const int32_t* gc = rings.m_pGrain[1];
    const int32_t* gn = rings.m_pGrain[2];
    const double rEnvDy = double(geo.m_nRow - geo.m_nHeight / 2) * geo.m_rEnvY;
    for (int32_t x = x0; x <= x1; ++x) {
        // At column 0 the left neighbour is the pixel itself, which keeps the reads inside the
        // row.
        const int32_t xl = std::max(x - 1, 0);
        const int32_t xr = std::min(x + 1, geo.m_nWidth - 1);
        const double dx = (double(hc[xl]) - hc[xr] + double(gc[xl]) - gc[xr]) * geo.m_rReliefScale;
        const double dy = (double(hp[x]) - hn[x] + double(gp[x]) - gn[x]) * geo.m_rReliefScale;
        const uint32_t nMaterial = rings.m_pMaterial[x];
        const uint32_t nMetallic = nMaterial & 0xFF;
        const C3RPoint n = CCellLighting::Normal(dx, dy);
        // Without metal the plain normal serves for both vectors, which saves a second
        // normalisation.
        const C3RPoint e =
            nMetallic == 0 ? n : CCellLighting::Normal(dx - double(x - geo.m_nWidth / 2) * geo.m_rEnvX, dy - rEnvDy);
        pRow[x] = lighting.RenderPixel(n, e, pRow[x], int32_t((nMaterial >> 16) & 0xFF), int32_t(nMetallic) + 1,
                                       pSparkle[x / 2]);
    }
}
