// The tool head: 120 cells of paint across the tool's width, loaded with the
// current colour, picked up from the canvas under the end edge, blurred, and
// read by the painting tools between the segment's start and end heads.
#include <algorithm>
#include <cmath>

#include "base/gBlerp.h"
#include "base/gMaths.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include "cells/CPaintCellNav.h"
#include "raster/CImNav16.h"
#include "tools/CHeadBlurRow.h"
#include "tools/CToolBase.h"

namespace {

constexpr int kLast = CToolBase::kHeadCells - 1;

// a toward b by w of 256, rounding; any 32-bit values.
uint32_t HeadLerp(uint32_t a, uint32_t b, uint32_t w)
{
    return a > b ? uint32_t(a - ((uint64_t(a - b) * w + 127) >> 8)) : uint32_t(a + ((uint64_t(b - a) * w + 127) >> 8));
}

uint32_t HeadBlerp(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy)
{
    return HeadLerp(HeadLerp(a, b, fx), HeadLerp(c, d, fx), fy);
}

// The head index (fixed point 8.8, clamped to the head) of a position across it.
int32_t HeadIndex256(float u)
{
    return std::clamp(int32_t(LRound((u * kLast - 0.5f) * 256)), 0, (kLast - 1) * 256 + 255);
}

// The head cells under a canvas cell that covers f head cells centred on
// position p, each with its weight: the part of it that the canvas cell
// covers.
struct SCovered {
    int32_t m_nCount = 0;
    int32_t m_aIndex[CToolBase::kHeadCells];
    float m_aWeight[CToolBase::kHeadCells];

    SCovered(float p, float f)
    {
        const float rLow = std::max(0.0f, p - f / 2);
        const float rHigh = std::min(float(CToolBase::kHeadCells), p + f / 2);
        for (int32_t i = int32_t(rLow); i < CToolBase::kHeadCells && float(i) < rHigh; ++i) {
            const float w = std::min(rHigh, float(i + 1)) - std::max(rLow, float(i));
            if (w > 0) {
                m_aIndex[m_nCount] = i;
                m_aWeight[m_nCount++] = w;
            }
        }
    }

    // The weighted mean of a 120-entry array whose entries lie nStride
    // floats apart, over the f head cells.
    float Mean(const float* pArray, int nStride, float f) const
    {
        float rSum = 0;
        for (int32_t k = 0; k < m_nCount; ++k)
            rSum += pArray[m_aIndex[k] * nStride] * m_aWeight[k];
        return rSum / f;
    }
};

// The value of a 120-entry array (entries nStride floats apart) at the head
// index t of HeadIndex256, interpolated.
float Interpolated(const float* pArray, int nStride, int32_t t)
{
    const int32_t i = t >> 8;
    const float a = pArray[i * nStride], b = pArray[(i + 1) * nStride];
    return a + (b - a) * float(t & 255) / 255.0f;
}

// One value of a 120-entry array (entries nStride floats apart) at u for a
// head of the width: interpolated while a canvas cell covers at most rLimit
// head cells, else box-filtered.
float ArrayValue(const float* pArray, int nStride, float u, float rWidth, float rLimit)
{
    const float p = u * kLast;
    const float f = float(CToolBase::kHeadCells) / rWidth;
    if (f <= rLimit)
        return Interpolated(pArray, nStride, HeadIndex256(u));
    return SCovered(p, f).Mean(pArray, nStride, f);
}

// The box-filtered paint of one head under a canvas cell.
struct SHeadAverage {
    float m_rAlpha = 0;
    float m_aColour[3] = {};
    float m_rHeight = 0;
    float m_rMaterialA = 0;
    float m_rMaterialB = 0;

    SHeadAverage(const CToolBase::CHeadCell* pHead, const SCovered& covered)
    {
        float rAlphaSum = 0, rWeights = 0;
        for (int32_t k = 0; k < covered.m_nCount; ++k) {
            const float w = covered.m_aWeight[k];
            const CToolBase::CHeadCell& cell = pHead[covered.m_aIndex[k]];
            const float aw = float(cell.colour.Alpha()) * w;
            rAlphaSum += aw;
            m_aColour[0] += float(cell.colour.Red()) * aw;
            m_aColour[1] += float(cell.colour.Green()) * aw;
            m_aColour[2] += float(cell.colour.Blue()) * aw;
            m_rHeight += float(cell.height) * aw;
            m_rMaterialA += float(cell.materialA) * w;
            m_rMaterialB += float(cell.materialB) * w;
            rWeights += w;
        }
        if (rAlphaSum > 0) {
            for (float& c : m_aColour)
                c /= rAlphaSum;
            m_rHeight /= rAlphaSum;
        }
        if (rWeights > 0) {
            m_rAlpha = rAlphaSum / rWeights;
            m_rMaterialA /= rWeights;
            m_rMaterialB /= rWeights;
        }
    }

