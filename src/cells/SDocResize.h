#pragma once
#include <cstdint>

// What a document resize asks of a paint cell map: the new size, whether to
// scale the cells to it or keep their size and place them at an offset, and
// the resampling of the scaling. The canvas fills it in.
struct SDocResize {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_fScale = 0;       // non-zero: scale the cells to the new size
    int32_t m_nOffsetX = 0;     // where the old top-left cell goes when placing
    int32_t m_nOffsetY = 0;
    int32_t m_nResampling = 0;  // 1: linear weights, else smooth ones
};
