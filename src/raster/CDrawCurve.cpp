/*
 * Stores a curve as a fixed array of samples and converts between its own sample count and any
 * length a caller works in. Writers scale a position down or up to a sample index and pass through
 * AddCurvePoint, which holds the range rule; SetAll and SetLinearCurve fill the array directly.
 * Readers go through GetValueAtPoint, which picks a plain lookup, interpolation or averaging by
 * comparing the two lengths. A failed allocation leaves a count of 0, which every loop and index
 * test then respects.
 */
#include "raster/CDrawCurve.h"

#include <algorithm>
#include <climits>

#include "base/ErrorCodes.h"

CDrawCurve::CDrawCurve(uint32_t n) : m_nPoints(n)
{
    // The array is sized and indexed by int, so larger counts are refused before the cast.
    m_fValid = n <= uint32_t(INT_MAX) && m_aValues.SetSize(int(n)) == kErrNone;
    if (!m_fValid)
        m_nPoints = 0; // no sample may be reached through a failed array
}

int CDrawCurve::AddCurvePoint(uint32_t i, float v)
{
    // The value test is negated so that a NaN is refused too.
    if (i >= m_nPoints || !(v >= -1.0f && v <= 1.0f))
        return 0;
    m_aValues[int(i)] = v;
    return 1;
}

int CDrawCurve::AddCurvePointOnLength(uint32_t i, float v, uint32_t length)
{
    if (length == 0)
        return 0;
    // The 64-bit product cannot overflow. Point 50 of 100 on 256 samples gives 128; i = length
    // gives n, which is refused before narrowing.
    const uint64_t at = uint64_t(i) * m_nPoints / length;
    return at < m_nPoints ? AddCurvePoint(uint32_t(at), v) : 0;
}

int CDrawCurve::AddLineOnLength(int x1, float value1, int x2, float value2, int length)
{
    if (length < 1)
        return 0;
    // The values move with their points, so a run drawn right to left gives the same samples.
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(value1, value2);
    }
    const int64_t lo = int64_t(x1) * m_nPoints / length;
    const int64_t hi = int64_t(x2) * m_nPoints / length;
    if (lo < 0 || hi > int64_t(m_nPoints))
        return 0;
    const int64_t k = hi - lo;
    // Dividing by k + 1 also covers a run of one sample, where k is 0. From 0 to 1 over samples
    // 0..4 the step is 0.2 and the last sample gets 0.8.
    const float step = (value2 - value1) / float(k + 1);
    for (int64_t j = 0; j <= k; ++j)
        AddCurvePoint(uint32_t(lo + j), value1 + float(j) * step); // refused points are skipped
    return 1;
}

void CDrawCurve::SetAll(float v)
{
    for (uint32_t i = 0; i < m_nPoints; ++i)
        m_aValues[int(i)] = v;
}

float CDrawCurve::GetValueAtIndex(uint32_t i) const
{
    return i < m_nPoints ? m_aValues[int(i)] : kMissing;
}

float CDrawCurve::GetValueAtPoint(uint32_t i, uint32_t length) const
{
    if (length == 0)
        length = m_nPoints;
    if (i >= length)
        return kMissing;
    if (length == m_nPoints)
        return GetValueAtIndex(i);
    // Handled apart because both resamplers divide by length - 1.
    if (length == 1)
        return GetValueAtIndex(m_nPoints / 2);
    return length > m_nPoints ? Stretched(i, length) : Shrunk(i, length);
}

// Linear interpolation between the two samples around the point's position.
float CDrawCurve::Stretched(uint32_t i, uint32_t length) const
{
    // First and last points fall on first and last samples. With 3 samples and length 5, point 1
    // lies at 1 * 2 / 4 = 0.5, halfway between samples 0 and 1.
    const double x = double(i) * double(m_nPoints - 1) / double(length - 1);
    const uint32_t e = uint32_t(x);
    const float a = GetValueAtIndex(e);
    const double f = x - e;
    if (f == 0.0)
        return a; // the last point, whose right neighbour does not exist
    return float(a + f * (GetValueAtIndex(e + 1) - a));
}

// The mean of the samples the point covers.
float CDrawCurve::Shrunk(uint32_t i, uint32_t length) const
{
    // Point i covers samples i0 up to but not including i1. For 9 samples and length 3 these are
    // 0..3, 4..7 and, for the last point, an empty range at 8, which returns sample 8 itself.
    const uint64_t n1 = m_nPoints - 1;
    const uint64_t i0 = uint64_t(i) * n1 / (length - 1);
    const uint64_t i1 = std::min((uint64_t(i) + 1) * n1 / (length - 1), n1);
    if (i0 >= i1)
        return GetValueAtIndex(uint32_t(i0));
    double sum = 0;
    for (uint64_t k = i0; k < i1; ++k)
        sum += m_aValues[int(k)];
    return float(sum / double(i1 - i0));
}

void CDrawCurve::SetLinearCurve(float a, float b)
{
    for (uint32_t i = 0; i < m_nPoints; ++i)
        m_aValues[int(i)] = a + float(i) * (b - a) / float(m_nPoints);
}

void CDrawCurve::Smooth()
{
    if (m_nPoints < 3)
        return;
    // Filtering is in place, so prev keeps the left neighbour's unfiltered value; otherwise each
    // result would leak into the next. 0, 1, 0 becomes 0, 0.5, 0.
    float prev = m_aValues[0];
    for (uint32_t i = 1; i + 1 < m_nPoints; ++i) {
        const float cur = m_aValues[int(i)];
        m_aValues[int(i)] = (prev + 2 * cur + m_aValues[int(i + 1)]) / 4;
        prev = cur;
    }
}
