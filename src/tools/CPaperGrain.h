#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class CPaintCellMap;
struct CLayerNavs;

// The paper grain under a canvas: an 8-bit image repeated over the canvas,
// centred on it and shifted by the paper offset, read at 16.16 positions that
// advance by the scale step (paper pixels per canvas cell) per cell and wrap
// at the image's edges.
class CPaperGrain {
public:
    struct SView {
        const uint8_t* m_pBits = nullptr;
        int32_t m_nWidth = 0;
        int32_t m_nHeight = 0;
        int32_t m_nRowBytes = 0;
    };

    // A grain without pixels reads 0 everywhere.
    CPaperGrain(const SView& view, int32_t nCanvasWidth, int32_t nCanvasHeight, gCRPoint ptOffset, int32_t nStep);
    // The grain under a layer's cells, placed by the navigators' paper values.
    static CPaperGrain Of(const CLayerNavs& navs, const CPaintCellMap& map);

    bool HasPixels() const;
    int32_t Step() const { return m_nStep; }
    // The wrapped 16.16 paper position of a canvas column or row.
    int32_t PositionX(int32_t x) const;
    int32_t PositionY(int32_t y) const;
    // The next position one cell on, wrapped.
    int32_t AdvanceX(int32_t fx) const;

    // The bilinear grain at a wrapped 16.16 position: the two rows' pixel
    // pairs lerped by the 8-bit column fraction, then the rows by the row
    // fraction, each lerp rounding (the column and row after the last wrap
    // to the first).
    uint32_t Sample(int32_t fx, int32_t fy) const;
    // n samples along paper row fy from fx on, one cell apart, several at a
    // time where the processor allows; the same values as Sample, bit for bit.
    void Row(int32_t fx, int32_t fy, int32_t n, uint32_t* pOut) const;
    // The sample-by-sample form of Row.
    void RowScalar(int32_t fx, int32_t fy, int32_t n, uint32_t* pOut) const;

    // The paper value of a grain sample at a depth: the grain (inverted,
    // g - 255, for a negative depth) times the depth, in 256ths when scaled.
    static int32_t Value(uint32_t nGrain, int32_t nDepth, bool fScaled = true)
    {
        const int32_t v = nDepth < 0 ? int32_t(nGrain) - 255 : int32_t(nGrain);
        return fScaled ? (v * nDepth) >> 8 : v * nDepth;
    }
    // Value of n grain samples in place: the same values, the branches taken
    // once for the row so that the compiler may work several at a time.
    static void Values(uint32_t* pSamples, int32_t n, int32_t nDepth, bool fScaled)
    {
        const int32_t nBias = nDepth < 0 ? 255 : 0;
        const int nShift = fScaled ? 8 : 0;
        int32_t* pValues = reinterpret_cast<int32_t*>(pSamples);
        for (int32_t j = 0; j < n; ++j)
            pValues[j] = ((int32_t(pSamples[j]) - nBias) * nDepth) >> nShift;
    }

    const SView& View() const { return m_View; }
    int32_t WrapX() const { return m_nWrapX; }
    const uint8_t* PixelRow(int32_t y) const { return m_View.m_pBits + int64_t(y) * m_View.m_nRowBytes; }

private:
    static int32_t Wrap(int64_t nPosition, int32_t nWrap);

    SView m_View;
    int32_t m_nOriginX = 0;
    int32_t m_nOriginY = 0;
    int32_t m_nStep = 0;
    int32_t m_nWrapX = 1;
    int32_t m_nWrapY = 1;
};
