#pragma once
#include "base/CPixel.h"
#include "cells/CPaintCell.h"
#include <cstdint>

// The unmatte adjustment's rows: each cell's colour separated from the
// matte (CPixel::CUnBlend::Extract, the reference). A row has a plain form
// and a vector form that give the same cells bit for bit; the vector form
// looks the gamma table up through the tables below.
namespace UnMatteRows {

// The separation and the gamma table of one adjustment, with the table's
// two directions as the vector rows gather them. Made once per call.
struct STables {
    CPixel::CUnBlend ub;
    const CPixel::CGammaTable* pGamma = nullptr;
    // A channel's linear value, 0 to 1, as Extract reads it.
    float aLinear[256] = {};
    // A linear value 0 to 4095 back to its channel.
    uint32_t aFromLinear[4096] = {};
};
void MakeTables(const CPixel::CUnBlend& ub, const CPixel::CGammaTable& gamma, STables& tables);

// n cells: a cell that is not empty takes its separated colour with its
// other bytes kept; an empty cell is copied as it is. Source and
// destination may be one row.
void UnMatteRow(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables);
void UnMatteRowScalar(const CPaintCell* pSource, CPaintCell* pDest, int32_t n, const STables& tables);

} // namespace UnMatteRows
