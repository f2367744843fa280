#pragma once
#include <cstdint>

// A resize of the painting, as the resize command sends it on the backbone
// bus and as the canvas, its layers and their paint cells carry it out: the
// new size, the resolution and unit the painting keeps, whether the content
// is scaled to the new size or kept and placed at an offset (cropping or
// extending), and the resampling of the scaling.
struct SDocResize {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    float m_rResolution = 72.0f; // dots per inch
    int32_t m_nUnit = 0;
    int32_t m_fScale = 0;       // non-zero: scale the cells to the new size
    int32_t m_nOffsetX = 0;     // where the old top-left cell goes when placing
    int32_t m_nOffsetY = 0;
    int32_t m_nResampling = 0;  // 1: linear weights, else smooth ones
};
