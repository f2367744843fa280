#pragma once
#include <cstdint>

#include "cells/CPaintCell.h"

// What the blur blend learns of one row of cells while it packs them.
struct SBlurRowFlags {
    uint32_t m_nMinAlpha = 255;
    uint32_t m_nMaxAlpha = 0;
    // Some cell differs from the row's first in height, in byte 6 as stored
    // (wet bit included) or in byte 7.
    int32_t m_fHeightVaries = 0;
    int32_t m_fValueAVaries = 0;
    int32_t m_fValueBVaries = 0;
};

// Packs n cells (n >= 1) into the blur's working rows: alpha x 257 and
// premultiplied red, premultiplied green and blue, height and gloss, and
// the metallic value in both bytes. Several cells at a time where the
// processor allows; equal bit for bit to PackBlurRowScalar.
void PackBlurRow(const CPaintCell* pCells, int32_t n, uint32_t* pAR, uint32_t* pGB, uint32_t* pBS, uint16_t* pRF,
                 SBlurRowFlags& flags);
// The cell-by-cell form, from cell i0 on (the first cell is the row's).
void PackBlurRowScalar(const CPaintCell* pCells, int32_t i0, int32_t n, uint32_t* pAR, uint32_t* pGB, uint32_t* pBS,
                       uint16_t* pRF, SBlurRowFlags& flags);
