/*
 * Fills the lookup tables for one adjustment and separates a row cell by cell, which also finishes
 * the tail that the vector form leaves.
 */
#include "filters/UnMatteRows.h"

namespace UnMatteRows {

void MakeTables(const CPixel::CUnBlend& ub, const CPixel::CGammaTable& gamma, STables& tables)
{
    tables.ub = ub;
    // Held by address, so the gamma table must outlive the tables.
    tables.pGamma = &gamma;
    for (int i = 0; i < 256; ++i)
        tables.aLinear[i] = float(gamma.m_aToLinear[i]) / 4095.0f;
    for (int i = 0; i < 4096; ++i)
        tables.aFromLinear[i] = gamma.m_aFromLinear[i];
}

void UnMatteRowScalar(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables)
{
    for (int32_t i = 0; i < n; ++i) {
        const CPaintCell cell = pSource[i];
        pDest[i] = cell;
        if (!cell.IsEmpty())
            pDest[i].m_nColour = tables.ub.Extract(cell.Colour(), *tables.pGamma).m_nValue;
    }
}

} // namespace UnMatteRows
