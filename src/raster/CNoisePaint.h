#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "raster/CImNav16.h"
#include "raster/CNoise.h"

// Two coordinates that change linearly over a navigator: their values at
// the first pixel and their steps per column and per row. They are
// accumulated in single precision, the row starts by the row step and the
// pixels of a row by the column step, so that a frame samples the same
// positions whichever render walks it.
struct CNoiseWalk {
    gCRPoint m_ptStart;
    gCRPoint m_ptColumn;
    gCRPoint m_ptRow;

    void Begin() { m_ptAt = m_ptRowStart = m_ptStart; }
    const gCRPoint& At() const { return m_ptAt; }
    void NextColumn() { Add(m_ptAt, m_ptColumn); }
    void NextRow()
    {
        Add(m_ptRowStart, m_ptRow);
        m_ptAt = m_ptRowStart;
    }

private:
    static void Add(gCRPoint& pt, const gCRPoint& d)
    {
        pt.x += d.x;
        pt.y += d.y;
    }
    gCRPoint m_ptRowStart;
    gCRPoint m_ptAt;
};

// How a render turns noise values into pixels, shared by the plain and the
// seamless render: the gradient remapping and the per-pixel rule of the
// blend type. The render supplies a sampler that knows its positions:
//   uint32_t Noise(int32_t a, int32_t b, float du, float dv): the main
//       noise at the pixel in column a, row b, displaced by (du, dv);
//   uint32_t Mask(int32_t a, int32_t b): the mask noise of blend type 11;
//   void NextColumn(), void NextRow(): the walk (a row ends with NextRow).
class CNoisePaint {
public:
    enum class EMode {
        Blend,  // the blend procedure with the weight
        Slope,  // blend type 10: displaced by the image's own slope
        Mask,   // blend type 11: weighted by a second noise
        Value   // blend type 12 of the plain render: displaced by the pixel value
    };

    // Starts a render of the noise: clears its dirty mark, seeds the noise
    // procedures with its seed, rebuilds its gradient when needed and picks
    // the rule. With fRaw every remapped value is stored unweighted;
    // otherwise blend types 10 and 11 (and 12 when fValueDisplacement) have
    // their own rule, and every other type its blend procedure, or the
    // unweighted store where it has none.
    CNoisePaint(CNoise& noise, int fRaw, bool fValueDisplacement);

    // The zoom's steps for a feature size: noise units per output pixel.
    static float FeatureStep(float rZoom, float rScale) { return rZoom / (2.0f * rScale + 0.0001f); }

    // The weight of a blend amount (0..1), kept to 0..65536.
    static uint32_t Weight(float rAmount);
    // A noise value through the gradient table, interpolated between the
    // two entries around it.
    uint32_t Remap(uint32_t v) const;
    // The weight that a mask value leaves of nWeight: none up to 0x7000,
    // all from 0x9000, a ramp in between.
    static uint32_t MaskWeight(uint32_t m, uint32_t nWeight);
    // The displacement for the differences h (left - right) and v (below -
    // above), weighted by ptK: at most 16383 / 5000 units per weighted unit.
    static gCRPoint SlopeOffset(int32_t h, int32_t v, gCRPoint ptK);

    // Paints every pixel of the navigator (none for null). kErrNone, or kErrOutOfMemory when the
    // slope rule cannot have its rows (also for a width of 0).
    template <class TSampler>
    int Paint(CImNav16* pNav, TSampler& sampler) const;

    EMode m_eMode = EMode::Blend;
    const CPixel* m_pTable = nullptr;  // the gradient's table
    CNoise::BlendFn m_pBlend = nullptr;
    uint32_t m_nWeight = 0;
    gCRPoint m_ptSlope;     // weights of the two differences of the slope rule
    float m_rValue = 0.0f;  // displacement per unit of pixel value

private:
    // Untouched copies of the row above and the current row, so that the
    // slope reads the image as it was before painting.
    class CRows {
    public:
        CRows() = default;
        ~CRows();
        CRows(const CRows&) = delete;
        CRows& operator=(const CRows&) = delete;

        // kErrNone; kErrOutOfMemory for a width of 0 or when the memory cannot be had.
        int Allocate(int32_t nWidth);
        // Before row b is painted (both rows are row 0 at the start).
        void Advance(const CImNav16& nav, int32_t b);
        // The slope displacement at column a of the current row; the ends
        // of the row are their own outer neighbours, and the last row is
        // its own row below.
        gCRPoint Offset(int32_t a, gCRPoint ptK) const;

    private:
        uint16_t* m_pBlock = nullptr;
        uint16_t* m_pAbove = nullptr;
        uint16_t* m_pCurrent = nullptr;
        const uint16_t* m_pBelow = nullptr;
        int32_t m_nWidth = 0;
    };

    void Replace(uint16_t& p, uint32_t v, uint32_t w) const { CNoise::BlendReplace(p, Remap(v), w); }

    template <class TSampler>
    void PaintPixel(uint16_t& p, int32_t a, int32_t b, const CRows& rows, TSampler& sampler) const;
};

template <class TSampler>
int CNoisePaint::Paint(CImNav16* pNav, TSampler& sampler) const
{
    const bool fData = pNav && pNav->m_pData;
    const int32_t nWidth = fData ? pNav->m_nWidth : 0;
    const int32_t nHeight = fData ? pNav->m_nHeight : 0;
    CRows rows;
    if (m_eMode == EMode::Slope && rows.Allocate(nWidth))
        return kErrOutOfMemory;
    for (int32_t b = 0; b < nHeight; ++b) {
        if (m_eMode == EMode::Slope)
            rows.Advance(*pNav, b);
        uint16_t* pRow = pNav->Row(b);
        for (int32_t a = 0; a < nWidth; ++a) {
            PaintPixel(pRow[a], a, b, rows, sampler);
            sampler.NextColumn();
        }
        sampler.NextRow();
    }
    return kErrNone;
}

template <class TSampler>
void CNoisePaint::PaintPixel(uint16_t& p, int32_t a, int32_t b, const CRows& rows, TSampler& sampler) const
{
    switch (m_eMode) {
    case EMode::Blend:
        m_pBlend(p, Remap(sampler.Noise(a, b, 0.0f, 0.0f)), m_nWeight);
        return;
    case EMode::Value: {
        const float o = float(p) * m_rValue;
        Replace(p, sampler.Noise(a, b, o, o), m_nWeight);
        return;
    }
    case EMode::Slope: {
        const gCRPoint d = rows.Offset(a, m_ptSlope);
        Replace(p, sampler.Noise(a, b, d.x, d.y), m_nWeight);
        return;
    }
    case EMode::Mask:
        if (const uint32_t w = MaskWeight(sampler.Mask(a, b), m_nWeight))
            Replace(p, sampler.Noise(a, b, 0.0f, 0.0f), w);
        return;
    }
}