    // Alpha, height and materials scaled (the colour stays).
    void Scale(float s)
    {
        m_rAlpha *= s;
        m_rHeight *= s;
        m_rMaterialA *= s;
        m_rMaterialB *= s;
    }
};

uint32_t RoundByte(float r) { return uint32_t(std::clamp(LRound(r), 0L, 255L)); }

// The paint of a head cell into a canvas cell; the cell's wet bit stays.
void PutHeadPaint(CPaintCell& cell, CPixel colour, uint32_t nHeight, uint32_t nMaterialA, uint32_t nMaterialB)
{
    cell.m_nColour = colour.m_nValue;
    cell.m_nHeight = uint16_t(nHeight);
    cell.m_nGlossWet = uint8_t((nMaterialA & 0xFE) | cell.Wet());
    cell.m_nMetallic = uint8_t(nMaterialB);
}

// Head paint at (v, u) for a head of the width, with the profile's first
// value there when pAmount is given.
void ReadHead(const CToolBase& tool, CPaintCell& cell, float* pAmount, float v, float u, float rWidth)
{
    const float* pProfile = &tool.m_aHeadProfile[0][0];
    const float p = u * kLast;
    const float f = float(CToolBase::kHeadCells) / rWidth;
    if (f <= 1) {
        const int32_t t = HeadIndex256(u);
        if (pAmount)
            *pAmount = Interpolated(pProfile, 2, t);
        const int32_t i = t >> 8;
        CToolBase::CHeadCell head;
        head.Blerp(tool.m_aStartHead[i], tool.m_aStartHead[i + 1], tool.m_aEndHead[i], tool.m_aEndHead[i + 1],
                   t & 255, int(LRound(v * 255)));
        PutHeadPaint(cell, head.colour, head.height & 0xFFFF, head.materialA, head.materialB);
        return;
    }
    // The amount and both heads are averaged over the same head cells.
    const SCovered covered(p, f);
    if (pAmount)
        *pAmount = covered.Mean(pProfile, 2, f);
    const SHeadAverage start(tool.m_aStartHead, covered);
    const SHeadAverage end(tool.m_aEndHead, covered);
    SHeadAverage mix = end;
    if (start.m_rAlpha > 0 && end.m_rAlpha > 0) {
        const float s = 1 - v;
        const auto toward = [s](float e, float b) { return e + (b - e) * s; };
        mix.m_rAlpha = toward(end.m_rAlpha, start.m_rAlpha);
        for (int c = 0; c < 3; ++c)
            mix.m_aColour[c] = toward(end.m_aColour[c], start.m_aColour[c]);
        mix.m_rHeight = toward(end.m_rHeight, start.m_rHeight);
        mix.m_rMaterialA = toward(end.m_rMaterialA, start.m_rMaterialA);
        mix.m_rMaterialB = toward(end.m_rMaterialB, start.m_rMaterialB);
    } else if (end.m_rAlpha > 0) {
        mix.Scale(v);
    } else {
        mix = start;
        mix.Scale(1 - v);
    }
    const uint32_t nAlpha = RoundByte(mix.m_rAlpha);
    const CPixel colour((nAlpha << 24) | (RoundByte(mix.m_aColour[0]) << 16) | (RoundByte(mix.m_aColour[1]) << 8) |
                        RoundByte(mix.m_aColour[2]));
    const uint32_t nHeight = nAlpha ? uint32_t(std::clamp(LRound(mix.m_rHeight), 0L, 65535L)) : 0;
    PutHeadPaint(cell, colour, nHeight, RoundByte(mix.m_rMaterialA), RoundByte(mix.m_rMaterialB));
}

} // namespace

void CToolBase::CHeadCell::Blerp(const CHeadCell& a, const CHeadCell& b, const CHeadCell& c, const CHeadCell& d,
                                 int fx, int fy)
{
    const uint32_t wx = uint32_t(std::clamp(fx, 0, 255));
    const uint32_t wy = uint32_t(std::clamp(fy, 0, 255));
    colour = CPixel(SafeBlerp(a.colour.m_nValue, b.colour.m_nValue, c.colour.m_nValue, d.colour.m_nValue, wx, wy));
    height = colour.Alpha() > 0 ? HeadBlerp(a.height, b.height, c.height, d.height, wx, wy) : 0;
    materialA = HeadBlerp(a.materialA, b.materialA, c.materialA, d.materialA, wx, wy);
    materialB = HeadBlerp(a.materialB, b.materialB, c.materialB, d.materialB, wx, wy);
}

void CToolBase::LoadToolHead()
{
    const CPixel colour = CurrentColour();
    std::fill(m_aEndHead, m_aEndHead + kHeadCells, CHeadCell{colour, 0, 5, 0, 0});
}

void CToolBase::PrepareToolHead(CLayerNavs* pNavs)
{
    RebuildToolHead();
    if (NeedsMixFromSurface() == 1) {
        MixFromSurface(pNavs);
        BlurToolHead();
    }
}

