/*
 * Works out paper grain for canvas rows in 16.16 fixed point, repeating the grain image in both
 * directions. Prepare fixes the step, the origin and the column tables; Row then finds the two
 * grain rows around a canvas row, gets them from Resampled's two-slot cache and lerps between
 * them. Row may be called only after Prepare returned true, since a failed Prepare can leave the
 * members half set.
 */
#include "cells/CGrainRows.h"

#include <algorithm>
#include <new>

#include "cells/CStackRows.h"

namespace {

// Grain strengths whose products with a grain value fit 32-bit lanes.
constexpr int32_t kMostStrength = 1 << 22;

// n modulo m, never negative.
int64_t Wrap(int64_t n, int64_t m)
{
    // The remainder takes the sign of n: -3 modulo 10 gives -3 here and 7 after the correction.
    const int64_t r = n % m;
    return r < 0 ? r + m : r;
}

} // namespace

bool CGrainRows::Prepare(const SRenderPaper& paper, int32_t nWidth, int32_t nHeight, int32_t x0, int32_t x1,
                         int32_t nPaperAlpha)
{
    const int32_t gw = paper.m_nGrainWidth, gh = paper.m_nGrainHeight;
    if (!paper.m_pGrain || gw < 1 || gh < 1 || paper.m_nGrainRowBytes < gw || x1 < x0)
        return false;
    m_k = StackRows::Round(paper.m_rGrainStrength * 512.0);
    // At the limit the largest product is 255 x 2^22 = 1069547520, which still fits a signed
    // 32-bit lane.
    if (m_k > kMostStrength || m_k < -kMostStrength)
        return false;
    m_Paper = paper;
    m_nHeight = nHeight;
    m_x0 = x0;
    m_nColumns = x1 - x0 + 1;
    // At an effective scale of 2 the step is 32768, half a grain pixel per column. The minimum of
    // 1 keeps a huge scale from rounding it to 0.
    m_nStep = std::max<int64_t>(StackRows::Round(65536.0 / StackRows::EffectiveScale(paper.m_rGrainScale)), 1);
    m_gy = StackRows::Round((gh - nHeight) * 0.5 - paper.m_rGrainOffsetY);
    // Spreads an alpha of 0..255 over 0..256 without a division: 127 stays 127, 128 becomes 129
    // and 255 becomes 256.
    m_nWeight = int32_t((uint32_t(nPaperAlpha) * 0x40807Fu) >> 22);
    try {
        m_aLeft.resize(size_t(m_nColumns));
        m_aRight.resize(size_t(m_nColumns));
        m_aFraction.resize(size_t(m_nColumns));
        m_aWidened.resize(size_t(gw));
        for (std::vector<int32_t>& row : m_aRows)
            row.resize(size_t(m_nColumns));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The columns as GrainRow steps along them.
    const int64_t gx = StackRows::Round((gw - nWidth) * 0.5 - paper.m_rGrainOffsetX);
    const int64_t nSpan = int64_t(gw) << 16;
    int64_t fx = Wrap((gx + x0) * m_nStep, nSpan);
    for (int32_t i = 0; i < m_nColumns; ++i) {
        const int32_t xa = int32_t(fx >> 16);
        m_aLeft[size_t(i)] = xa;
        // The last grain column blends into the first, so the repeat shows no seam.
        m_aRight[size_t(i)] = xa == gw - 1 ? 0 : xa + 1;
        // For fx = 0x2C000 the left column is 2 and the fraction 192, three quarters of the way to
        // column 3.
        m_aFraction[size_t(i)] = int32_t((fx >> 8) & 255);
        fx = (fx + m_nStep) % nSpan;
    }
    // The kept rows belong to the previous paper and columns; -1 matches no row, so both are
    // resampled.
    m_anRow[0] = m_anRow[1] = -1;
    return true;
}

const int32_t* CGrainRows::Resampled(int32_t nRow)
{
    for (int i = 0; i < 2; ++i)
        if (m_anRow[i] == nRow)
            return m_aRows[i].data();
    // The row kept longer goes.
    const int i = m_nNext;
    m_nNext ^= 1;
    const uint8_t* pBytes = m_Paper.m_pGrain + int64_t(nRow) * m_Paper.m_nGrainRowBytes;
    // The gathers read 32-bit values, so the bytes are widened first.
    std::copy(pBytes, pBytes + m_Paper.m_nGrainWidth, m_aWidened.begin());
    GrainRowVector::Resample(m_aRows[i].data(), m_nColumns, m_aWidened.data(), m_aLeft.data(), m_aRight.data(),
                             m_aFraction.data());
    m_anRow[i] = nRow;
    return m_aRows[i].data();
}

void CGrainRows::Row(int32_t y, int32_t* pGrain)
{
    const int32_t gh = m_Paper.m_nGrainHeight;
    const int64_t fy = Wrap((m_gy + y) * m_nStep, int64_t(gh) << 16);
    const int32_t y0 = int32_t(fy >> 16);
    const int32_t y1 = y0 == gh - 1 ? 0 : y0 + 1;
    const int32_t* pTop = Resampled(y0);
    // This cannot overwrite pTop: with rows 5 and 6 kept and 6 and 7 wanted, 6 is the newer one
    // and 7 replaces 5.
    const int32_t* pBottom = Resampled(y1);
    GrainRowVector::Row(pGrain + m_x0, m_nColumns, pTop, pBottom, int32_t((fy >> 8) & 255), m_k, m_nWeight);
}