void CToolBase::MixFromSurface(CLayerNavs* pNavs)
{
    std::copy(m_aEndHead, m_aEndHead + kHeadCells, m_aStartHead);
    const gCRPoint ptLeft = m_aEndEdge[0];
    const gCRPoint ptAcross{m_aEndEdge[1].x - ptLeft.x, m_aEndEdge[1].y - ptLeft.y};
    if (std::hypot(ptAcross.x, ptAcross.y) - 1 < 0.001f)
        return;
    CPaintCellNav* pCells = pNavs ? pNavs->m_pCellNav : nullptr;
    const CImNav16* pMask = pNavs ? pNavs->m_pMaskNav : nullptr;
    const int32_t nWidth = pCells ? pCells->Width() : 0;
    const int32_t nHeight = pCells ? pCells->Height() : 0;
    // The four cells round each sample and its fractions, blended all at
    // once; neighbouring samples often fall between the same four cells.
    CPaintCell aQuad[4][kHeadCells], aSurface[kHeadCells];
    uint8_t aFx[kHeadCells], aFy[kHeadCells], aOn[kHeadCells];
    CPaintCell quad[4];
    int32_t nQuadX = -1, nQuadY = -1;
    for (int k = 0; k < kHeadCells; ++k) {
        const int nIndex = m_fReversed ? kLast - k : k;
        const float x = ptLeft.x + ptAcross.x * float(k) / kHeadCells;
        const float y = ptLeft.y + ptAcross.y * float(k) / kHeadCells;
        bool fOff = !(x >= 0 && y >= 0 && x < float(nWidth - 1) && y < float(nHeight - 1));
        if (!fOff && pMask && pMask->m_pData) {
            const uint16_t m = pMask->SubSampleDual(int32_t(x * 65536), int32_t(y * 65536));
            fOff = (m & 0xFF) == 0xFF || (m >> 8) == 0xFF;
        }
        aOn[nIndex] = fOff ? 0 : 1;
        aFx[nIndex] = fOff ? 0 : uint8_t(int32_t(x * 256) & 255);
        aFy[nIndex] = fOff ? 0 : uint8_t(int32_t(y * 256) & 255);
        if (!fOff && (int32_t(x) != nQuadX || int32_t(y) != nQuadY)) {
            nQuadX = int32_t(x);
            nQuadY = int32_t(y);
            for (int q = 0; q < 4; ++q) {
                const CPaintCell* pCell = pCells->PeekCell(nQuadX + (q & 1), nQuadY + (q >> 1));
                quad[q] = pCell ? *pCell : kEmptyCell;
            }
        }
        for (int q = 0; q < 4; ++q)
            aQuad[q][nIndex] = fOff ? kEmptyCell : quad[q];
    }
    CPaintCell::BlerpRow(aQuad[0], aQuad[1], aQuad[2], aQuad[3], aFx, aFy, kHeadCells, aSurface);
    MixHeadFromSurface(aSurface, aOn);
}

void CToolBase::MixHeadFromSurface(const CPaintCell* pSurface, const uint8_t* pOn)
{
    for (int k = 0; k < kHeadCells; ++k) {
        const int nIndex = m_fReversed ? kLast - k : k;
        MixCellFromSurface(pOn[nIndex] ? &pSurface[nIndex] : nullptr, &m_aEndHead[nIndex], nIndex);
    }
}

void CToolBase::BlurToolHead() { BlurHeadRow(m_aEndHead, kHeadCells); }

void CToolBase::GetToolHeadCell(CPaintCell& cell, float& amount, float v, float u, float width) const
{
    ReadHead(*this, cell, &amount, v, u, width);
}

void CToolBase::GetToolHeadCell(CPaintCell& cell, float v, float u, float width) const
{
    ReadHead(*this, cell, nullptr, v, u, width);
}

void CToolBase::ReadHeadRowScalar(const float* pAlong, const float* pAcross, const float* pWidth, int32_t n,
                                  CPaintCell* pOut, float* pAmount) const
{
    for (int32_t i = 0; i < n; ++i) {
        pOut[i] = CPaintCell{};
        ReadHead(*this, pOut[i], pAmount ? pAmount + i : nullptr, pAlong[i], pAcross[i], pWidth[i]);
    }
}

void CToolBase::GetToolHeadCell(float& first, float& second, float u, float width) const
{
    // Profile values interpolate up to 1.7 head cells per canvas cell.
    first = ArrayValue(&m_aHeadProfile[0][0], 2, u, width, 1.7f);
    second = ArrayValue(&m_aHeadProfile[0][1], 2, u, width, 1.7f);
}

float CToolBase::GetToolHeadArrayVal(const float* pArray, float u, float width) const
{
    return ArrayValue(pArray, 1, u, width, 1.7f);
}
